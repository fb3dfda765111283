#include "platform/Engine/Contexts.h"
#include "platform/Engine/PlayerPrefs.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Platform::Engine;
namespace Async = Platform::Async;
namespace DI = Platform::DI;
using Platform::Core::Quaternion;
using Platform::Core::Vector3;

namespace {

std::vector<std::string> journal;

struct IClock {
    virtual ~IClock() = default;
    virtual int Id() const = 0;
};
int clocksMade = 0;
struct CountingClock : IClock {
    CountingClock() : id(++clocksMade) {}
    int Id() const override { return id; }
    int id;
};

struct ISceneThing {
    virtual ~ISceneThing() = default;
};
struct SceneThing : ISceneThing {
    using Dependencies = DI::Deps<IClock>;
    explicit SceneThing(std::shared_ptr<IClock> c) : clock(std::move(c)) {}
    std::shared_ptr<IClock> clock;
};

struct Ticker : DI::ITickable {
    void Tick() override { ++ticks; }
    int ticks = 0;
};

class ClockInstaller : public ComponentInstaller {
public:
    void InstallBindings(DI::Container& c) override { c.Bind<IClock>().To<CountingClock>().NonLazy(); }
};

class SceneInstaller : public ComponentInstaller {
public:
    void InstallBindings(DI::Container& c) override {
        c.Bind<ISceneThing>().To<SceneThing>();
        c.Bind<DI::ITickable, Ticker>().To<Ticker>();
    }
};

// Checks that its services arrived before Awake.
class Consumer : public Component {
public:
    void InjectDependencies(std::shared_ptr<IClock> c, DI::Optional<ISceneThing> t) {
        journal.push_back("inject");
        clock = std::move(c);
        thing = t.Ptr();
    }
    std::shared_ptr<IClock> clock;
    std::shared_ptr<ISceneThing> thing;
    int childrenAtAwake = -1;

protected:
    void Awake() override {
        journal.push_back(clock ? "awake with clock" : "awake without clock");
        childrenAtAwake = static_cast<int>(GetTransform().ChildCount());
    }
};

// Waits on a delay bound to its own destroy token.
class Waiter : public Component {
public:
    Async::Task<void> Wait() {
        co_await Async::Delay(5.0, false, DestroyToken());
        ++resumed; // only reached when the component is alive
        journal.push_back("resumed " + GetGameObject().Name());
    }
    int resumed = 0;
    Async::Task<void> task;

protected:
    void Start() override { task = Wait(); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        clocksMade = 0;
        dir_ =
            std::filesystem::temp_directory_path() /
            ("tessary-scene-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        app_ = std::make_unique<Application>(ApplicationOptions{dir_, 1});
        app_->SetProjectContextBuilder([](ProjectContext& p) { p.AddInstaller<ClockInstaller>(); });
        app_->Scenes().Register("Plain", [](Scene& s) { s.CreateGameObject("plain"); });
        app_->Scenes().Register("WithContext", [](Scene& s) {
            auto& root = s.CreateGameObject("context");
            auto& ctx = root.AddComponent<SceneContext>();
            ctx.AddInstaller<SceneInstaller>();
            auto& user = s.CreateGameObject("user");
            user.AddComponent<Consumer>();
            user.CreateChild("a");
            user.CreateChild("b");
        });
        app_->Scenes().Register("Waiting", [](Scene& s) { s.CreateGameObject("w").AddComponent<Waiter>(); });
    }
    void TearDown() override {
        app_.reset();
        SceneContext::ClearStaticHooks();
        std::filesystem::remove_all(dir_);
    }
    // Runs frames until the operation is done (at most 5).
    void Finish(const SceneOperation& op) {
        for (int i = 0; i < 5 && !op.IsDone(); ++i)
            app_->Tick(0.016);
        ASSERT_TRUE(op.IsDone());
    }

    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
};

} // namespace

TEST_F(SceneTest, SingleLoadReplacesScenesAdditiveKeepsThem) {
    std::vector<std::string> unloaded;
    auto sub = app_->Scenes().SceneUnloaded.Add([&](const std::string& n) { unloaded.push_back(n); });

    auto first = app_->Scenes().LoadSceneAsync("Plain");
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(first.Progress(), 0.0f);
    Finish(first);
    EXPECT_EQ(first.Progress(), 1.0f);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Plain");
    Ref<GameObject> plain(app_->Scenes().GetScene("Plain")->RootObjects().front());

    Finish(app_->Scenes().LoadSceneAsync("Waiting", LoadMode::Additive));
    EXPECT_EQ(app_->Scenes().LoadedScenes().size(), 2u);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Plain");
    EXPECT_TRUE(plain);

    Finish(app_->Scenes().LoadSceneAsync("WithContext"));
    EXPECT_EQ(app_->Scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "WithContext");
    EXPECT_FALSE(plain) << "objects of an unloaded scene are destroyed with it";
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Waiting", "Plain"}));

    Finish(app_->Scenes().UnloadSceneAsync("WithContext"));
    EXPECT_EQ(app_->Scenes().ActiveScene(), nullptr);
    EXPECT_THROW(app_->Scenes().LoadSceneAsync("Nowhere"), std::invalid_argument);
    EXPECT_THROW(app_->Scenes().UnloadSceneAsync("Plain"), std::invalid_argument);
}

TEST_F(SceneTest, LoadIsAwaitableAndABuilderFailureFaultsTheTask) {
    app_->Scenes().Register("Broken", [](Scene&) { throw std::runtime_error("builder broke"); });
    auto flow = [](SceneManager& scenes) -> Async::Task<std::string> {
        co_await scenes.LoadSceneAsync("Plain");
        std::string seen = scenes.ActiveSceneName();
        try {
            co_await scenes.LoadSceneAsync("Broken");
        } catch (const std::runtime_error& e) {
            seen += std::string(" then ") + e.what();
        }
        co_return seen;
    }(app_->Scenes());
    for (int i = 0; i < 4 && !flow.IsCompleted(); ++i)
        app_->Tick(0.016);
    ASSERT_TRUE(flow.IsCompleted());
    EXPECT_EQ(flow.GetResult(), "Plain then builder broke");
}

TEST_F(SceneTest, UnloadCancelsComponentTokensSoWaitsNeverResumeIntoFreedComponents) {
    Finish(app_->Scenes().LoadSceneAsync("Waiting"));
    app_->Tick(0.016); // Start: the wait begins
    auto* waiter = app_->Scenes().ActiveScene()->RootObjects().front()->GetComponent<Waiter>();
    ASSERT_NE(waiter, nullptr);
    auto task = waiter->task;
    EXPECT_FALSE(task.IsCompleted());

    Finish(app_->Scenes().LoadSceneAsync("Plain"));
    // Well past the delay: the cancelled wait must end by cancellation, not by resuming.
    for (int i = 0; i < 10; ++i)
        app_->Tick(1.0);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(journal, std::vector<std::string>{});
}

TEST_F(SceneTest, ComponentsAreInjectedBeforeAwakeFromTheSceneContextWhoseParentIsTheProjectContext) {
    Finish(app_->Scenes().LoadSceneAsync("WithContext"));
    EXPECT_EQ(journal, (std::vector<std::string>{"inject", "awake with clock"}));
    Scene& scene = *app_->Scenes().ActiveScene();
    auto* consumer = scene.RootObjects()[1]->GetComponent<Consumer>();
    ASSERT_NE(consumer, nullptr);
    EXPECT_EQ(consumer->childrenAtAwake, 2) << "Awake runs once the whole scene is built";
    ASSERT_NE(consumer->thing, nullptr);
    EXPECT_EQ(consumer->clock, app_->ProjectContainer()->Resolve<IClock>());
    EXPECT_EQ(scene.Container()->Parent(), app_->ProjectContainer());

    auto ticker = scene.Container()->Resolve<Ticker>();
    app_->Tick(0.016);
    app_->Tick(0.016);
    EXPECT_EQ(ticker->ticks, 2) << "a scene's tickables run once a frame";

    std::weak_ptr<ISceneThing> thing = consumer->thing;
    Finish(app_->Scenes().LoadSceneAsync("Plain"));
    EXPECT_TRUE(thing.expired()) << "scene services go with their scene";
    EXPECT_EQ(clocksMade, 1) << "project services outlive scene changes";
}

TEST_F(SceneTest, FullRestartRebuildsTheProjectContextWithNewInstances) {
    Finish(app_->Scenes().LoadSceneAsync("WithContext"));
    auto before = app_->ProjectContainer()->Resolve<IClock>();
    EXPECT_EQ(before->Id(), 1);
    std::weak_ptr<IClock> old = before;
    before.reset();

    SceneContext::ExtraBindingsInstallMethod = [](DI::Container&) {};
    // The restart: clear the hooks, destroy the project context's object, load the first scene.
    SceneContext::ClearStaticHooks();
    app_->ProjectContextObject()->Destroy();
    app_->Scenes().LoadScene("WithContext");
    app_->Tick(0.016);

    EXPECT_TRUE(old.expired());
    ASSERT_NE(app_->ProjectContainer(), nullptr);
    EXPECT_EQ(app_->ProjectContainer()->Resolve<IClock>()->Id(), 2);
    auto* consumer = app_->Scenes().ActiveScene()->RootObjects()[1]->GetComponent<Consumer>();
    EXPECT_EQ(consumer->clock->Id(), 2);
}

TEST_F(SceneTest, MissingBindingFailsTheLoadNamingTheType) {
    app_->Scenes().Register("Needy", [](Scene& s) { s.CreateGameObject("n").AddComponent<Consumer>(); });
    app_->SetProjectContextBuilder([](ProjectContext&) {});
    auto op = app_->Scenes().LoadSceneAsync("Needy");
    Finish(op);
    try {
        op.Task().GetResult();
        FAIL() << "expected a resolution error";
    } catch (const DI::ResolutionError& e) {
        EXPECT_NE(std::string(e.what()).find("IClock"), std::string::npos) << e.what();
    }
}

TEST_F(SceneTest, TemplatesInstantiateInParentSpaceWorldSpaceOrAtAPosition) {
    app_->Templates().Register("Marker", [](GameObject& root) {
        root.GetTransform().SetLocalPosition({1, 2, 0});
        root.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
        root.CreateChild("part");
        root.AddComponent<Consumer>();
    });
    Finish(app_->Scenes().LoadSceneAsync("Plain"));
    journal.clear();
    GameObject& holder = app_->CreateGameObject("holder");
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    const Template& t = app_->Templates().Get("Marker");

    GameObject& local = app_->Instantiate(t, &holder.GetTransform());
    EXPECT_EQ(local.GetTransform().LocalPosition(), (Vector3{1, 2, 0}));
    EXPECT_NEAR(local.GetTransform().Position().x, 11, 1e-5) << "takes the parent's space";
    EXPECT_EQ(local.GetComponent<Consumer>()->childrenAtAwake, 1);
    EXPECT_NE(local.GetComponent<Consumer>()->clock, nullptr) << "copies are injected";

    GameObject& world = app_->Instantiate(t, &holder.GetTransform(), true);
    EXPECT_NEAR(world.GetTransform().Position().x, 1, 1e-5) << "keeps the template's world position";
    EXPECT_NEAR(world.GetTransform().EulerAngles().z, 30, 1e-3);
    EXPECT_EQ(world.Parent(), &holder);

    GameObject& placed =
        app_->Instantiate(t, Vector3{5, 5, 0}, Quaternion::Euler(0, 0, 90), &holder.GetTransform());
    EXPECT_NEAR(placed.GetTransform().Position().y, 5, 1e-5);
    EXPECT_NEAR(placed.GetTransform().LocalPosition().x, -5, 1e-5);
    EXPECT_NEAR(placed.GetTransform().EulerAngles().z, 90, 1e-3);

    EXPECT_EQ(holder.GetTransform().ChildCount(), 3u);
    EXPECT_THROW(app_->Templates().Get("Nope"), std::out_of_range);
}

namespace {
struct IScreenModel {
    virtual ~IScreenModel() = default;
};
struct ScreenModel : IScreenModel {};
class ScreenInstaller : public ComponentInstaller {
public:
    void InstallBindings(DI::Container& c) override { c.Bind<IScreenModel>().To<ScreenModel>(); }
};
class ScreenPart : public Component {
public:
    void InjectDependencies(std::shared_ptr<IScreenModel> m, std::shared_ptr<IClock> c) {
        model = std::move(m);
        clock = std::move(c);
    }
    std::shared_ptr<IScreenModel> model;
    std::shared_ptr<IClock> clock;
};
} // namespace

TEST_F(SceneTest, ObjectContextGivesEachInstanceItsOwnSubContainer) {
    app_->Templates().Register("Screen", [](GameObject& root) {
        root.AddComponent<ObjectContext>().AddInstaller<ScreenInstaller>();
        root.CreateChild("body").AddComponent<ScreenPart>();
    });
    Finish(app_->Scenes().LoadSceneAsync("WithContext"));
    const Template& t = app_->Templates().Get("Screen");
    GameObject& a = app_->Instantiate(t);
    GameObject& b = app_->Instantiate(t);
    auto* pa = a.GetComponentInChildren<ScreenPart>();
    auto* pb = b.GetComponentInChildren<ScreenPart>();
    ASSERT_NE(pa->model, nullptr);
    EXPECT_NE(pa->model, pb->model) << "one model per instance";
    EXPECT_EQ(pa->clock, pb->clock) << "the rest comes from the contexts above";
    EXPECT_EQ(a.GetComponent<ObjectContext>()->Container()->Parent(),
              app_->Scenes().ActiveScene()->Container());
}

TEST_F(SceneTest, PlayerPrefsSurviveARestartAndABadFileStartsEmpty) {
    {
        PlayerPrefs& prefs = app_->Prefs();
        prefs.SetInt("Sessions", 3);
        prefs.SetFloat("Volume", 0.5f);
        prefs.SetString("Name", "Ada");
        prefs.SetString("Gone", "x");
        prefs.DeleteKey("Gone");
    }
    PlayerPrefs again(dir_ / PlayerPrefs::FileName);
    EXPECT_EQ(again.GetInt("Sessions"), 3);
    EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(again.GetString("Name"), "Ada");
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_EQ(again.GetInt("Name", -1), -1) << "another kind reads as the default";
    EXPECT_FALSE(std::filesystem::exists(Platform::Files::TemporaryPathFor(dir_ / PlayerPrefs::FileName)));

    Platform::Files::WriteAllText(dir_ / "bad.json", "{ not json");
    PlayerPrefs bad(dir_ / "bad.json");
    EXPECT_FALSE(bad.HasKey("Sessions"));
    bad.SetInt("Sessions", 1);
    EXPECT_EQ(PlayerPrefs(dir_ / "bad.json").GetInt("Sessions"), 1);
    EXPECT_EQ(Platform::Files::ReadAllText(dir_ / "bad.json.unreadable"), "{ not json")
        << "the unreadable file was moved aside before the first write, not written over";
}

// Whatever stands at the name and cannot be read is kept aside at the next Set*, never written over.
TEST_F(SceneTest, PlayerPrefsMoveWhatTheyCouldNotReadAsideBeforeWriting) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"NotAnObject", [](const auto& p) { Platform::Files::WriteAllText(p, "[1,2]"); }},
        {"AFolder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); }},
        {"TooDeep", [](const auto& p) { Platform::Files::WriteAllText(p, std::string(5000, '[')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir_ / (std::string(c.name) + ".json");
        c.make(file);
        PlayerPrefs prefs(file);
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable")) << "reading changes nothing";
        prefs.SetString("Name", "Ada");
        EXPECT_EQ(PlayerPrefs(file).GetString("Name"), "Ada");
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
        prefs.SetString("Name", "Bea");
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable.1")) << "moved aside once only";
    }
}

TEST_F(SceneTest, AddComponentWithAMissingServiceThrowsAndAddsNothing) {
    GameObject& loose = app_->CreateGameObject("loose"); // no scene context, no project context yet
    try {
        loose.AddComponent<Consumer>();
        FAIL() << "expected a resolution error";
    } catch (const DI::ResolutionError& e) {
        EXPECT_NE(std::string(e.what()).find("Consumer"), std::string::npos) << e.what();
    }
    EXPECT_EQ(loose.GetComponent<Consumer>(), nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{}) << "it never ran";

    app_->EnsureProjectContext();
    auto& consumer = loose.AddComponent<Consumer>();
    EXPECT_NE(consumer.clock, nullptr) << "with no scene context the project-wide one serves";
    Ref<IClock> notAComponent;
    EXPECT_FALSE(notAComponent);
}

TEST_F(SceneTest, RefToAnInterfaceOfAComponent) {
    struct IProbe {
        virtual ~IProbe() = default;
    };
    struct Probe : Component, IProbe {};
    GameObject& o = app_->CreateGameObject("o");
    Ref<IProbe> probe(static_cast<IProbe*>(&o.AddComponent<Probe>()));
    EXPECT_TRUE(probe);
    o.Destroy();
    app_->Tick(0.016);
    EXPECT_FALSE(probe);
}

TEST_F(SceneTest, ATemplateWhoseBuilderThrowsLeavesNothingAwake) {
    app_->Templates().Register("Broken", [](GameObject& root) {
        root.CreateChild("part").AddComponent<Consumer>();
        throw std::runtime_error("half built");
    });
    Finish(app_->Scenes().LoadSceneAsync("Plain"));
    size_t before = app_->ObjectCount();
    // Inside a frame (from a component) and between frames.
    struct Spawner : Component {
        Spawner() { SetFrameCalls(FrameCall::Update); }
        void Update() override {
            EXPECT_THROW(App().Instantiate(App().Templates().Get("Broken")), std::runtime_error);
            SetFrameCalls(FrameCall::None);
        }
    };
    app_->CreateGameObject("spawner").AddComponent<Spawner>();
    EXPECT_THROW(app_->Instantiate(app_->Templates().Get("Broken")), std::runtime_error);
    app_->Tick(0.016);
    app_->Tick(0.016);
    app_->Tick(0.016);
    EXPECT_EQ(app_->ObjectCount(), before + 1) << "only the spawner is left";
    EXPECT_EQ(journal, std::vector<std::string>{});
}
