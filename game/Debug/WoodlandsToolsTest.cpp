// The clue tester's lines on the developer channel.
#include "game/Debug/WoodlandsTools.h"
#include "game/Navigation/RecordingTransitionTestSupport.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/Woodlands/Clues/Manager.h"
#include "game/Woodlands/ISaveData.h"
#include "game/Woodlands/WoodlandsTestSupport.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace Woodlands = Orvane::Tessary::Woodlands;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

// One sequence on one clue: each step starts from the state the previous one left, so the order of
// the calls is part of the test.
TEST(WoodlandsClueTester, WritesEachResultToTheDeveloperChannel) {
    Platform::Core::Console::SetQuiet(true);
    // Recording runs through the whole test without a restart, so an expected text must differ
    // from those of earlier steps to prove anything.
    Platform::Core::Console::StartRecording();
    // The clock is never moved, so every step happens at the same moment.
    auto clock = std::make_shared<Platform::Core::ManualClock>(
        DateTime(2026, 12, 5, 12, 0, 0, 0, DateTimeKind::Local));
    auto config = std::make_shared<Woodlands::Testing::WoodsConfig>();
    auto save = std::make_shared<Woodlands::Testing::WoodsSave>(nullptr, config, clock);
    auto clue = std::make_shared<Woodlands::Clues::ClueData>();
    clue->id = "only";
    auto manager = std::make_shared<Woodlands::Clues::Manager>(
        Woodlands::Clues::ClueOverview({clue}), Platform::Engine::Template(), save,
        std::make_shared<Orvane::Tessary::Telemetry::RecordingBackend>(), nullptr, config, nullptr, clock);
    Platform::Engine::Application app(Platform::Engine::ApplicationOptions{
        std::filesystem::temp_directory_path() / "tessary-clue-tester", 1});
    // Supplies the three types that Tester::InjectDependencies takes.
    struct Bindings final : Platform::DI::Installer {
        std::shared_ptr<Woodlands::Clues::Manager> manager;
        std::shared_ptr<Woodlands::ISaveData> save;
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<Woodlands::Clues::Manager>().FromInstance(manager);
            c.Bind<Woodlands::ISaveData>().FromInstance(save);
            c.Bind<Orvane::Tessary::Navigation::ISceneTransition>().FromInstance(
                std::make_shared<Orvane::Tessary::Navigation::Testing::RecordingTransition>());
        }
    };
    auto bindings = std::make_shared<Bindings>();
    bindings->manager = manager;
    bindings->save = save;
    // The builder has to be set before the project context is made, and the context has to exist
    // before the tester is added, so that its dependencies can be injected.
    app.SetProjectContextBuilder([bindings](Platform::Engine::ProjectContext& context) {
        context.PlainInstallers.push_back(bindings);
    });
    app.EnsureProjectContext();
    auto& tester = app.CreateGameObject("Tester").AddComponent<Woodlands::Clues::Tester>();

    tester.GetActiveClueInfo();
    EXPECT_TRUE(Platform::Core::Console::Contains("No active clue!"));
    tester.ReceiveClue();
    EXPECT_TRUE(Platform::Core::Console::Contains("Clue: only | New clue? True"));
    // No time has passed and the first clue is still active, so the same id comes back, this time
    // not as new.
    tester.ReceiveClue();
    EXPECT_TRUE(Platform::Core::Console::Contains("Clue: only | New clue? False"));
    tester.SolveClue();
    EXPECT_TRUE(Platform::Core::Console::Contains("Marked only as done!"));
    // Solving moved the only clue to the found list, which leaves the pool empty.
    tester.GetSolvedClueStatus();
    EXPECT_TRUE(Platform::Core::Console::Contains("Found (1): only"));
    EXPECT_TRUE(Platform::Core::Console::Contains("Pool (0): "));
    tester.ClearFoundClues();
    EXPECT_TRUE(Platform::Core::Console::Contains("Cleared!"));
    tester.ForceReceiveClue();
    EXPECT_TRUE(Platform::Core::Console::Contains("Force received clue: only"));
    tester.ResetReceivedTimestamp();
    // Checked on the save data itself, since the logged line would not show that the timestamp
    // changed.
    EXPECT_EQ(save->ReceivedClueTimestamp(), DateTime::MinValue());
    // The console settings are static and would carry over into other tests. The checks above are
    // EXPECT and not ASSERT, so a failed one still reaches these two lines.
    Platform::Core::Console::StopRecording();
    Platform::Core::Console::SetQuiet(false);
}

} // namespace
