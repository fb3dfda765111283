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

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Cancelled when this component is destroyed: pass it to waits that must not outlive it.
    Async::CancellationToken DestroyToken() const { return destroySource_.Token(); }

    // Removes this component at the end of the frame.
    void Destroy();
    bool IsDestroyPending() const { return destroyPending_; }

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

    GameObject* owner_ = nullptr;
    Injector injector_ = nullptr;
    const std::type_info* type_ = nullptr;
    uint64_t seq_ = 0;
    int order_ = 0;
    unsigned frameCalls_ = FrameCall::None;
    unsigned registered_ = FrameCall::None; // lists it is in now
    bool enabled_ = true;
    bool injected_ = false;
    bool awoken_ = false;
    bool enabledState_ = false; // OnEnable has run and OnDisable has not
    bool startQueued_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    Async::CancellationTokenSource destroySource_;
};

} // namespace Platform::Engine
