#pragma once
// GameObject: a named node of a scene with a Transform, components, tags and a layer.
//
// Active-self is the object's own flag; active-in-hierarchy also needs every parent active. Only
// objects active in the hierarchy run their components. Destroy is deferred to the end of the frame
// and takes the children with it.

#include "platform/DI/Container.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform::Engine {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }
    Application& App() const { return *app_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // 0 to 31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    // A new child object (active, at the parent's origin).
    GameObject& CreateChild(std::string name);
    GameObject* Parent() const;

    // --- components ---
    // Adds a component: it is injected from the nearest DI context and awoken at once (or, while a
    // scene or template is being built, once the build is complete). Injection failure throws
    // DI::ResolutionError and the component is not added.
    template <typename T, typename... A>
    T& AddComponent(A&&... args);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object, then its parents.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object, then its descendants depth first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Destroys (at the end of the frame) the first component of type T; false when there is none.
    template <typename T>
    bool RemoveComponent();
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    void Destroy();
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Application;
    friend class Transform;
    friend class Scene;
    GameObject(Application& app, Scene& scene, std::string name);

    Component& Attach(std::unique_ptr<Component> component, Component::Injector injector,
                      const std::type_info& type);
    template <typename T>
    static void InjectInto(Component& c, DI::Container& container) {
        container.Inject(static_cast<T&>(c));
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Application* app_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// --- templates ---

template <typename T, typename... A>
T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    Component::Injector injector = nullptr;
    if constexpr (DI::Container::NeedsInjection<T>())
        injector = &GameObject::InjectInto<T>;
    return static_cast<T&>(Attach(std::move(component), injector, typeid(T)));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const GameObject& o = t->GetGameObject();
        if (!includeInactive && !o.ActiveInHierarchy())
            continue;
        if (auto* c = o.GetComponent<T>())
            return c;
    }
    return nullptr;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_)
        return;
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
                if (firstOnly)
                    return;
            }
    for (Transform* child : transform_.Children()) {
        child->GetGameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
bool GameObject::RemoveComponent() {
    for (auto& c : components_)
        if (!c->IsDestroyed() && !c->IsDestroyPending())
            if (dynamic_cast<T*>(c.get())) {
                c->Destroy();
                return true;
            }
    return false;
}

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

} // namespace Platform::Engine
