/*
 * Runs the game's composition for real: the fixture starts an application with its project-wide
 * context, ticks it until the start-up task completes, and the tests then resolve services from
 * the project container. They check what is bound, how the factory places and injects copies, how
 * engine events and routines pass through the provider, and that a full restart replaces the lot.
 * Scene installers and their order are tried on a small scene registered by the test itself. The
 * two StartUpTest cases do without the fixture and call the headless runner and the command-line
 * parser directly.
 */
#include "game/Bootstrap/ProjectContextComposition.h"
#include "game/Bootstrap/StartUp.h"
#include "game/DependencyInjection/ApplicationEventProvider.h"
#include "game/DependencyInjection/SceneContextInstallerPrepender.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Navigation/SceneTransitionService.h"
#include "game/Reset/Reset.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "game/UI/ICanvasManager.h"
#include "game/Util/ITimeSource.h"
#include "platform/Async/Scheduler.h"
#include "platform/Localization/StringTables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

using namespace Orvane::Tessary;
namespace Engine = Platform::Engine;
namespace DI = Platform::DI;
namespace Async = Platform::Async;
using Platform::Core::Quaternion;
using Platform::Core::Vector3;

namespace {

// An application with the game's project-wide context and the Bootstrap scene loaded.
class CompositionTest : public ::testing::Test {
protected:
    // The data directory carries the test's name and is emptied first, so saves from another test
    // or an earlier aborted run can't affect the start-up.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-composition-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
        startUp_ = Bootstrap::StartUp::Run(*app_);
        // The start-up ends with the save system's load, which writes on the thread pool.
        for (int i = 0; i < 20000 && !startUp_.IsCompleted(); ++i) {
            // Each round is one 16 ms frame plus a 200 microsecond real sleep for the pool
            // threads. 20000 rounds therefore wait at least 4 seconds before the assertion below
            // gives up.
            app_->Tick(0.016);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(startUp_.IsCompletedSuccessfully());
    }
    // The application goes before its data directory is removed. The scene context's hooks are
    // static and outlive it, so they are cleared here to keep them out of the next test.
    void TearDown() override {
        app_.reset();
        Engine::SceneContext::ClearStaticHooks();
        std::filesystem::remove_all(dir_);
    }
    std::shared_ptr<DI::Container> Project() { return app_->ProjectContainer(); }

    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
    Async::Task<void> startUp_;
};

struct IWidgetModel {
    virtual ~IWidgetModel() = default;
};
struct WidgetModel : IWidgetModel {};

// Records whether injection came before Awake, which is the order the factory has to keep for
// components that use their services in Awake.
class Widget : public Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<Util::ITimeSource> t,
                            std::shared_ptr<IApplicationEventProvider> e) {
        time = std::move(t);
        events = std::move(e);
        // Awake sets awoken, so this becomes true only when injection runs first.
        injectedBeforeAwake = !awoken;
    }
    std::shared_ptr<Util::ITimeSource> time;
    std::shared_ptr<IApplicationEventProvider> events;
    bool awoken = false;
    bool injectedBeforeAwake = false;

protected:
    void Awake() override { awoken = true; }
};

} // namespace

TEST_F(CompositionTest, ProjectContextBindsTheFactoryProviderAndTimeSource) {
    auto project = Project();
    ASSERT_NE(project, nullptr);
    auto factory = project->Resolve<DependencyInjection::SceneObjectFactory>();
    auto provider = project->Resolve<IApplicationEventProvider>();
    // The container must hand out the very component that sits on the project context object, not
    // a second factory.
    EXPECT_EQ(factory.get(),
              app_->ProjectContextObject()->GetComponent<DependencyInjection::SceneObjectFactory>());
    EXPECT_NE(dynamic_cast<ApplicationEventProvider*>(provider.get()), nullptr);
    EXPECT_NE(project->Resolve<Telemetry::IBackend>(), nullptr);

    auto time = project->Resolve<Util::ITimeSource>();
    // The time source follows the application's frame: after a tick of 0.25 s it reports a delta
    // of 0.25.
    app_->Tick(0.25);
    EXPECT_FLOAT_EQ(time->DeltaTime(), 0.25f);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Bootstrap");
    EXPECT_NE(app_->Scenes().ActiveScene()->Container(), nullptr);
}

TEST_F(CompositionTest, ProjectContextBindsTheShippedEnglishStrings) {
    namespace L = Platform::Localization;
    auto strings = Project()->Resolve<L::StringTables>();
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->Locale(), "en");
    L::LocalizedString version("UI", "VersionLine");
    version.SetVariable("DeviceName", std::string("Android"));
    version.SetVariable("VersionNumber", std::string("1.4.2"));
    // The build number goes in as an integer and the other two as strings; the entry has to format
    // both kinds.
    version.SetVariable("BuildNumber", 57);
    EXPECT_EQ(version.Resolve(*strings), "Android 1.4.2 (57)");
}

TEST_F(CompositionTest, FactoryCopiesAreInjectedAndKeepWorldSpaceOnlyWhenAsked) {
    // The template stands at (3, 4, 0) turned by 45 degrees, and the parent below at (100, 0, 0)
    // turned by 90, so local and world results can't be confused.
    app_->Templates().Register("Widget", [](Engine::GameObject& root) {
        root.GetTransform().SetLocalPosition({3, 4, 0});
        root.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
        root.AddComponent<Widget>();
    });
    auto factory = Project()->Resolve<DependencyInjection::SceneObjectFactory>();
    const auto& t = app_->Templates().Get("Widget");
    auto& parentObject = app_->CreateGameObject("parent");
    auto& parent = parentObject.GetTransform();
    parent.SetLocalPosition({100, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 0, 90));

    // Without the flag the template's values are taken as local: the position stays (3, 4, 0)
    // under the parent and the world angle becomes 90 + 45 = 135.
    auto& inParentSpace = factory->Instantiate(t, parent);
    EXPECT_EQ(inParentSpace.GetTransform().LocalPosition(), (Vector3{3, 4, 0}));
    EXPECT_NEAR(inParentSpace.GetTransform().EulerAngles().z, 135, 1e-3);

    // With true the values are world ones: the copy stays at (3, 4) and 45 degrees although it
    // hangs under the moved and turned parent.
    auto& inWorld = factory->Instantiate(t, parent, true);
    EXPECT_NEAR(inWorld.GetTransform().Position().x, 3, 1e-4);
    EXPECT_NEAR(inWorld.GetTransform().Position().y, 4, 1e-4);
    EXPECT_NEAR(inWorld.GetTransform().EulerAngles().z, 45, 1e-3);
    EXPECT_EQ(inWorld.Parent(), &parentObject);

    // An explicit false has to give the same placement as leaving the argument out.
    auto& notInWorld = factory->Instantiate(t, parent, false);
    EXPECT_EQ(notInWorld.GetTransform().LocalPosition(), (Vector3{3, 4, 0}));

    // An explicit position and rotation are world values too, so the identity rotation gives 0
    // degrees rather than the parent's 90.
    auto& placed = factory->Instantiate(t, Vector3{1, 1, 0}, Quaternion::Identity(), parent);
    EXPECT_NEAR(placed.GetTransform().Position().x, 1, 1e-4);
    EXPECT_NEAR(placed.GetTransform().EulerAngles().z, 0, 1e-3);

    // The typed form returns the component instead of the object, and without a parent the copy
    // becomes a root object.
    Widget& typed = factory->Instantiate<Widget>(t);
    EXPECT_EQ(typed.GetGameObject().Parent(), nullptr);
    EXPECT_TRUE(typed.injectedBeforeAwake);
    EXPECT_NE(typed.time, nullptr);
    EXPECT_NE(typed.events, nullptr);
    EXPECT_EQ(
        &factory->Instantiate<Widget>(t, parent).GetGameObject().GetTransform().Parent()->GetGameObject(),
        &parentObject);

    // Asking for a component that the template lacks is an error, not a null result.
    app_->Templates().Register("Bare", [](Engine::GameObject&) {});
    EXPECT_THROW(factory->Instantiate<Widget>(app_->Templates().Get("Bare")), std::logic_error);

    // Adding a component to an object that already exists follows the same rule: inject first,
    // then Awake.
    auto& plain = app_->CreateGameObject("plain");
    Widget& added = factory->AddComponent<Widget>(plain);
    EXPECT_TRUE(added.injectedBeforeAwake);
    EXPECT_NE(added.time, nullptr);
}

TEST_F(CompositionTest, EventProviderPassesEngineEventsInOrderAndRemovedHandlersStop) {
    auto provider = Project()->Resolve<IApplicationEventProvider>();
    std::vector<std::string> seen;
    // The returned subscriptions are kept in locals because a handler stays attached only as long
    // as its subscription; first.Reset() below detaches one early.
    auto first =
        provider->PauseChanged().Add([&](bool p) { seen.push_back(std::string("1:") + (p ? "T" : "F")); });
    auto second =
        provider->PauseChanged().Add([&](bool p) { seen.push_back(std::string("2:") + (p ? "T" : "F")); });
    auto focus = provider->FocusChanged().Add([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    auto quit = provider->Quitting().Add([&] { seen.push_back("quit"); });

    app_->SetPaused(true);
    first.Reset();
    app_->SetPaused(false);
    app_->SetFocus(false);
    app_->Quit();
    // Both handlers see the pause in the order they were added. After the reset only the second
    // sees the resume, hence 2:F without a 1:F.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:T", "2:T", "2:F", "blur", "quit"}));
}

namespace {
// Has no exit of its own and ends only through its token. The count rises after the wait, so it
// equals the number of frames resumed, starting from 0.
Async::Task<void> CountFrames(Async::CancellationToken token, int* frames) {
    for (;;) {
        co_await Async::NextFrame(token);
        ++*frames;
    }
}
} // namespace

TEST_F(CompositionTest, RoutinesRunPerFrameUntilStoppedOrTheProviderGoes) {
    auto provider = Project()->Resolve<IApplicationEventProvider>();
    int a = 0;
    int b = 0;
    auto ha = provider->StartRoutine([&a](Async::CancellationToken t) { return CountFrames(t, &a); });
    provider->StartRoutine([&b](Async::CancellationToken t) { return CountFrames(t, &b); });
    app_->Tick(0.016);
    app_->Tick(0.016);
    EXPECT_EQ(a, 2);
    // The first routine stops at 2 while the second goes on to 4 over the next two frames, which
    // shows that each has its own token.
    provider->StopRoutine(ha);
    // The provider numbers routines from 1, so 999 was never handed out here and stopping it must
    // do nothing.
    provider->StopRoutine(RoutineHandle{999});
    app_->Tick(0.016);
    app_->Tick(0.016);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    auto* concrete = dynamic_cast<ApplicationEventProvider*>(provider.get());
    // Only the second routine is left: the cancelled one completed and its callback erased it from
    // the map.
    EXPECT_EQ(concrete->RunningRoutineCount(), 1u) << "a finished routine is dropped";

    // The provider is bound as a non-owning instance, so this pointer would not keep the component
    // alive; it is dropped before the restart destroys it.
    provider.reset();
    Reset::ResetStateAndLoadBootstrapScene(*app_);
    app_->Tick(0.016); // the provider goes at the end of this frame
    // The count is taken after the frame in which the provider goes, since the routine may still
    // advance during that frame.
    int atRestart = b;
    app_->Tick(0.016);
    app_->Tick(0.016);
    EXPECT_EQ(b, atRestart) << "the provider's routines end with it";
}

TEST_F(CompositionTest, FullRestartGivesNewProjectServices) {
    auto oldFactory = Project()->Resolve<DependencyInjection::SceneObjectFactory>().get();
    // The old services are watched through weak pointers and a Ref. A shared pointer held here
    // would keep them alive and the expiry checks below would fail.
    std::weak_ptr<Util::ITimeSource> oldTime = Project()->Resolve<Util::ITimeSource>();
    std::weak_ptr<DI::Container> oldProject = Project();
    Engine::Ref<Engine::GameObject> oldObject(app_->ProjectContextObject());
    // Both static hooks are filled so that the checks after the restart prove it clears them.
    Engine::SceneContext::ExtraBindingsInstallMethod = [](DI::Container&) {};
    Engine::SceneContext::ParentContainers.push_back(DI::Container::Create());

    // This call takes no application, unlike the other restarts in these tests. The hooks are
    // cleared by the time it returns, while the old objects are checked only after the next tick.
    Reset::ResetStateAndLoadBootstrapScene();
    EXPECT_FALSE(Engine::SceneContext::ExtraBindingsInstallMethod);
    EXPECT_TRUE(Engine::SceneContext::ParentContainers.empty());
    app_->Tick(0.016);

    EXPECT_FALSE(oldObject);
    EXPECT_TRUE(oldProject.expired());
    EXPECT_TRUE(oldTime.expired());
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Bootstrap");
    // The reloaded scene must hang under the new project container, not the old one.
    EXPECT_EQ(app_->Scenes().ActiveScene()->Container()->Parent(), Project());
    auto newTime = Project()->Resolve<Util::ITimeSource>();
    EXPECT_NE(newTime, nullptr);
    (void)oldFactory;
}

namespace {
struct ISharedService {
    virtual ~ISharedService() = default;
};
struct SharedService : ISharedService {};
// Needs the shared service in its constructor, so it resolves only where the shared installer's
// binding is present.
struct SceneService {
    using Dependencies = DI::Deps<ISharedService>;
    explicit SceneService(std::shared_ptr<ISharedService> s) : shared(std::move(s)) {}
    std::shared_ptr<ISharedService> shared;
};
// Names the installers in the order they ran. It is global because the installers are components
// created by the scene, and each case clears it first.
std::vector<std::string> installs;
class SharedInstaller : public Engine::ComponentInstaller {
public:
    void InstallBindings(DI::Container& c) override {
        installs.push_back("shared");
        c.Bind<ISharedService>().To<SharedService>();
    }
};
class OwnInstaller : public Engine::ComponentInstaller {
public:
    void InstallBindings(DI::Container& c) override {
        installs.push_back("own");
        c.Bind<SceneService>().AsSingle();
    }
};
// None adds no prepender, Empty adds one with an empty list, and Shared lists the shared
// installer.
enum class Prepend { None, Empty, Shared };
} // namespace

TEST_F(CompositionTest, PrependerPutsSharedInstallersFirstAndOtherwiseChangesNothing) {
    struct Case {
        Prepend prepend;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {Prepend::None, {"own"}},
        {Prepend::Empty, {"own"}},
        {Prepend::Shared, {"shared", "own"}},
    };
    for (const Case& c : cases) {
        installs.clear();
        // The scene is registered again under the same name for each case. The builder captures c
        // by reference, which holds because the load finishes within the same loop pass.
        app_->Scenes().Register("Prepended", [&c](Engine::Scene& s) {
            // The shared installer sits in a template-like object of its own, outside the context's list.
            auto& shared = s.CreateGameObject("shared installers").AddComponent<SharedInstaller>();
            auto& root = s.CreateGameObject("SceneContext");
            root.AddComponent<Engine::SceneContext>().AddInstaller<OwnInstaller>();
            if (c.prepend == Prepend::None)
                return;
            // The prepender is added after the context and its own installer, yet its installers
            // must still run first.
            auto& prepender = root.AddComponent<DependencyInjection::SceneContextInstallerPrepender>();
            if (c.prepend == Prepend::Shared)
                prepender.InstallersToPrepend = {Engine::Ref<Engine::ComponentInstaller>(&shared)};
        });
        auto op = app_->Scenes().LoadSceneAsync("Prepended");
        app_->Tick(0.016);
        ASSERT_TRUE(op.IsDone());
        EXPECT_NO_THROW(op.Task().GetResult());
        EXPECT_EQ(installs, c.expected);
        auto container = app_->Scenes().ActiveScene()->Container();
        if (c.prepend == Prepend::Shared) {
            EXPECT_NE(container->Resolve<SceneService>()->shared, nullptr)
                << "the scene's bindings rely on the shared ones";
        } else {
            // The scene loads without error even though a dependency is unbound; the failure
            // appears only when the service is resolved.
            EXPECT_THROW(container->Resolve<SceneService>(), DI::ResolutionError);
        }
    }
}

// The three runs share one data directory and depend on their order: the second finds the first
// one's save and reports session 2. With 0 frames the start-up can't finish, and the run still
// exits with 0.
TEST(StartUpTest, HeadlessRunFinishesTheStartUpAndSaysSo) {
    auto dir = std::filesystem::temp_directory_path() / "tessary-headless-run";
    std::filesystem::remove_all(dir);
    struct Case {
        std::optional<uint64_t> frames;
        int code;
        std::string out;
    };
    const Case cases[] = {
        {std::nullopt, 0,
         "Tessary: waiting for the player: letter from the developers.\nTessary: session 1.\n"},
        {5, 0, "Tessary: waiting for the player: letter from the developers.\nTessary: session 2.\n"},
        {0, 0, "Tessary: ran 0 frames; start-up still running.\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        Bootstrap::HeadlessOptions options;
        options.dataDir = dir;
        options.frames = c.frames;
        EXPECT_EQ(Bootstrap::RunHeadless(options, out, err), c.code) << err.str();
        EXPECT_EQ(out.str(), "Tessary: backend local\n" + c.out);
        EXPECT_EQ(err.str(), "");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir);
}

// Covers both spellings, "--name value" and "--name=value". Errors are a missing value, a negative
// count, trailing characters after the number and an unknown option.
TEST(StartUpTest, CommandLineOptions) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        std::optional<std::string> dataDir;
        std::optional<uint64_t> frames;
        bool error;
    };
    const Case cases[] = {
        {{}, false, std::nullopt, std::nullopt, false},
        {{"--help"}, true, std::nullopt, std::nullopt, false},
        {{"--data-dir", "/tmp/d", "--frames", "30"}, false, "/tmp/d", 30, false},
        {{"--data-dir=/tmp/e", "--frames=0"}, false, "/tmp/e", 0, false},
        {{"--frames"}, false, std::nullopt, std::nullopt, true},
        {{"--frames", "-3"}, false, std::nullopt, std::nullopt, true},
        {{"--frames", "12x"}, false, std::nullopt, std::nullopt, true},
        {{"--data-dir"}, false, std::nullopt, std::nullopt, true},
        {{"--fly"}, false, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        auto cl = Bootstrap::CommandLine::Parse(c.args);
        std::string label = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(cl.help, c.help) << label;
        EXPECT_EQ(!cl.error.empty(), c.error) << label;
        // After a parse error the other values are not compared, so a case that expects one leaves
        // them empty.
        if (c.error)
            continue;
        EXPECT_EQ(cl.dataDir.has_value(), c.dataDir.has_value()) << label;
        if (c.dataDir) {
            EXPECT_EQ(cl.dataDir->string(), *c.dataDir) << label;
        }
        // Compares optionals, so "--frames=0" has to give 0 and not count as absent.
        EXPECT_EQ(cl.frames, c.frames) << label;
    }
    EXPECT_NE(Bootstrap::CommandLine::Usage().find("--data-dir DIR"), std::string::npos);
    EXPECT_NE(Bootstrap::CommandLine::Usage().find("--frames N"), std::string::npos);
}

TEST_F(CompositionTest, TheProjectContextHoldsTheSceneTransitionsAndTheInterfaceServices) {
    auto transition = Project()->Resolve<Navigation::ISceneTransition>();
    auto* service = dynamic_cast<Navigation::SceneTransitionService*>(transition.get());
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->SceneHistory().empty()) << "the start-up scene never enters the history";
    ASSERT_NE(service->Cover(), nullptr);
    EXPECT_FALSE(service->Cover()->IsInFade());
    auto canvases = Project()->TryResolve<UI::ICanvasManager>();
    ASSERT_NE(canvases, nullptr);
    EXPECT_TRUE(canvases->TryGetCanvas(UI::CanvasType::SceneRoot)) << "the start-up scene has its canvases";
    EXPECT_TRUE(canvases->TryGetCanvas(UI::CanvasType::ModalStack));
    ASSERT_TRUE(AnimationHelper::instance);
    EXPECT_EQ(&AnimationHelper::instance->GetGameObject(), app_->ProjectContextObject());

    // A full restart brings a new service and helper with an empty history.
    Engine::Ref<AnimationHelper> oldHelper = AnimationHelper::instance;
    // These Refs turn false once their component is destroyed, which is how the checks after the
    // restart tell that the old ones went.
    Engine::Ref<Navigation::SceneTransitionService> oldService(service);
    transition.reset();
    Reset::ResetStateAndLoadBootstrapScene(*app_);
    app_->Tick(0.016);
    app_->Tick(0.016);
    EXPECT_FALSE(oldHelper);
    EXPECT_FALSE(oldService);
    ASSERT_TRUE(AnimationHelper::instance);
    auto renewed = Project()->Resolve<Navigation::ISceneTransition>();
    ASSERT_NE(renewed, nullptr);
    // An empty previous name shows that no history was carried over the restart.
    EXPECT_FALSE(renewed->PreviousSceneName());
}
