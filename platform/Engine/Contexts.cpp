#include "platform/Engine/Contexts.h"

namespace Platform::Engine {

std::function<void(DI::Container&)> SceneContext::ExtraBindingsInstallMethod;
std::function<void(DI::Container&)> SceneContext::ExtraBindingsLateInstallMethod;
std::vector<std::shared_ptr<DI::Container>> SceneContext::ParentContainers;

void SceneContext::ClearStaticHooks() {
    ExtraBindingsInstallMethod = nullptr;
    ExtraBindingsLateInstallMethod = nullptr;
    ParentContainers.clear();
}

void Context::Awake() {
    container_ = DI::Container::Create(ParentContainer());
    Built();
    BeforeInstall(*container_);
    for (auto& installer : PlainInstallers)
        if (installer)
            installer->InstallBindings(*container_);
    auto installers = Installers; // an installer may add more; they run next time
    for (auto& installer : installers)
        if (installer)
            installer->InstallBindings(*container_);
    AfterInstall(*container_);
    container_->Start();
    SetFrameCalls(container_->TickableCount() > 0 ? FrameCall::Update : FrameCall::None);
}

void Context::Update() {
    if (container_)
        container_->Tick();
}

void Context::OnDestroy() {
    container_.reset();
}

std::shared_ptr<DI::Container> SceneContext::ParentContainer() {
    if (!ParentContainers.empty())
        return ParentContainers.front();
    return App().ProjectContainer();
}

void SceneContext::BeforeInstall(DI::Container& c) {
    if (ExtraBindingsInstallMethod)
        ExtraBindingsInstallMethod(c);
}

void SceneContext::AfterInstall(DI::Container& c) {
    if (ExtraBindingsLateInstallMethod)
        ExtraBindingsLateInstallMethod(c);
}

void SceneContext::Built() {
    // Registered before the installers run, so services made while it starts can already place
    // injected objects in the scene.
    GetGameObject().GetScene().context_ = this;
}

void SceneContext::OnDestroy() {
    Scene& scene = GetGameObject().GetScene();
    if (scene.context_ == this)
        scene.context_ = nullptr;
    Context::OnDestroy();
}

std::shared_ptr<DI::Container> ObjectContext::ParentContainer() {
    DI::Container* parent = App().NearestContainer(GetGameObject(), false);
    return parent ? parent->shared_from_this() : nullptr;
}

} // namespace Platform::Engine
