/*
 * Drives frames, owns the game objects and takes components from creation through injection,
 * Awake, OnEnable, Start and per-frame calls to destruction. Activate and RefreshEnabled move a
 * component forward, and Register and QueueStart put it in ordered maps that Tick walks. The bits
 * in `state_.lists` mirror membership of those maps, so both must change together. Two shared
 * switches alter what calls do: while `inFrame_` is set destruction is only queued, and while
 * `buildDepth_` is above zero waking is postponed until the outermost build ends. Exceptions from
 * component callbacks go to ReportException, while injection failures travel to the caller.
 */
#include "platform/Engine/Application.h"

#include "platform/Core/Console.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/PlayerPrefs.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace Platform::Engine {

namespace {
// Head of a chain linked through `previous_`: the constructor pushes and the destructor pops, so
// nested applications have to go in reverse order of creation.
Application* current = nullptr;
} // namespace

std::filesystem::path Application::DefaultDataPath() {
    // A variable that is set but empty counts as unset. With XDG_DATA_HOME="" and HOME=/home/u the
    // result is /home/u/.local/share/tessary.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tessary";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tessary";
    return std::filesystem::current_path() / "tessary-data";
}

std::filesystem::path Application::TemporaryCachePath() const {
    std::filesystem::path path;
    // Tests the option as it was given, not `dataPath_`, which is filled in even when the options
    // name no folder.
    if (!options_.dataPath.empty())
        path = options_.dataPath / "cache";
    else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        path = std::filesystem::path(xdg) / "tessary";
    else if (const char* home = std::getenv("HOME"); home && *home)
        path = std::filesystem::path(home) / ".cache" / "tessary";
    else
        path = std::filesystem::current_path() / "tessary-cache";
    // The error code form keeps a failed creation from throwing; the path is returned either way,
    // so callers must still handle a folder that does not exist.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

// Members initialise in declaration order: `options_` comes before `dataPath_` and `scheduler_`,
// which read it, and `scenes_` comes after the object and component lists.
Application::Application(ApplicationOptions options)
    : options_(std::move(options)),
      dataPath_(options_.dataPath.empty() ? DefaultDataPath() : options_.dataPath),
      scheduler_(options_.workerThreads), scenes_(*this) {
#ifdef TESSARY_DEVELOPMENT_BUILD
    releaseBuild_ = false;
#else
    releaseBuild_ = true;
#endif
#ifdef TESSARY_VERSION
    version_ = TESSARY_VERSION;
#endif
#ifdef TESSARY_BUILD_NUMBER
    buildNumber_ = TESSARY_BUILD_NUMBER;
#endif
    std::error_code ec;
    std::filesystem::create_directories(dataPath_, ec);
    // Done last, so Current() does not return this application until the constructor body has
    // finished its other work.
    previous_ = current;
    current = this;
}

Application::~Application() {
    // Scenes go first, while the maps and the scheduler still exist for OnDisable and OnDestroy to
    // use. The loop below ends because DestroyNow erases from `objects_` at once, which holds only
    // outside a frame.
    scenes_.UnloadAll();
    // Anything left (objects never placed in a scene list) goes now.
    while (!objects_.empty())
        DestroyNow(*objects_.begin()->second);
    if (current == this)
        current = previous_;
}

Application& Application::Current() {
    if (!current)
        throw std::logic_error("no Application is running");
    return *current;
}

Application* Application::TryCurrent() {
    return current;
}

void Application::SetTimeScale(float scale) {
    // Negative scales become 0, so scaled time can stop but not run backwards.
    time_.timeScale = std::max(0.0f, scale);
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused)
        return;
    // Stored before the event, so listeners read the new value and a listener setting the same
    // value again returns early instead of recursing.
    paused_ = paused;
    PauseChanged.Invoke(paused);
}

void Application::SetFocus(bool focused) {
    if (focused_ == focused)
        return;
    focused_ = focused;
    FocusChanged.Invoke(focused);
}

void Application::Quit() {
    if (quitRequested_)
        return;
    // Set before the event, so a Quit() call made by a Quitting listener does nothing.
    quitRequested_ = true;
    Quitting.Invoke();
}

PlayerPrefs& Application::Prefs() {
    // Made on the first call, so an application that does not ask for preferences creates no
    // PlayerPrefs object.
    if (!prefs_)
        prefs_ = std::make_unique<PlayerPrefs>(dataPath_ / PlayerPrefs::FileName);
    return *prefs_;
}

void Application::ReportException(std::exception_ptr e, const std::string& where) {
    // An installed reporter replaces the console message rather than adding to it.
    if (reporter_) {
        reporter_(e, where);
        return;
    }
    Core::Console::Error("Exception in " + where + ": " + Async::DescribeException(e));
}

template <typename F>
void Application::Call(Component& c, const char* what, F&& f) {
    // Keeps one component's exception from stopping the others. The location text is built only
    // after a throw, from the component and its owner, so both must still exist when the callback
    // returns.
    try {
        f();
    } catch (...) {
        std::string where = DI::DemangledName(*c.type_) + "." + what + " on '" + c.owner_->Name() + "'";
        ReportException(std::current_exception(), where);
    }
}

// --- frame ---

void Application::Tick(double deltaSeconds) {
    // A negative step counts as 0, so the clocks do not go back. For a step of 0.02 at scale 0.5,
    // `deltaTime` is 0.01 and `time` gains 0.01, while `unscaledTime` gains 0.02.
    if (deltaSeconds < 0)
        deltaSeconds = 0;
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(deltaSeconds);
    time_.deltaTime = static_cast<float>(deltaSeconds * time_.timeScale);
    time_.unscaledTime += deltaSeconds;
    time_.time += time_.deltaTime;
    time_.timeSinceLevelLoad = time_.time - levelLoadTime_;

    // From here DestroyNow only queues, which keeps the raw component pointers in the snapshots of
    // RunStarts and RunList valid while callbacks run.
    inFrame_ = true;
    RunStarts();
    try {
        dispatch_.Invoke();
    } catch (...) {
        ReportException(std::current_exception(), "input dispatch");
    }
    RunList(updates_, FrameCall::Update);
    try {
        scheduler_.Tick(time_.deltaTime, time_.unscaledDeltaTime);
    } catch (...) {
        ReportException(std::current_exception(), "posted work");
    }
    try {
        tweens_.Tick(time_.deltaTime, time_.unscaledDeltaTime);
    } catch (...) {
        ReportException(std::current_exception(), "tweens");
    }
    RunList(lateUpdates_, FrameCall::LateUpdate);
    RunList(endOfFrames_, FrameCall::EndOfFrame);
    endOfFrame_.Invoke();
    try {
        scheduler_.RunEndOfFrame();
    } catch (...) {
        ReportException(std::current_exception(), "end-of-frame waits");
    }
    // Must be cleared before RunDestroys: with it still set, DestroyNow would put each entry back
    // in the queue and the loop there would not end.
    inFrame_ = false;

    RunDestroys();
    // Runs after the destroys, so objects leaving this frame are gone before a queued scene change
    // is carried out.
    scenes_.ProcessQueued();
}

void Application::RunStarts() {
    // Copied because Start callbacks can change `starts_`. A component queued during this pass is
    // not in the copy and gets its Start next frame.
    std::vector<Component*> due;
    due.reserve(starts_.size());
    for (auto& [key, c] : starts_)
        due.push_back(c);
    for (Component* c : due) {
        if (!(c->state_.lists & Component::StartList))
            continue; // disabled or destroyed since
        // Taken off the queue before the call, so Start runs once even if the callback disables
        // and enables its own component.
        UnqueueStart(*c);
        if (c->state_.destroyPending || c->owner_->destroyPending_)
            continue;
        // Set before Start, so a component enabled again inside it goes through the registering
        // branch of RefreshEnabled instead of being queued for a second Start.
        c->state_.stage = Component::Stage::Started;
        Call(*c, "Start", [c] { c->Start(); });
        // Per-frame calls begin only after Start. RunList takes its Update snapshot later in the
        // same Tick, so the first Update still comes this frame.
        if (c->state_.enableCalled && !c->IsDestroyed())
            Register(*c, c->frameCalls_);
    }
}

void Application::RunList(List& list, unsigned which) {
    if (list.empty())
        return;
    // Callbacks may add to or erase from the map. Additions wait for the next pass, and components
    // removed meanwhile are caught by the bit test below.
    std::vector<Component*> snapshot;
    snapshot.reserve(list.size());
    for (auto& [key, c] : list)
        snapshot.push_back(c);
    for (Component* c : snapshot) {
        // Also skips components whose own object, or they themselves, were marked for destruction
        // earlier in this frame.
        if (!(c->state_.lists & which) || c->state_.destroyPending || c->owner_->destroyPending_)
            continue;
        switch (which) {
        case FrameCall::Update:
            Call(*c, "Update", [c] { c->Update(); });
            break;
        case FrameCall::LateUpdate:
            Call(*c, "LateUpdate", [c] { c->LateUpdate(); });
            break;
        default:
            Call(*c, "EndOfFrame", [c] { c->EndOfFrame(); });
            break;
        }
    }
}

void Application::RunDestroys() {
    // OnDisable and OnDestroy can queue more work, so this repeats until both queues are empty.
    // Each round works on moved-out lists, leaving the members free to grow, and an object queued
    // twice is met the second time as an empty Ref.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        auto objects = std::move(destroyObjects_);
        destroyComponents_.clear();
        destroyObjects_.clear();
        for (auto& c : components)
            if (c)
                DestroyNow(*c);
        for (auto& o : objects)
            if (o)
                DestroyNow(*o);
    }
}

// --- component state ---

void Application::Activate(Component& c) {
    if (c.IsDestroyed())
        return;
    GameObject& o = *c.owner_;
    if (!o.activeInHierarchy_)
        return;
    if (c.state_.stage == Component::Stage::Created) {
        // Nothing wakes in a tree on its way out (a template build that failed inside a frame).
        if (c.state_.destroyPending)
            return;
        // Checks all ancestors, because QueueDestroy marks only the object it is given and not the
        // children.
        for (const Transform* t = &o.transform_; t; t = t->parent_)
            if (t->owner_->destroyPending_)
                return;
        // Holds the component back until EndBuild, when the tree is complete and in place, so
        // injection can find the contexts above it.
        if (buildDepth_ > 0) {
            buildPending_.emplace_back(&c);
            return;
        }
        // Injection comes before Awake, so Awake can use what was injected. A throw here leaves
        // the stage at Created, so the component stays unawoken and a later Activate tries again.
        if (c.injector_) {
            DI::Container* container = NearestContainer(o);
            if (!container)
                throw DI::ResolutionError("No DI context to inject " + DI::DemangledName(*c.type_) + " on '" +
                                          o.Name() + "'");
            c.injector_(c, *container);
        }
        // Set before the call, so activating the component again from inside Awake does not run
        // Awake twice. Awake does not depend on the `enabled` flag; only the RefreshEnabled step
        // below looks at it.
        c.state_.stage = Component::Stage::Awoken;
        Call(c, "Awake", [&c] { c.Awake(); });
    }
    RefreshEnabled(c);
}

void Application::RefreshEnabled(Component& c) {
    auto& state = c.state_;
    // Compares what should be with what was last announced in `enableCalled`, so OnEnable and
    // OnDisable alternate and repeated calls without a change do nothing.
    bool should = c.IsAwake() && state.enabled && c.owner_->activeInHierarchy_;
    if (should && !state.enableCalled) {
        // Set before OnEnable, so a component that switches itself off inside the callback is seen
        // as enabled and gets its OnDisable. The check after the call then stops it from being
        // queued or registered.
        state.enableCalled = true;
        Call(c, "OnEnable", [&c] { c.OnEnable(); });
        if (!state.enableCalled || c.IsDestroyed())
            return;
        // The first enabling waits for Start; later ones skip it and go straight back to the
        // per-frame lists.
        if (state.stage != Component::Stage::Started)
            QueueStart(c);
        else
            Register(c, c.frameCalls_);
    } else if (!should && state.enableCalled) {
        Disable(c);
    } else if (!should && state.stage == Component::Stage::Created && state.enabled &&
               c.owner_->activeInHierarchy_) {
        // Reached by a component not yet awoken that is now enabled on an active object. Activate
        // either returns with the stage unchanged or moves it past Created, so the two methods do
        // not call each other endlessly.
        Activate(c);
    }
}

void Application::Disable(Component& c) {
    // Flag and lists are cleared before OnDisable, so the callback already finds the component out
    // of the frame and a nested refresh does not disable it twice.
    c.state_.enableCalled = false;
    UnqueueStart(c);
    Register(c, FrameCall::None);
    Call(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Application::QueueStart(Component& c) {
    if (c.state_.lists & Component::StartList)
        return;
    c.state_.lists |= Component::StartList;
    // Sorted by execution order, then creation: (-10, 7) starts before (0, 3), which starts before
    // (0, 5). The same key is needed to erase the entry, so `order_` must not change while the
    // component is listed.
    starts_.emplace(Key{c.order_, c.seq_}, &c);
}

void Application::UnqueueStart(Component& c) {
    if (!(c.state_.lists & Component::StartList))
        return;
    starts_.erase({c.order_, c.seq_});
    c.state_.lists &= ~Component::StartList;
}

void Application::RefreshRegistration(Component& c) {
    // Does nothing before Start, since RunStarts registers the component with its current
    // `frameCalls_` afterwards.
    if (c.state_.enableCalled && c.state_.stage == Component::Stage::Started)
        Register(c, c.frameCalls_);
}

void Application::Register(Component& c, unsigned calls) {
    Key key{c.order_, c.seq_};
    // Touches a map only where wanted and present differ. Going from Update to LateUpdate erases
    // one entry and adds one; asking for the same calls again changes nothing.
    auto apply = [&](List& list, unsigned bit) {
        bool want = calls & bit;
        bool have = c.state_.lists & bit;
        if (want && !have)
            list.emplace(key, &c);
        if (!want && have)
            list.erase(key);
    };
    apply(updates_, FrameCall::Update);
    apply(lateUpdates_, FrameCall::LateUpdate);
    apply(endOfFrames_, FrameCall::EndOfFrame);
    // The start bit is kept because QueueStart and UnqueueStart alone manage it.
    c.state_.lists = (c.state_.lists & Component::StartList) | calls;
}

void Application::SetHierarchyActive(GameObject& o, bool activeInHierarchy) {
    if (o.activeInHierarchy_ != activeInHierarchy) {
        o.activeInHierarchy_ = activeInHierarchy;
        // Indexed with the size read again each turn, because callbacks may add components and
        // invalidate iterators.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            try {
                if (activeInHierarchy)
                    Activate(c);
                else
                    RefreshEnabled(c);
            } catch (...) {
                // Reported here so that a failed injection does not leave the remaining components
                // and children in the old state.
                ReportException(std::current_exception(), "activating '" + o.Name() + "'");
            }
        }
    }
    auto children = o.transform_.Children();
    for (Transform* t : children) {
        GameObject& child = t->GetGameObject();
        // A child switched off itself stays inactive under an active parent, and its subtree is
        // then not visited.
        bool childActive = activeInHierarchy && child.activeSelf_;
        if (child.activeInHierarchy_ != childActive)
            SetHierarchyActive(child, childActive);
    }
}

// --- objects ---

GameObject& Application::NewObject(Scene& scene, std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name)));
    GameObject& o = *owned;
    // The map takes ownership. Moving the pointer does not move the object, so `o` stays valid.
    objects_.emplace(&o, std::move(owned));
    if (parent) {
        // The parent's scene wins over the `scene` argument, which keeps a tree within one scene.
        o.scene_ = &parent->GetGameObject().GetScene();
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        o.activeInHierarchy_ = parent->GetGameObject().ActiveInHierarchy();
    } else {
        scene.roots_.push_back(&o);
    }
    return o;
}

GameObject& Application::CreateGameObject(std::string name) {
    return NewObject(scenes_.EnsureActiveScene(), std::move(name), nullptr);
}

std::vector<GameObject*> Application::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    auto visit = [&](auto& self, GameObject& o) -> void {
        // Visits parents before children and goes on below objects that do not match, so a tagged
        // child of an untagged parent is found.
        if (o.activeInHierarchy_ && !o.destroyPending_ && o.tag_ == tag)
            out.push_back(&o);
        for (Transform* c : o.transform_.Children())
            self(self, c->GetGameObject());
    };
    for (Scene* s : scenes_.LoadedScenes())
        for (GameObject* root : s->RootObjects())
            visit(visit, *root);
    return out;
}

void Application::QueueDestroy(GameObject& o) {
    // Marked at once and freed later, so frame passes and tag searches skip the object for the
    // rest of the frame.
    o.destroyPending_ = true;
    destroyObjects_.emplace_back(&o);
}

void Application::QueueDestroy(Component& c) {
    c.state_.destroyPending = true;
    destroyComponents_.emplace_back(&c);
}

void Application::DestroyNow(Component& c) {
    if (inFrame_) {
        QueueDestroy(c);
        return;
    }
    if (c.IsDestroyed())
        return;
    if (c.state_.enableCalled)
        Disable(c);
    TearDown(c);
    auto& list = c.owner_->components_;
    // Looked up only after the callbacks, which may have changed the list. The pointer is moved
    // out before the erase, so the component's destructor runs when the list no longer holds it.
    auto it = std::find_if(list.begin(), list.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != list.end()) {
        auto owned = std::move(*it);
        list.erase(it);
    }
}

void Application::TearDown(Component& c) {
    if (c.IsDestroyed())
        return;
    // Read before the stage changes. A component that never awoke gets no OnDestroy, but its
    // destroy token is still cancelled.
    const bool awoken = c.IsAwake();
    c.state_.stage = Component::Stage::Destroyed;
    UnqueueStart(c);
    Register(c, FrameCall::None);
    if (awoken)
        Call(c, "OnDestroy", [&c] { c.OnDestroy(); });
    c.destroySource_.Cancel();
}

void Application::DestroyNow(GameObject& o) {
    if (inFrame_) {
        QueueDestroy(o);
        return;
    }
    Ref<GameObject> ref(&o);
    o.destroyPending_ = true;
    // Detach first, so the rest of the scene no longer sees it.
    Transform& t = o.transform_;
    if (t.parent_)
        std::erase(t.parent_->children_, &t);
    else
        std::erase(o.scene_->roots_, &o);
    t.parent_ = nullptr;

    // OnDisable for the whole tree, then OnDestroy, then free it.
    auto collect = [](auto& self, GameObject& g, std::vector<GameObject*>& out) -> void {
        out.push_back(&g);
        for (Transform* child : g.transform_.Children())
            self(self, child->GetGameObject(), out);
    };
    std::vector<GameObject*> tree;
    collect(collect, o, tree);
    // For A with child B the order is OnDisable on A and B, OnDestroy on A and B, then B freed
    // before A. No component in the tree is torn down until the enabled ones have had OnDisable.
    for (GameObject* g : tree) {
        g->destroyPending_ = true;
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (g->components_[i]->state_.enableCalled)
                Disable(*g->components_[i]);
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i)
            TearDown(*g->components_[i]);
    // Whatever was added under it while it was being destroyed goes too.
    tree.clear();
    collect(collect, o, tree);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        auto found = objects_.find(*it);
        if (found == objects_.end())
            continue;
        // Removed from the map before it is freed, so lookups made during destruction do not find
        // it.
        auto owned = std::move(found->second);
        objects_.erase(found);
        owned.reset();
    }
}

// --- builds ---

void Application::BeginBuild() {
    ++buildDepth_;
}

void Application::EndBuild() {
    if (buildDepth_ == 0)
        throw std::logic_error("EndBuild without BeginBuild");
    // Only the outermost build wakes anything: at depth 2 this drops to 1 and returns, leaving the
    // components pending.
    if (--buildDepth_ > 0)
        return;
    // Moved out first, because waking components can start a build of its own that fills
    // `buildPending_` again.
    auto pending = std::move(buildPending_);
    buildPending_.clear();
    std::vector<Component*> live;
    // Drops components that have died or awoken meanwhile, and keeps one entry for those queued
    // more than once.
    for (auto& r : pending)
        if (auto* c = r.Get(); c && c->state_.stage == Component::Stage::Created &&
                               std::find(live.begin(), live.end(), c) == live.end())
            live.push_back(c);
    std::stable_sort(live.begin(), live.end(), [](Component* a, Component* b) {
        return std::pair(a->order_, a->seq_) < std::pair(b->order_, b->seq_);
    });
    std::exception_ptr first;
    // Held as Refs since waking one component can destroy a later one, which then reads as empty.
    std::vector<Ref<Component>> refs(live.begin(), live.end());
    for (auto& r : refs) {
        Component* c = r.Get();
        if (!c || c->state_.stage != Component::Stage::Created)
            continue;
        try {
            Activate(*c);
        } catch (...) {
            // The rest still wake after a failure. Exceptions from Awake do not arrive here, as
            // Call has already reported them.
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

Application::BuildScope::BuildScope(Application& app) : app_(app) {
    app_.BeginBuild();
}

Application::BuildScope::~BuildScope() {
    if (finished_)
        return;
    // A destructor that runs during unwinding must not throw, so the failure is logged.
    try {
        app_.EndBuild();
    } catch (...) {
        Core::Console::Warning("A build that failed also dropped this failure: " +
                               Async::DescribeException(std::current_exception()));
    }
}

void Application::BuildScope::Finish() {
    // Set before EndBuild, so that when EndBuild throws, the destructor does not lower the build
    // depth a second time.
    finished_ = true;
    app_.EndBuild();
}

GameObject& Application::Instantiate(const Template& t, Transform* parent, bool instantiateInWorldSpace,
                                     DI::Container* fallback) {
    if (!t.IsValid())
        throw std::invalid_argument("Instantiate of an empty template");
    Scene& scene = parent ? parent->GetGameObject().GetScene() : scenes_.EnsureActiveScene();
    // The fallback holds until the build has ended (its components are injected then).
    struct RestoreFallback {
        DI::Container*& slot;
        DI::Container* previous;
        ~RestoreFallback() { slot = previous; }
    } restore{fallback_, fallback_};
    if (fallback)
        fallback_ = fallback;
    // Declared after `restore` and so destroyed before it: on an exception the build ends while
    // the fallback container is still in place.
    BuildScope build(*this);
    GameObject& root = NewObject(scene, t.Name(), nullptr);
    Ref<GameObject> ref(&root);
    try {
        t.Build(root);
        if (parent)
            root.transform_.SetParent(parent, instantiateInWorldSpace);
    } catch (...) {
        // Inside a frame this only marks the copy and queues it. The mark is what stops Activate
        // from waking its components when the build scope ends.
        if (ref)
            DestroyNow(root);
        throw;
    }
    build.Finish();
    // Awake or OnEnable may have destroyed the copy during Finish, and a reference to it could not
    // be returned.
    if (!ref)
        throw std::runtime_error("The copy of template '" + t.Name() + "' was destroyed while it was built");
    return root;
}

GameObject& Application::Instantiate(const Template& t, Core::Vector3 position, Core::Quaternion rotation,
                                     Transform* parent, DI::Container* fallback) {
    // Place it before its components wake, so Awake sees the final position.
    Template placed(t.Name(), [t, position, rotation, parent](GameObject& root) {
        t.Build(root);
        // Parented before the pose is set, so attaching cannot alter it. The call below therefore
        // passes no parent.
        if (parent)
            root.GetTransform().SetParent(parent, false);
        root.GetTransform().SetPosition(position);
        root.GetTransform().SetRotation(rotation);
    });
    return Instantiate(placed, nullptr, false, fallback);
}

// --- DI ---

void Application::SetProjectContextBuilder(std::function<void(ProjectContext&)> builder) {
    // Takes effect at the next EnsureProjectContext; a context object that already exists is not
    // rebuilt.
    projectBuilder_ = std::move(builder);
}

void Application::EnsureProjectContext() {
    if (!projectBuilder_ || projectObject_)
        return;
    GameObject& o = NewObject(scenes_.PersistentScene(), "ProjectContext", nullptr);
    // Stored before the builder runs, so a nested EnsureProjectContext returns instead of making a
    // second one. Once the object is destroyed the Ref reads empty and a later call builds it
    // again.
    projectObject_ = Ref<GameObject>(&o);
    BuildScope build(*this);
    auto& context = o.AddComponent<ProjectContext>();
    projectBuilder_(context);
    build.Finish();
}

GameObject* Application::ProjectContextObject() const {
    return projectObject_.Get();
}

std::shared_ptr<DI::Container> Application::ProjectContainer() const {
    auto* o = projectObject_.Get();
    // A project context queued for destruction already counts as absent.
    if (!o || o->destroyPending_)
        return nullptr;
    auto* context = o->GetComponent<ProjectContext>();
    return context ? context->Container() : nullptr;
}

DI::Container* Application::NearestContainer(const GameObject& object, bool includeSelf) const {
    const Transform* start = includeSelf ? &object.GetTransform() : object.GetTransform().Parent();
    // The closest context wins; one without a container yet is passed over and the walk continues
    // upwards. After that come the scene, the project and the fallback, so null means all four had
    // nothing. The raw pointer does not keep the container alive.
    for (const Transform* t = start; t; t = t->Parent())
        for (auto& c : t->GetGameObject().components_)
            if (auto* ctx = dynamic_cast<const Context*>(c.get());
                ctx && !c->IsDestroyed() && ctx->Container())
                return ctx->Container().get();
    if (auto container = object.GetScene().Container())
        return container.get();
    if (auto project = ProjectContainer())
        return project.get();
    return fallback_;
}

} // namespace Platform::Engine
