/*
 * Drives an Application by hand through Tick and checks what its objects, components, clock,
 * events, tweens and frame waits do. The fixture builds a fresh application on a folder named
 * after the test. Recorder components append their callbacks to one shared journal, and Take hands
 * over the lines gathered since the last call. Tests compare those lines with an exact list, so a
 * missing, extra or reordered callback fails. A test that cares only about later frames calls Take
 * once beforehand to drop the setup lines.
 */
#include "platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Platform::Engine;
using Platform::Core::Quaternion;
using Platform::Core::Vector3;

namespace {

// Shared at namespace scope because the recorders, the hook lambda and the coroutines further down
// write to it without access to the fixture.
std::vector<std::string> journal;

// Writes each callback to the journal as "<tag>.<callback>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag,
                      unsigned calls = FrameCall::Update | FrameCall::LateUpdate | FrameCall::EndOfFrame,
                      int order = 0)
        : tag_(std::move(tag)), order_(order) {
        // No owner is set yet during construction, so this only stores the bits; registration with
        // the application has to come later, when the component is added.
        SetFrameCalls(calls);
    }
    int ExecutionOrder() const override { return order_; }
    // Runs after "Update" is logged, so the line is there even when the hook throws. A hook that
    // clears onUpdate does so in its last statement, because that destroys the running lambda
    // together with its captures.
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void EndOfFrame() override { Log("EndOfFrame"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { journal.push_back(tag_ + "." + what); }
    std::string tag_;
    int order_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        dir_ =
            std::filesystem::temp_directory_path() /
            ("tessary-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run may have left, before the application sets up its
        // folders there.
        std::filesystem::remove_all(dir_);
        app_ = std::make_unique<Application>(ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        // The application goes first, so it never runs on a deleted folder. Lines logged while it
        // shuts down are dropped by the next SetUp.
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
};

using Lines = std::vector<std::string>;

} // namespace

// Adding to an active object runs Awake and OnEnable before AddComponent returns, while Start
// waits for the next Tick and then comes ahead of the first Update. Destroy only marks the object:
// the following frame runs no Update and ends with OnDisable and OnDestroy. The last Tick shows
// that neither is repeated.
TEST_F(ApplicationTest, LifecycleRunsInOrderAndStartWaitsForTheNextFrame) {
    GameObject& o = app_->CreateGameObject("o");
    o.AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));

    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate", "a.EndOfFrame"}));
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate", "a.EndOfFrame"}));

    o.Destroy();
    EXPECT_EQ(Take(), Lines{}) << "destroy waits for the end of the frame";
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnDestroy"}))
        << "a destroy-pending object is no longer updated";
    app_->Tick(0.1);
    EXPECT_EQ(Take(), Lines{});
}

// A component added during the Update phase wakes at once but misses the rest of that frame, Start
// included. On the next frame Start runs as a phase of its own before any Update, which puts
// child.Start ahead of s.Update; the two updates then follow creation order, as both have order 0.
TEST_F(ApplicationTest, ComponentMadeDuringAFrameStartsOnTheNextOne) {
    GameObject& o = app_->CreateGameObject("o");
    auto& spawner = o.AddComponent<Recorder>("s", FrameCall::Update);
    spawner.onUpdate = [](Recorder& self) {
        self.GetGameObject().AddComponent<Recorder>("child", FrameCall::Update);
        self.onUpdate = nullptr;
    };
    app_->Tick(0.1);
    EXPECT_EQ(Take(),
              (Lines{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "child.Awake", "child.OnEnable"}));
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"child.Start", "s.Update", "child.Update"}));
}

// The components are added out of order on purpose: orders 10, -100, -10, 0, 0 must run as -10, 0,
// 0, 10. The idle one has the lowest order but asked for no calls, so it must not appear, and mid1
// and mid2 tie and fall back to creation order.
TEST_F(ApplicationTest, ExecutionOrderThenCreationOrderAndOnlyOptedInComponentsAreVisited) {
    GameObject& o = app_->CreateGameObject("o");
    o.AddComponent<Recorder>("late", FrameCall::Update, 10);
    o.AddComponent<Recorder>("idle", FrameCall::None, -100);
    o.AddComponent<Recorder>("early", FrameCall::Update, -10);
    o.AddComponent<Recorder>("mid1", FrameCall::Update, 0);
    o.AddComponent<Recorder>("mid2", FrameCall::Update, 0);
    Take();
    app_->Tick(0.1);
    // The first frame also logs the Start lines, so it is thrown away to leave pure Update lines
    // for the check.
    Take();
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"early.Update", "mid1.Update", "mid2.Update", "late.Update"}));
}

// The killer has order -1 and so updates before the victim in the same frame. Marking the victim's
// object there must suppress both its Update and its LateUpdate, although it was already due for
// them. Teardown waits for the end of the frame, where the killer component goes before the victim
// object even though the victim was marked first.
TEST_F(ApplicationTest, DestroyDuringIterationStopsLaterCallbacksSafely) {
    GameObject& a = app_->CreateGameObject("a");
    GameObject& b = app_->CreateGameObject("b");
    auto& killer = a.AddComponent<Recorder>("killer", FrameCall::Update, -1);
    b.AddComponent<Recorder>("victim", FrameCall::Update | FrameCall::LateUpdate, 0);
    // A Ref does not keep its object alive and reads empty after the destroy, so it can be checked
    // after the Tick, when the plain reference b must no longer be used.
    Ref<GameObject> victim(&b);
    app_->Tick(0.1);
    Take();

    killer.onUpdate = [victim](Recorder& self) {
        victim->Destroy();
        self.Destroy();
        self.onUpdate = nullptr;
    };
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"killer.Update", "killer.OnDisable", "killer.OnDestroy", "victim.OnDisable",
                             "victim.OnDestroy"}));
    EXPECT_FALSE(victim);
    EXPECT_TRUE(victim.WasDestroyed());
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr) << "the component went, its object stayed";
}

TEST_F(ApplicationTest, RefReadsEmptyOnceTheDestroyIsCarriedOut) {
    GameObject& o = app_->CreateGameObject("o");
    GameObject& child = o.CreateChild("child");
    Ref<Recorder> comp(child.AddComponent<Recorder>("c"));
    Ref<GameObject> childRef(child);
    o.Destroy();
    EXPECT_TRUE(comp) << "still there until the end of the frame";
    // Passes whichever of the two carries the mark, so the test does not settle whether Destroy
    // marks children at once or only the object it was called on.
    EXPECT_TRUE(comp->GetGameObject().IsDestroyPending() || o.IsDestroyPending());
    app_->Tick(0.1);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(app_->ObjectCount(), 0u);
    EXPECT_EQ(Ref<Recorder>().Get(), nullptr);
}

// SetActive on the parent leaves the child's own flag alone but changes its state in the
// hierarchy, and OnDisable fires inside the call. It pairs with OnEnable and not with Start, which
// is why it is logged for a component that never started.
TEST_F(ApplicationTest, ActiveInHierarchyFollowsParentsAndDrivesEnableDisable) {
    GameObject& parent = app_->CreateGameObject("p");
    GameObject& child = parent.CreateChild("c");
    child.AddComponent<Recorder>("c", FrameCall::Update);
    Take();

    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(Take(), (Lines{"c.OnDisable"}));
    app_->Tick(0.1);
    EXPECT_EQ(Take(), Lines{}) << "no Start or Update while inactive";

    // Awake waits until the object is first active.
    GameObject& late = parent.CreateChild("late");
    late.AddComponent<Recorder>("l", FrameCall::None);
    EXPECT_EQ(Take(), Lines{});

    // The first component woke earlier and only gets OnEnable again; the late one goes through
    // Awake first. In the next frame both get Start, since that needs no opt-in, but only the one
    // that asked for Update receives it.
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c.OnEnable", "l.Awake", "l.OnEnable"}));
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"c.Start", "l.Start", "c.Update"}));

    auto* rec = child.GetComponent<Recorder>();
    rec->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"c.OnDisable"}));
    EXPECT_FALSE(rec->IsActiveAndEnabled());
    app_->Tick(0.1);
    EXPECT_EQ(Take(), Lines{});
}

namespace {
// Not related to Component by inheritance, so a lookup by this type has to go by the real type of
// each component.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
class Greeter : public Component, public IGreeter {
public:
    explicit Greeter(std::string w) : word(std::move(w)) {}
    std::string Greet() const override { return word; }
    std::string word;
};
} // namespace

// The tree is root > mid > (leaf, hidden), with no greeter on mid. The parent search begins at the
// object itself, so leaf finds its own and mid finds root's. The child search skips the inactive
// object unless passed true, giving 2 and then 3 results.
TEST_F(ApplicationTest, ComponentLookupOnSelfParentsAndChildrenByInterface) {
    GameObject& root = app_->CreateGameObject("root");
    GameObject& mid = root.CreateChild("mid");
    GameObject& leaf = mid.CreateChild("leaf");
    GameObject& hidden = mid.CreateChild("hidden");
    root.AddComponent<Greeter>("root");
    leaf.AddComponent<Greeter>("leaf");
    hidden.AddComponent<Greeter>("hidden");
    hidden.SetActive(false);

    EXPECT_EQ(mid.GetComponent<IGreeter>(), nullptr);
    EXPECT_EQ(leaf.GetComponentInParent<IGreeter>()->Greet(), "leaf");
    EXPECT_EQ(mid.GetComponentInParent<IGreeter>()->Greet(), "root");
    EXPECT_EQ(mid.GetComponentInChildren<IGreeter>()->Greet(), "leaf");
    EXPECT_EQ(root.GetComponentsInChildren<IGreeter>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<IGreeter>(true).size(), 3u);

    // Returns true when there was something to remove. The removal is carried out at the end of
    // the frame, hence the Tick before the lookup is expected to be null.
    EXPECT_TRUE(leaf.RemoveComponent<IGreeter>());
    app_->Tick(0.1);
    EXPECT_EQ(leaf.GetComponent<IGreeter>(), nullptr);
    EXPECT_FALSE(leaf.RemoveComponent<IGreeter>());
}

TEST_F(ApplicationTest, TransformComposesWorldValuesAndKeepsSiblingOrder) {
    GameObject& parent = app_->CreateGameObject("p");
    Transform& p = parent.GetTransform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    p.SetLocalScale({2, 2, 1});
    GameObject& child = parent.CreateChild("c");
    Transform& c = child.GetTransform();
    c.SetLocalPosition({1, 0, 0});

    // Scale applies first, then rotation, then translation: (1,0,0) becomes (2,0,0), turns to
    // (0,2,0) and lands on (10,2,0).
    Vector3 world = c.Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4) << "scaled by 2, turned a quarter to +y";
    EXPECT_NEAR(c.EulerAngles().z, 90, 1e-3);

    // The inverse path: (10,5,0) less the parent's position is (0,5,0), turned back it is (5,0,0),
    // and halved it is (2.5,0,0).
    c.SetPosition({10, 5, 0});
    EXPECT_NEAR(c.LocalPosition().x, 2.5f, 1e-4);
    EXPECT_NEAR(c.LocalPosition().y, 0, 1e-4);

    // Reparent keeping the world position, then without.
    GameObject& other = app_->CreateGameObject("other");
    other.GetTransform().SetLocalPosition({-3, 0, 0});
    // World (10,5,0) seen from a parent at (-3,0,0) gives local (13,5,0). The second call passes
    // false, so those local values stay and the world position moves instead.
    c.SetParent(&other.GetTransform(), true);
    EXPECT_NEAR(c.Position().y, 5, 1e-4);
    EXPECT_NEAR(c.LocalPosition().x, 13, 1e-4);
    c.SetParent(&p, false);
    EXPECT_NEAR(c.LocalPosition().x, 13, 1e-4);
    // The child is under p again, so this would close a loop. The throw has to leave the hierarchy
    // as it was, because the sibling checks below still count p's children.
    EXPECT_THROW(p.SetParent(&c), std::invalid_argument);

    GameObject& second = parent.CreateChild("second");
    GameObject& third = parent.CreateChild("third");
    EXPECT_EQ(third.GetTransform().GetSiblingIndex(), 2u);
    // The order goes from c, second, third to third, c, second. Moving second to index 0 then
    // gives second, third, c, which leaves c at 2.
    third.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(&p.GetChild(0), &third.GetTransform());
    EXPECT_EQ(&p.GetChild(2), &second.GetTransform());
    EXPECT_EQ(p.Find("second"), &second.GetTransform());
    second.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(c.GetSiblingIndex(), 2u);
}

// Compares the rotations and not the angles, because different Euler triples can describe the same
// rotation; 350 degrees, for instance, may come back as -10.
TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},  {0, 0, 90},   {0, 0, 270},  {30, 0, 0},
                             {0, 45, 0}, {10, 20, 30}, {350, 100, 5}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.1f) << e.x << "," << e.y << "," << e.z;
    }
    // The round trip alone would also pass with the turning direction reversed, so this pins it: a
    // quarter turn about z takes +x to +y.
    Vector3 turned = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
    EXPECT_NEAR(turned.y, 1, 1e-5);
}

TEST_F(ApplicationTest, TimeScaleZeroStopsScaledTimeOnly) {
    app_->Tick(0.5);
    EXPECT_FLOAT_EQ(app_->Time().deltaTime, 0.5f);
    app_->SetTimeScale(0);
    app_->Tick(0.25);
    EXPECT_FLOAT_EQ(app_->Time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(app_->Time().unscaledDeltaTime, 0.25f);
    EXPECT_DOUBLE_EQ(app_->Time().time, 0.5);
    EXPECT_DOUBLE_EQ(app_->Time().unscaledTime, 0.75);
    EXPECT_EQ(app_->Time().frameCount, 2u);
    app_->SetTimeScale(2);
    app_->Tick(0.25);
    EXPECT_FLOAT_EQ(app_->Time().deltaTime, 0.5f);
}

// Seven calls yield five events: the repeated pause and the repeated quit change nothing and stay
// silent. That the first SetFocus(false) fires shows that the application starts out focused.
TEST_F(ApplicationTest, PauseFocusAndQuitEventsFireOnChangesOnly) {
    std::vector<std::string> seen;
    auto a = app_->PauseChanged.Add([&](bool p) { seen.push_back(p ? "paused" : "resumed"); });
    auto b = app_->FocusChanged.Add([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    auto c = app_->Quitting.Add([&] { seen.push_back("quit"); });
    app_->SetPaused(true);
    app_->SetPaused(true);
    app_->SetFocus(false);
    app_->SetFocus(true);
    app_->SetPaused(false);
    app_->Quit();
    app_->Quit();
    EXPECT_EQ(seen, (Lines{"paused", "blur", "focus", "resumed", "quit"}));
    EXPECT_TRUE(app_->IsQuitRequested());
}

// The throwing component has the lower order, so "good" runs only if the exception is caught for
// each callback separately. Two ticks give two reports, which means that throwing does not take
// the component out of later frames.
TEST_F(ApplicationTest, AnExceptionInACallbackIsReportedAndTheFrameGoesOn) {
    std::vector<std::string> reported;
    app_->SetExceptionReporter(
        [&](std::exception_ptr, const std::string& where) { reported.push_back(where); });
    GameObject& o = app_->CreateGameObject("thrower");
    auto& bad = o.AddComponent<Recorder>("bad", FrameCall::Update, -1);
    bad.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    o.AddComponent<Recorder>("good", FrameCall::Update, 1);
    app_->Tick(0.1);
    Take();
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"bad.Update", "good.Update"}));
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("Update on 'thrower'"), std::string::npos) << reported[0];
}

TEST_F(ApplicationTest, DataFolderComesFromTheOptionsOrTheEnvironment) {
    EXPECT_EQ(app_->PersistentDataPath(), dir_);
    EXPECT_TRUE(std::filesystem::is_directory(dir_));

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv may invalidate the pointer from getenv; afterwards oldXdg
    // only tells whether the variable was set. If it was not, the test leaves it unset.
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(Application::DefaultDataPath(), std::filesystem::path("/tmp/xdg-test/tessary"));
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(Application::DefaultDataPath(), std::filesystem::path(home) / ".local/share/tessary");
    }
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

// The cache folder sits in a data folder given on the command line, else in the user's cache home.
TEST_F(ApplicationTest, TheTemporaryCacheFolderFollowsTheDataFolderOrTheCacheHome) {
    EXPECT_EQ(app_->TemporaryCachePath(), dir_ / "cache");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "cache"));

    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    // Placed inside the test's own folder so that TearDown removes it too.
    auto cacheHome = dir_ / "xdg-cache";
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    {
        Application defaultFolders(ApplicationOptions{{}, 1});
        EXPECT_EQ(defaultFolders.TemporaryCachePath(), cacheHome / "tessary");
        // The same application now answers with the other folder, so the path is worked out from
        // the environment on each call and not stored at construction.
        unsetenv("XDG_CACHE_HOME");
        if (const char* home = std::getenv("HOME")) {
            EXPECT_EQ(defaultFolders.TemporaryCachePath(), std::filesystem::path(home) / ".cache/tessary");
        }
    }
    if (oldXdg)
        setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
}

// The version comes from the build (digits and dots); the build number is -1 unless the build
// machine gives one.
TEST_F(ApplicationTest, VersionAndBuildNumberComeFromTheBuild) {
    const std::string& version = app_->Version();
    // An empty string would pass the character check below, as it has no character outside the
    // set, so it is ruled out first.
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    EXPECT_GE(app_->BuildNumber(), -1);
    app_->SetVersion("1.4.2");
    app_->SetBuildNumber(57);
    EXPECT_EQ(app_->Version(), "1.4.2");
    EXPECT_EQ(app_->BuildNumber(), 57);
}

// The tween covers 0 to 10 in one second: half a second gives 5, half a second at scale 0 leaves
// it at 5, and another half at scale 1 completes it at 10.
TEST_F(ApplicationTest, TheFrameDriverAdvancesTweensOnScaledTime) {
    float value = 0;
    app_->Tweens().FromTo<float>(0.0f, 10.0f, 1.0, [&value](float v) { value = v; });
    app_->Tick(0.5);
    EXPECT_NEAR(value, 5.0f, 1e-4);
    app_->SetTimeScale(0);
    app_->Tick(0.5);
    EXPECT_NEAR(value, 5.0f, 1e-4);
    app_->SetTimeScale(1);
    app_->Tick(0.5);
    EXPECT_NEAR(value, 10.0f, 1e-4);
}

TEST_F(ApplicationTest, TagsAndLayers) {
    GameObject& a = app_->CreateGameObject("a");
    GameObject& b = a.CreateChild("b");
    GameObject& c = app_->CreateGameObject("c");
    EXPECT_EQ(a.Tag(), "Untagged");
    b.SetTag("Plant");
    c.SetTag("Plant");
    EXPECT_TRUE(b.CompareTag("Plant"));
    EXPECT_EQ(app_->FindGameObjectsWithTag("Plant"), (std::vector<GameObject*>{&b, &c}));
    a.SetActive(false);
    // Only a was switched off, yet b drops out as well: the search goes by the state in the
    // hierarchy, not by the object's own flag.
    EXPECT_EQ(app_->FindGameObjectsWithTag("Plant"), (std::vector<GameObject*>{&c})) << "only active objects";

    b.SetLayer(31);
    EXPECT_EQ(b.Layer(), 31);
    // Layers run from 0 to 31, one for each bit of a camera's 32-bit culling mask. A rejected
    // value leaves the old layer in place.
    EXPECT_THROW(b.SetLayer(32), std::out_of_range);
    EXPECT_THROW(b.SetLayer(-1), std::out_of_range);
    EXPECT_EQ(b.Layer(), 31);
}

namespace {

// Runs up to its first co_await inside the call itself, so the first line is logged before the
// caller gets the Task. It keeps a reference to the application, which must outlive it.
Platform::Async::Task<void> WaitTwiceForTheEndOfFrame(Application& app) {
    journal.push_back("wait from frame " + std::to_string(app.Time().frameCount));
    co_await Platform::Async::WaitForEndOfFrame();
    journal.push_back("resumed in frame " + std::to_string(app.Time().frameCount));
    co_await Platform::Async::WaitForEndOfFrame();
    journal.push_back("resumed again in frame " + std::to_string(app.Time().frameCount));
}

// The token is taken by value so that it lives in the coroutine frame. A cancelled wait ends the
// coroutine at the co_await, so the line after it never runs.
Platform::Async::Task<void> WaitForEndOfFrameUntilCancelled(Platform::Async::CancellationToken token) {
    co_await Platform::Async::WaitForEndOfFrame(token);
    journal.push_back("not reached");
}

} // namespace

TEST_F(ApplicationTest, AnEndOfFrameWaitResumesWhenItsFrameIsFinished) {
    GameObject& o = app_->CreateGameObject("o");
    auto& a = o.AddComponent<Recorder>("a");
    auto hook = app_->AddEndOfFrameHook([] { journal.push_back("hook"); });
    // Filled from inside Update but declared out here, so the task outlives the callback and can
    // be checked after both frames.
    std::optional<Platform::Async::Task<void>> task;
    a.onUpdate = [&](Recorder& self) {
        task.emplace(WaitTwiceForTheEndOfFrame(*app_));
        self.onUpdate = nullptr;
    };
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "wait from frame 1",
                             "a.LateUpdate", "a.EndOfFrame", "hook", "resumed in frame 1"}))
        << "the same frame, after LateUpdate and the end-of-frame callbacks";
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate", "a.EndOfFrame", "hook", "resumed again in frame 2"}))
        << "a wait begun while the end-of-frame waits resume waits for the next frame";
    EXPECT_TRUE(task->IsCompleted());

    // Awaited between frames: at the end of the next one.
    auto between = WaitTwiceForTheEndOfFrame(*app_);
    EXPECT_EQ(Take(), Lines{"wait from frame 2"});
    EXPECT_EQ(app_->Scheduler().PendingWaitCount(), 1u);
    app_->Tick(0.1);
    EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate", "a.EndOfFrame", "hook", "resumed in frame 3"}));
    Platform::Async::CancellationTokenSource cancel;
    // The earlier task's second wait is still pending here, so the next frame must resume that one
    // while the cancelled wait adds no line.
    auto cancelled = WaitForEndOfFrameUntilCancelled(cancel.Token());
    cancel.Cancel();
    app_->Tick(0.1);
    EXPECT_EQ(Take(),
              (Lines{"a.Update", "a.LateUpdate", "a.EndOfFrame", "hook", "resumed again in frame 4"}));
    EXPECT_TRUE(cancelled.IsCanceled());
}
