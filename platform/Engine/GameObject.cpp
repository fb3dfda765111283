#include "platform/Engine/GameObject.h"

#include "platform/Engine/Application.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Platform::Engine {

GameObject::GameObject(Application& app, Scene& scene, std::string name)
    : app_(&app), scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go before the transform they may point at.
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    bool parentActive = !transform_.Parent() || transform_.Parent()->GetGameObject().ActiveInHierarchy();
    app_->SetHierarchyActive(*this, parentActive && active);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("Layer must be 0 to 31, got " + std::to_string(layer));
    layer_ = layer;
}

GameObject& GameObject::CreateChild(std::string name) {
    return app_->NewObject(*scene_, std::move(name), &transform_);
}

GameObject* GameObject::Parent() const {
    return transform_.Parent() ? &transform_.Parent()->GetGameObject() : nullptr;
}

Component& GameObject::Attach(std::unique_ptr<Component> component, Component::Injector injector,
                              const std::type_info& type) {
    Component* c = component.get();
    c->owner_ = this;
    c->injector_ = injector;
    c->type_ = &type;
    c->seq_ = app_->NextSequence();
    c->order_ = c->ExecutionOrder();
    components_.push_back(std::move(component));
    try {
        app_->Activate(*c);
    } catch (...) {
        // Injection failed: the component never ran, so it goes without callbacks.
        std::erase_if(components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        throw;
    }
    return *c;
}

void GameObject::Destroy() {
    if (destroyPending_)
        return;
    destroyPending_ = true;
    app_->QueueDestroy(*this);
}

} // namespace Platform::Engine
