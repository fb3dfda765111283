/*
 * Turns the state an Animator is playing into camera priorities. Every frame Refresh compares the
 * current state with followed_ and does nothing until it differs; then it looks the state up in
 * instructions_ and MakeLive raises the matching camera.
 */
#include "platform/Engine/StateDrivenCamera.h"

#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/VirtualCamera.h"
#include "platform/Media/Animator.h"

namespace Platform::Engine {

void StateDrivenCamera::Awake() {
    SetFrameCalls(FrameCall::Update);
}

void StateDrivenCamera::AddInstruction(const std::string& state, VirtualCamera& camera) {
    for (auto& [name, target] : instructions_)
        if (name == state) {
            // Replacing in place keeps one entry per state name, which the first-match search in
            // CameraForState relies on.
            target = &camera;
            return;
        }
    instructions_.emplace_back(state, Ref<VirtualCamera>(&camera));
}

VirtualCamera* StateDrivenCamera::CameraForState(const std::string& state) const {
    for (const auto& [name, target] : instructions_)
        if (name == state)
            return target.Get();
    return nullptr;
}

Media::Animator* StateDrivenCamera::Target() const {
    if (Media::Animator* animator = animatedTarget.Get())
        return animator;
    return GetComponent<Media::Animator>();
}

void StateDrivenCamera::Update() {
    Refresh();
}

void StateDrivenCamera::Refresh() {
    Media::Animator* animator = Target();
    if (!animator || animator->CurrentState() == followed_)
        return;
    // Recorded before the lookup, so a state without a camera is handled once and not again each
    // frame while it lasts.
    followed_ = animator->CurrentState();
    if (VirtualCamera* camera = CameraForState(followed_)) {
        MakeLive(*camera);
        return;
    }
    // The second member of insert's result is true only when the name was not in the set yet.
    if (unknownLogged_.insert(followed_).second)
        Core::Console::Warning("Camera group " + GetGameObject().Name() + " has no camera for the state \"" +
                               followed_ + "\"; the view stays");
}

void StateDrivenCamera::MakeLive(VirtualCamera& camera) {
    // Lowers the rest of the group so that only `camera` holds LivePriority; cameras outside the
    // group are untouched.
    for (const auto& [name, target] : instructions_)
        if (VirtualCamera* other = target.Get(); other && other != &camera)
            other->SetPriority(RestPriority);
    camera.SetPriority(LivePriority);
    live_ = &camera;
}

} // namespace Platform::Engine
