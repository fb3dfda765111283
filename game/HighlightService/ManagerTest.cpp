/*
 * Exercises the highlight service in a loaded scene, mostly through IManager, and reads the
 * outcome from whether the targets' child objects are active. The fixture resolves the service
 * from the scene's container and advances time by hand in fixed frames, so a test decides exactly
 * when a deadline passes. Casts to Manager serve only to look at the shown target and the pending
 * timer. The last test drives the same service from dialogue commands.
 */
#include "game/HighlightService/Manager.h"

#include "game/Dialogue/Commands/HighlightController.h"

#include "game/Animation/ShowHideTransition.h"
#include "game/HighlightService/HighlightTarget.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/Template.h"
#include "platform/Yarn/Compiler.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::HighlightService {
namespace {

namespace Engine = Platform::Engine;
using Platform::Core::Console;

// Counts what the target was asked to do.
class FakeTransition : public Animation::ShowHideTransition {
public:
    // Logged in order, so a test can check the sequence of calls as well as their number.
    void ShowChildren() override { log.push_back("show"); }
    void HideChildren() override { log.push_back("hide"); }
    std::vector<std::string> log;
};

// A scene with the highlight service and targets "A" and "B", each with a child "Pointer", and "Faded"
// with a transition.
class Highlights : public Engine::Testing::SceneTest {
protected:
    // A quarter is exact in binary, so summed frames carry no rounding error and whole-second
    // deadlines fall on a frame.
    static constexpr double Frame = 0.25;

    void SetUp() override {
        SceneTest::SetUp();
        LoadScene(
            [](Engine::Scene& s) {
                s.CreateGameObject("SceneContext")
                    .AddComponent<Engine::SceneContext>()
                    .AddInstaller<Manager>();
                for (const char* key : {"A", "B"}) {
                    auto& o = s.CreateGameObject(key);
                    // The key is set after the component is added, which works only because
                    // registering happens later, when the target is enabled.
                    o.AddComponent<HighlightTarget>().key = key;
                    o.CreateChild("Pointer");
                }
                auto& faded = s.CreateGameObject("Faded");
                auto& target = faded.AddComponent<HighlightTarget>();
                target.key = "Faded";
                target.transition = &faded.AddComponent<FakeTransition>();
                faded.CreateChild("Glow");
            },
            Frame);
        // Resolving through the container covers InstallBindings too.
        manager_ = app_->Scenes().ActiveScene()->Container()->Resolve<IManager>();
    }
    void TearDown() override {
        // Dropped before the scene goes: the binding does not own the service, so this pointer
        // does not keep it alive.
        manager_.reset();
        SceneTest::TearDown();
    }
    // Looks at the first child only, so the named object must exist and have one.
    bool Shown(const std::string& key) {
        return Object(key).GetTransform().Children().front()->GetGameObject().ActiveSelf();
    }
    // Runs frames for this many seconds.
    void Run(double seconds) {
        // The small margin keeps rounding from adding a frame: 1 s is 4 ticks, 3.25 s is 13.
        for (double t = 0; t < seconds - 1e-9; t += Frame)
            app_->Tick(Frame);
    }

    std::shared_ptr<IManager> manager_;
};

TEST_F(Highlights, TargetsHideTheirChildrenWhenCreatedAndShowOneAtATime) {
    EXPECT_FALSE(Shown("A"));
    EXPECT_FALSE(Shown("B"));
    EXPECT_TRUE(Shown("Faded")) << "a target with a transition leaves its children to it";

    manager_->ShowExclusiveHighlight("A");
    EXPECT_TRUE(Shown("A"));
    manager_->ShowExclusiveHighlight("B");
    EXPECT_FALSE(Shown("A"));
    EXPECT_TRUE(Shown("B"));

    manager_->ShowExclusiveHighlight("Faded");
    // The log holding a single "show" below also proves that creating the target asked nothing of
    // its transition.
    auto& transition = *Object("Faded").GetComponent<FakeTransition>();
    EXPECT_FALSE(Shown("B"));
    manager_->ShowExclusiveHighlight("Faded");
    EXPECT_EQ(transition.log, std::vector<std::string>{"show"}) << "showing the shown one again does nothing";
    manager_->HideCurrentHighlight();
    EXPECT_EQ(transition.log, (std::vector<std::string>{"show", "hide"}));
    manager_->HideCurrentHighlight(); // nothing shown: nothing to do
    EXPECT_EQ(transition.log.size(), 2u);
}

// A's deadline lies at 3 s. B is shown at 1 s and the second run ends at 4 s, so a timer left over
// from A would have hidden B by then.
TEST_F(Highlights, AnotherHighlightWithoutDurationOutlivesTheFirstOnesTimer) {
    manager_->ShowExclusiveHighlightForDuration("A", 3);
    Run(1);
    manager_->ShowExclusiveHighlight("B");
    EXPECT_FALSE(Shown("A"));
    Run(3);
    EXPECT_TRUE(Shown("B")) << "the timer went with A";
}

// The first call sets the deadline at 3 s. A is still shown at 1 + 1.75 = 2.75 s and hidden at
// 3.25 s; had the second call restarted the timer, the deadline would be 4 s and the last check on
// A would fail.
TEST_F(Highlights, ShowingTheShownKeyAgainForADurationKeepsTheFirstTimer) {
    manager_->ShowExclusiveHighlightForDuration("A", 3);
    Run(1);
    manager_->ShowExclusiveHighlightForDuration("A", 3);
    Run(1.75);
    EXPECT_TRUE(Shown("A"));
    Run(0.5);
    EXPECT_FALSE(Shown("A")) << "hidden 3 s after the first call";
    EXPECT_EQ(static_cast<Manager&>(*manager_).ActiveExclusiveHighlight(), nullptr);
}

TEST_F(Highlights, AnUnknownKeyThrowsNamingItAndChangesNothing) {
    manager_->ShowExclusiveHighlightForDuration("A", 3);
    // Caught by hand, since the message is checked as well as the type.
    try {
        manager_->ShowExclusiveHighlight("Nowhere");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"Nowhere\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(manager_->ShowExclusiveHighlightForDuration("Nowhere", 1), std::out_of_range);
    EXPECT_THROW(manager_->Deregister("Nowhere"), std::out_of_range);
    EXPECT_TRUE(Shown("A"));
    // One frame past A's deadline of 3 s, which the failed calls must have left alone.
    Run(3.25);
    EXPECT_FALSE(Shown("A")) << "A's timer still ran";
}

TEST_F(Highlights, DeregisteringTheShownTargetForgetsItAndItsTimer) {
    manager_->ShowExclusiveHighlightForDuration("A", 1);
    Object("A").SetActive(false); // deregisters "A"
    auto& manager = static_cast<Manager&>(*manager_);
    // Both the shown target and the timer have to go; a timer left behind could hide whatever is
    // shown next.
    EXPECT_EQ(manager.ActiveExclusiveHighlight(), nullptr);
    EXPECT_FALSE(manager.HasPendingHide());
    EXPECT_THROW(manager_->ShowExclusiveHighlight("A"), std::out_of_range);
    // Enabling registers A again but does not make it the shown highlight.
    Object("A").SetActive(true);
    EXPECT_TRUE(Shown("A")) << "its children are left as they were";
    manager_->ShowExclusiveHighlight("B");
    EXPECT_TRUE(Shown("A")) << "A is no longer the shown one, so showing B does not hide it";
}

// Two targets under one key (a copy of a pointer made while the first still shows, say): the later
// one holds the key, the first one's leave does not take it, and neither leave throws, one at a time
// or both at once when their scene closes.
TEST_F(Highlights, TwoTargetsOnOneKeyLeaveQuietly) {
    // Makes a target under the shared key "Twin" and runs a frame, so that one twin has settled
    // before the next is made. The order of registration decides who holds the key.
    auto addTwin = [this](const char* name) -> Engine::GameObject& {
        Engine::GameObject& o = app_->Instantiate(Engine::Template(name, [](Engine::GameObject& root) {
            root.AddComponent<HighlightTarget>().key = "Twin";
            root.CreateChild("Pointer");
        }));
        app_->Tick(Frame);
        return o;
    };
    Engine::GameObject& first = addTwin("First");
    Engine::GameObject& second = addTwin("Second");
    manager_->ShowExclusiveHighlight("Twin");
    EXPECT_TRUE(Shown("Second")) << "the last registration wins";
    EXPECT_FALSE(Shown("First"));

    // The key's entry refers to the second twin, so DeregisterTarget finds no match and leaves it.
    EXPECT_NO_THROW(first.SetActive(false));
    // Hidden in between, so the next show has to activate the children again instead of returning
    // early.
    manager_->HideCurrentHighlight();
    EXPECT_NO_THROW(manager_->ShowExclusiveHighlight("Twin")) << "the second still holds the key";
    EXPECT_TRUE(Shown("Second"));

    first.SetActive(true); // registers again: the key is the first one's now
    // The second twin is still the shown one but no longer holds the key, so its leave does not
    // reach Forget. The next show hides it before showing the first.
    EXPECT_NO_THROW(second.SetActive(false));
    EXPECT_NO_THROW(manager_->ShowExclusiveHighlight("Twin"));
    EXPECT_TRUE(Shown("First"));
    // Both twins are enabled again, so both leave when the scene closes.
    second.SetActive(true);

    manager_.reset();
    CloseScene();
    EXPECT_NO_THROW(app_->Tick(Frame)) << "both leave as their scene unloads";
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Empty");
}

TEST_F(Highlights, APendingHideEndsWithItsScene) {
    manager_->ShowExclusiveHighlightForDuration("A", 1);
    manager_.reset();
    CloseScene();
    // Two seconds go well past the 1 s deadline, so a hide that outlived the scene would run here.
    Run(2);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Empty");
}

TEST_F(Highlights, DialogueCommandsReachTheServiceAndReportAnUnknownKey) {
    auto runnerOwner = std::make_shared<Platform::Yarn::DialogueRunner>();
    Platform::Yarn::DialogueRunner& runner = *runnerOwner;
    Dialogue::Commands::HighlightController commands(runnerOwner); // finds the scene's service
    std::vector<std::string> lines;
    runner.SetLineHandler([&](const Platform::Yarn::LocalizedLine& l) { lines.push_back(l.text); });
    runner.SetProgram(Platform::Yarn::Compile(Platform::Yarn::SourceFile{"Tour.yarn", R"(title: Start
---
<<showExclusiveHighlight A>>
Look here.
<<showExclusiveHighlight Nowhere>>
Still A.
<<showExclusiveHighlightForDuration B 2>>
Now B.
<<hideCurrentHighlight>>
Done.
===
)"}));
    // The unknown key is expected to be reported on the console, so the output is kept quiet and
    // recorded for the checks at the end.
    Console::SetQuiet(true);
    Console::StartRecording();
    // Commands run up to the next line, so A is already shown when the first line has been
    // delivered.
    runner.StartDialogue("Start");
    EXPECT_TRUE(Shown("A"));
    runner.Continue();
    EXPECT_TRUE(Shown("A")) << "the unknown key changed nothing";
    runner.Continue();
    EXPECT_TRUE(Shown("B"));
    runner.Continue();
    auto console = Console::StopRecording();
    Console::SetQuiet(false);
    // No frame ran during the dialogue, so this hide comes from the command and not from B's 2 s
    // timer.
    EXPECT_FALSE(Shown("B"));
    EXPECT_EQ(lines, (std::vector<std::string>{"Look here.", "Still A.", "Now B.", "Done."}));
    // The failed command leaves one report and the dialogue carries on to its last line.
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].text.find("\"Nowhere\""), std::string::npos) << console[0].text;
}

} // namespace
} // namespace Orvane::Tessary::HighlightService
