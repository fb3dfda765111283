/*
 * Tests the save layer as the project container wires it up. The first test installs the bindings,
 * drives a load and a save by ticking the scheduler and the container in turn, then drops the
 * container and reads the written file back with a separate loader. The other two look at the
 * application events: the saver cannot be resolved without them, and the engine adapter passes
 * focus and quit on in the order they happen.
 */
#include "game/SaveSystem/Default/Installer.h"
#include "game/SaveSystem/Default/SaveSystemTestSupport.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"

#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Orvane::Tessary;
using namespace Orvane::Tessary::SaveSystem;
using namespace Orvane::Tessary::SaveSystem::Testing;

TEST(SaveSystemInstaller, AProjectContextLoadsWritesAndSavesItsObjects) {
    auto folder = TestFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Sets the data folder before anything is built; the loader made at the end of the test is
    // given no path of its own.
    Constants::Init(folder);
    Platform::Async::Scheduler scheduler(2);
    auto clock = std::make_shared<Platform::Core::ManualClock>();
    auto telemetry = std::make_shared<Telemetry::RecordingBackend>();
    auto notes = std::make_shared<Notes>();
    {
        auto container = Platform::DI::Container::Create();
        container->Bind<Telemetry::IBackend>().FromInstance(telemetry);
        container->Bind<Platform::Core::IClock>().FromInstance(clock);
        container->Bind<ISaveSystemData>().FromInstance(notes);
        container->Bind<Default::IApplicationEvents>().FromInstance(
            std::make_shared<SaveSystemHarness::AppEvents>());
        container->Install<Default::Installer>();
        container->Start();

        auto system = container->Resolve<ISaveSystem>();
        // The two are the notes bound above and the syncer's state, which the installer binds as a
        // save object itself.
        EXPECT_EQ(container->ResolveAll<ISaveSystemData>().size(), 2u);
        auto load = system->Bootstrap();
        // New objects make the load wait for a first save, so both tick sources must keep running
        // until it ends. The count turns a hang into a failure: 5000 rounds of at least 1 ms are
        // five seconds or more.
        for (int i = 0; i < 5000 && !load.IsCompleted(); ++i) {
            scheduler.Tick(0, 0);
            container->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(load.IsCompleted());
        EXPECT_EQ(load.GetResult(), ISaveSystem::LoadState::Ready);
        for (const char* name :
             {"TestNotes.json", "TestNotes.json.meta", "SyncerState.json", "SyncerState.json.meta"})
            EXPECT_TRUE(Platform::Files::Exists(folder / name)) << name;

        // The objects were given the saver: a change is saved by the ticks.
        notes->SetCount(3);
        EXPECT_EQ(system->LocalSaveState(), ISaveSystem::SaveState::WaitingForSave);
        system->SaveASAP();
        for (int i = 0; i < 5000 && system->LocalSaveState() != ISaveSystem::SaveState::Idle; ++i) {
            scheduler.Tick(0, 0);
            container->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(system->LocalSaveState(), ISaveSystem::SaveState::Idle);
    }
    Notes read;
    Default::Loader loader(std::make_shared<Encryption::DefaultFactory>());
    // The metadata has to come first, since it carries the encryption context that Load needs.
    auto metadata = loader.GetMetadata(read);
    loader.Load(read, metadata.EncryptionContext);
    EXPECT_EQ(read.Count(), 3);
    std::filesystem::remove_all(folder);
}

// The saver's focus and quit events come only from what the context binds, never from whichever
// application happens to be running.
TEST(SaveSystemInstaller, TheSaverRequiresTheApplicationEvents) {
    auto folder = TestFolder();
    std::filesystem::create_directories(folder);
    Platform::Engine::Application application(Platform::Engine::ApplicationOptions{folder, 2});
    auto container = Platform::DI::Container::Create();
    container->Bind<Telemetry::IBackend>().FromInstance(std::make_shared<Telemetry::RecordingBackend>());
    // Telemetry is bound and IApplicationEvents is not, which is the gap the resolution error
    // below is about.
    container->Install<Default::Installer>();
    EXPECT_THROW(container->Resolve<Default::Saver>(), Platform::DI::ResolutionError);
    std::filesystem::remove_all(folder);
}

TEST(SaveSystemInstaller, FocusAndQuitOfTheRunningApplicationReachTheSaver) {
    auto folder = TestFolder();
    std::filesystem::create_directories(folder);
    Platform::Engine::Application application(Platform::Engine::ApplicationOptions{folder, 2});
    Default::EngineApplicationEvents events(application);
    std::vector<std::string> seen;
    auto focus = events.FocusChanged().Add([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    auto quit = events.Quitting().Add([&] { seen.push_back("quit"); });
    application.SetFocus(false);
    application.SetFocus(true);
    application.Quit();
    // Both handlers append to one list, so the comparison also checks the order across the two
    // events.
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "focus", "quit"}));
    std::filesystem::remove_all(folder);
}
