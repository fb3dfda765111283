#pragma once
// SceneObjectFactory: creates scene objects from templates, and adds components, with injection.
// An installer component of the project-wide context: it binds itself as an instance and receives
// its container through InjectDependencies.
//
// Every component of a copy is injected before it first runs: from the nearest context of the place
// the copy lands (an object context above it, its scene's context, the project-wide context), which
// reaches this factory's container through the parent chain; this factory's own container serves when
// no context is found. All run-time creation of screens, popups and list items goes through here.

#include "platform/Core/Quaternion.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <stdexcept>

namespace Orvane::Tessary::DependencyInjection {

class SceneObjectFactory final : public Platform::Engine::ComponentInstaller {
public:
    using GameObject = Platform::Engine::GameObject;
    using Template = Platform::Engine::Template;
    using Transform = Platform::Engine::Transform;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);

    // A copy of the template under the parent (keeping its local values: it takes the parent's space).
    GameObject& Instantiate(const Template& original, Transform& parent);
    // A copy without a parent.
    GameObject& Instantiate(const Template& original);
    // With the flag set, the copy keeps the template's own world position and rotation.
    GameObject& Instantiate(const Template& original, Transform& parent, bool instantiateInWorldSpace);
    // A copy at that world position and rotation under the parent.
    GameObject& Instantiate(const Template& original, Platform::Core::Vector3 position,
                            Platform::Core::Quaternion rotation, Transform& parent);

    // The component T of a new copy. Throws std::logic_error when the template's root has none.
    template <typename T>
    T& Instantiate(const Template& original) {
        return RootComponent<T>(Instantiate(original), original);
    }
    template <typename T>
    T& Instantiate(const Template& original, Transform& parent) {
        return RootComponent<T>(Instantiate(original, parent), original);
    }

    // A new component of type T on an existing object, injected before its Awake.
    template <typename T, typename... A>
    T& AddComponent(GameObject& target, A&&... args) {
        return target.AddComponent<T>(std::forward<A>(args)...);
    }

private:
    Platform::DI::Container* Fallback() const;
    template <typename T>
    static T& RootComponent(GameObject& copy, const Template& original) {
        if (auto* c = copy.GetComponent<T>())
            return *c;
        throw std::logic_error("Template '" + original.Name() + "' has no " + Platform::DI::TypeName<T>() +
                               " on its root");
    }

    std::weak_ptr<Platform::DI::Container> container_;
};

} // namespace Orvane::Tessary::DependencyInjection
