#pragma once
// Component: behaviour attached to a GameObject.
//
// Lifecycle, in order:
//   InjectDependencies/Inject   services from the nearest DI context (when the class has the method)
//   Awake                       right after injection, once the object is first active in the hierarchy
//   OnEnable                    each time it becomes enabled and active in the hierarchy
//   Start                       once, at the start of the first frame after the creating call returned
//   Update / LateUpdate / EndOfFrame   every frame while enabled, only when asked for (SetFrameCalls)
//   OnDisable                   each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy                   once, when the deferred destroy is carried out at the end of the frame
// Callbacks of one phase run in ExecutionOrder (lower first), then in creation order.
// An exception escaping a callback is reported through the application and the frame goes on.

#include "platform/Async/Cancellation.h"
#include "platform/Engine/Ref.h"

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace Platform::DI {
class Container;
}

namespace Platform::Engine {

class Application;
class GameObject;
class Transform;

// The per-frame calls a component asks for (a bit set).
struct FrameCall {
    static constexpr unsigned None = 0, Update = 1, LateUpdate = 2, EndOfFrame = 4;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    Application& App() const;

    bool IsEnabled() const { return state_.enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Cancelled when this component is destroyed: pass it to waits that must not outlive it.
    Async::CancellationToken DestroyToken() const { return destroySource_.Token(); }

    // Removes this component at the end of the frame.
    void Destroy();
    bool IsDestroyPending() const { return state_.destroyPending; }

    // Lower runs first in every phase. Read once, when the component is added.
    virtual int ExecutionOrder() const { return 0; }

    template <typename T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void EndOfFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Which per-frame calls this component wants (FrameCall bits). May change at any time.
    void SetFrameCalls(unsigned calls);
    unsigned FrameCalls() const { return frameCalls_; }

private:
    friend class Application;
    friend class GameObject;
    using Injector = void (*)(Component&, DI::Container&);

    // Where a component is in its life; it only moves forward.
    enum class Stage : uint8_t {
        Created,  // added, not yet injected and awoken
        Awoken,   // injected, Awake has run
        Started,  // Start has run
        Destroyed // OnDestroy has run (or it went before waking); it no longer takes part
    };
    // The start list, beside the FrameCall lists, in State::lists.
    static constexpr unsigned StartList = 8;

    struct State {
        Stage stage = Stage::Created;
        bool enabled = true;              // its own flag (SetEnabled)
        bool enableCalled = false;        // OnEnable has run and OnDisable has not
        bool destroyPending = false;      // Destroy was asked for; carried out at the end of the frame
        unsigned lists = FrameCall::None; // the lists it is in now: FrameCall bits and StartList
    };

    bool IsAwake() const { return state_.stage == Stage::Awoken || state_.stage == Stage::Started; }
    bool IsDestroyed() const { return state_.stage == Stage::Destroyed; }

    GameObject* owner_ = nullptr;
    Injector injector_ = nullptr;
    const std::type_info* type_ = nullptr;
    uint64_t seq_ = 0;
    int order_ = 0;
    unsigned frameCalls_ = FrameCall::None;
    State state_;
    Async::CancellationTokenSource destroySource_;
};

} // namespace Platform::Engine
