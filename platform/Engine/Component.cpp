/*
 * Records a component's own settings and passes their effects to the application. SetEnabled and
 * SetFrameCalls also work before the component has an owner, when they only store the value.
 */
#include "platform/Engine/Component.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"

namespace Platform::Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
Application& Component::App() const {
    return owner_->App();
}

void Component::SetEnabled(bool enabled) {
    if (state_.enabled == enabled)
        return;
    state_.enabled = enabled;
    if (owner_)
        owner_->App().RefreshEnabled(*this);
}

bool Component::IsActiveAndEnabled() const {
    return state_.enabled && owner_ && owner_->ActiveInHierarchy() && !IsDestroyed();
}

void Component::Destroy() {
    if (state_.destroyPending || IsDestroyed())
        return;
    // Set before queueing, so a repeated Destroy returns early and the component is queued once.
    state_.destroyPending = true;
    owner_->App().QueueDestroy(*this);
}

void Component::SetFrameCalls(unsigned calls) {
    frameCalls_ = calls;
    if (owner_)
        owner_->App().RefreshRegistration(*this);
}

} // namespace Platform::Engine
