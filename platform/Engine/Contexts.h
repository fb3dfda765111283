#pragma once
// DI contexts as components.
//   ComponentInstaller   an installer that is a component of the context's object (or of its scene)
//   Context              builds a container in its Awake: plain installers, then component installers,
//                        in list order; then starts it (non-lazy bindings, tickables, Initialize)
//   ProjectContext       the project-wide context: no parent; built once per process start and again
//                        after its object is destroyed (a full restart)
//   SceneContext         one per scene; its parent is the project-wide container
//   ObjectContext        a per-instance sub-container (screen roots): its parent is the nearest
//                        context above it, and the components below it are injected from it
// Contexts run before every ordinary component (execution order -9999), and tick their container's
// tickables in Update. Destroying a context's object releases its container.

#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform::Engine {

class ComponentInstaller : public Component {
public:
    virtual void InstallBindings(DI::Container& container) = 0;
};

class Context : public Component {
public:
    static constexpr int Order = -9999;
    int ExecutionOrder() const override { return Order; }

    // The installers, run in this order when the context is built.
    std::vector<Ref<ComponentInstaller>> Installers;
    std::vector<std::shared_ptr<DI::Installer>> PlainInstallers;

    // Adds an installer component to this object and to the list.
    template <typename T, typename... A>
    T& AddInstaller(A&&... args) {
        T& installer = GetGameObject().AddComponent<T>(std::forward<A>(args)...);
        Installers.emplace_back(&installer);
        return installer;
    }

    // Null before the context is built and after it is destroyed.
    const std::shared_ptr<DI::Container>& Container() const { return container_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The parent container (null for none).
    virtual std::shared_ptr<DI::Container> ParentContainer() = 0;
    virtual void BeforeInstall(DI::Container&) {}
    virtual void AfterInstall(DI::Container&) {}
    virtual void Built() {}

private:
    std::shared_ptr<DI::Container> container_;
};

class ProjectContext final : public Context {
protected:
    std::shared_ptr<DI::Container> ParentContainer() override { return nullptr; }
};

class SceneContext final : public Context {
public:
    // Process-wide hooks a full restart clears: bindings installed before and after the scene's own
    // installers, and parent containers to use instead of the project-wide one (the first is used).
    static std::function<void(DI::Container&)> ExtraBindingsInstallMethod;
    static std::function<void(DI::Container&)> ExtraBindingsLateInstallMethod;
    static std::vector<std::shared_ptr<DI::Container>> ParentContainers;
    static void ClearStaticHooks();

protected:
    std::shared_ptr<DI::Container> ParentContainer() override;
    void BeforeInstall(DI::Container& c) override;
    void AfterInstall(DI::Container& c) override;
    void Built() override;
    void OnDestroy() override;
};

class ObjectContext final : public Context {
protected:
    std::shared_ptr<DI::Container> ParentContainer() override;
};

// A shared_ptr to a component that does not own it, for binding a component from instance. The
// component must outlive its use through the container (it does when it sits on the context's object).
template <typename T>
std::shared_ptr<T> NonOwning(T& component) {
    return std::shared_ptr<T>(&component, [](T*) {});
}

} // namespace Platform::Engine
