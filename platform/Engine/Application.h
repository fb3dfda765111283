#pragma once
// Application: the frame driver and owner of everything in the running game.
//
// One frame, Tick(deltaSeconds):
//   1. the clocks advance (the scaled delta is deltaSeconds x TimeScale, so 0 at scale 0)
//   2. Start of components created before this frame (execution order)
//   2b. dispatch hooks: the interface toolkit lays out changed screens and delivers this frame's input
//   3. Update (DI tickables run here, through their context)
//   4. the Async scheduler: posted work, then NextFrame, Delay and WaitUntil resumptions, so a
//      coroutine's `co_await NextFrame()` continues after this frame's Updates and before LateUpdate;
//      then the tweens advance (LateUpdate sees this frame's tweened values)
//   5. LateUpdate
//   6. EndOfFrame of components, the end-of-frame hooks, then Async::WaitForEndOfFrame resumptions
//   7. deferred destroys (OnDisable, OnDestroy, destroy tokens cancelled)
//   8. queued scene loads and unloads
// Only components that asked for a per-frame call are visited, so a frame costs what it does.
//
// The headless core: no window system here; a front end calls Tick and the focus and pause setters.

#include "platform/Async/Scheduler.h"
#include "platform/Core/Event.h"
#include "platform/Core/Quaternion.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Template.h"
#include "platform/Tween/Runner.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::Engine {

class PlayerPrefs;
class ProjectContext;
namespace UI {
class Canvas;
}

// Frame time. Scaled values stop at time scale 0; unscaled ones do not.
struct Time {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double timeSinceLevelLoad = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
};

// Where the game runs. The desktop program is Desktop; phones report theirs.
enum class RuntimePlatform { Desktop, IOS, Android };

struct ApplicationOptions {
    // The data folder; empty: $XDG_DATA_HOME/tessary, else ~/.local/share/tessary.
    std::filesystem::path dataPath;
    // Worker threads of the scheduler's pool (0: chosen from the machine).
    unsigned workerThreads = 0;
};

class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application (the one made last); throws std::logic_error when there is none.
    static Application& Current();
    static Application* TryCurrent();

    // --- frame ---
    void Tick(double deltaSeconds);
    const Engine::Time& Time() const { return time_; }
    void SetTimeScale(float scale);
    Async::Scheduler& Scheduler() { return scheduler_; }
    Tween::Runner& Tweens() { return tweens_; }

    // --- application events ---
    bool IsPaused() const { return paused_; }
    void SetPaused(bool paused); // raises PauseChanged on a change
    bool HasFocus() const { return focused_; }
    void SetFocus(bool focused); // raises FocusChanged on a change
    // Raises Quitting once; the driver stops after the current frame.
    void Quit();
    bool IsQuitRequested() const { return quitRequested_; }
    Event<bool> PauseChanged;
    Event<bool> FocusChanged;
    Event<> Quitting;

    const std::filesystem::path& PersistentDataPath() const { return dataPath_; }
    // The data folder the options and the environment give (what the constructor uses).
    static std::filesystem::path DefaultDataPath();
    // The app's temporary cache folder (the platform may clear it): "cache" in the data folder when
    // the options name one, else $XDG_CACHE_HOME/tessary, else ~/.cache/tessary. Made on first use.
    std::filesystem::path TemporaryCachePath() const;
    PlayerPrefs& Prefs();

    // --- build and platform ---
    // A build given to players (no development tools compiled in). Settable for tests.
    bool IsReleaseBuild() const { return releaseBuild_; }
    void SetReleaseBuild(bool release) { releaseBuild_ = release; }
    RuntimePlatform Platform() const { return platform_; }
    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }
    // The app's version string (the CMake project version) and the platform's build number of it
    // (the CMake cache variable TESSARY_BUILD_NUMBER; -1 when it was not given). Settable for tests.
    const std::string& Version() const { return version_; }
    void SetVersion(std::string version) { version_ = std::move(version); }
    int BuildNumber() const { return buildNumber_; }
    void SetBuildNumber(int number) { buildNumber_ = number; }

    // --- objects ---
    // A new root object in the active scene.
    GameObject& CreateGameObject(std::string name);
    SceneManager& Scenes() { return scenes_; }
    TemplateRegistry& Templates() { return templates_; }
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Copies of a template, injected from the nearest DI context of where they land (or from
    // `fallback` when there is none). See Template.h for the template's own position.
    GameObject& Instantiate(const Template& t, Transform* parent = nullptr,
                            bool instantiateInWorldSpace = false, DI::Container* fallback = nullptr);
    GameObject& Instantiate(const Template& t, Core::Vector3 position, Core::Quaternion rotation,
                            Transform* parent = nullptr, DI::Container* fallback = nullptr);

    // --- DI contexts ---
    // How the project-wide context object is made: the builder adds installer components to it.
    void SetProjectContextBuilder(std::function<void(ProjectContext&)> builder);
    // Builds the project-wide context now when it does not exist.
    void EnsureProjectContext();
    GameObject* ProjectContextObject() const;
    std::shared_ptr<DI::Container> ProjectContainer() const;
    // The container a component of `object` is injected from (null when none).
    DI::Container* NearestContainer(const GameObject& object, bool includeSelf = true) const;

    // Where exceptions escaping component callbacks go. The default writes a console error.
    using ExceptionReporter = std::function<void(std::exception_ptr, const std::string& where)>;
    void SetExceptionReporter(ExceptionReporter reporter) { reporter_ = std::move(reporter); }
    void ReportException(std::exception_ptr e, const std::string& where);

    // Called each frame between Start and Update (step 2b) until the subscription goes.
    [[nodiscard]] Subscription AddDispatchHook(std::function<void()> hook) {
        return dispatch_.Add(std::move(hook));
    }

    // Called at the end of each frame (step 6) until the subscription goes.
    [[nodiscard]] Subscription AddEndOfFrameHook(std::function<void()> hook) {
        return endOfFrame_.Add(std::move(hook));
    }

private:
    // The engine's own classes drive objects and components through the methods below; game code
    // goes through GameObject, Component and the scene manager.
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class UI::Canvas; // orders canvases made in one frame by creation

    GameObject& NewObject(Scene& scene, std::string name, Transform* parent);
    void Activate(Component& c);       // inject + Awake + OnEnable as the state allows
    void RefreshEnabled(Component& c); // OnEnable / OnDisable after a change of flags
    void RefreshRegistration(Component& c);
    void QueueDestroy(GameObject& o);
    void QueueDestroy(Component& c);
    void DestroyNow(GameObject& o);
    void DestroyNow(Component& c);
    bool IsBuilding() const { return buildDepth_ > 0; }
    uint64_t NextSequence() { return ++sequence_; }
    void SetHierarchyActive(GameObject& o, bool activeInHierarchy);
    void MarkLevelLoaded() { levelLoadTime_ = time_.time; }

    // While building a scene or a template, components wait and are awoken together when the
    // outermost build ends. Finish() ends the build and rethrows the first injection failure; a
    // scope left without Finish() (an exception on its way out) ends the build too and logs any
    // failure it drops.
    class BuildScope {
    public:
        explicit BuildScope(Application& app);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
        void Finish();

    private:
        Application& app_;
        bool finished_ = false;
    };

    using Key = std::pair<int, uint64_t>; // execution order, creation sequence
    using List = std::map<Key, Component*>;

    template <typename F>
    void Call(Component& c, const char* what, F&& f);
    void RunList(List& list, unsigned which);
    void RunStarts();
    void RunDestroys();
    void Disable(Component& c);
    void Register(Component& c, unsigned calls);
    void QueueStart(Component& c);
    void UnqueueStart(Component& c);
    // Marks the component destroyed, takes it out of every list and runs OnDestroy when it was
    // awoken; its object still owns it.
    void TearDown(Component& c);
    void BeginBuild();
    void EndBuild(); // rethrows the first injection failure of the build

    ApplicationOptions options_;
    std::filesystem::path dataPath_;
    Async::Scheduler scheduler_;
    Tween::Runner tweens_;
    Engine::Time time_;
    double levelLoadTime_ = 0;
    bool releaseBuild_; // set from the build kind in the constructor
    RuntimePlatform platform_ = RuntimePlatform::Desktop;
    std::string version_;
    int buildNumber_ = -1;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    List starts_;
    List updates_;
    List lateUpdates_;
    List endOfFrames_;
    Event<> endOfFrame_;
    Event<> dispatch_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> buildPending_;
    uint64_t sequence_ = 0;

    SceneManager scenes_;
    TemplateRegistry templates_;
    std::function<void(ProjectContext&)> projectBuilder_;
    DI::Container* fallback_ = nullptr;
    bool inFrame_ = false;
    Ref<GameObject> projectObject_;
    std::unique_ptr<PlayerPrefs> prefs_;
    ExceptionReporter reporter_;
    Application* previous_ = nullptr;
};

} // namespace Platform::Engine
