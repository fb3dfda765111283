#include "game/DependencyInjection/SceneObjectFactory.h"

namespace Orvane::Tessary::DependencyInjection {

void SceneObjectFactory::InstallBindings(Platform::DI::Container& container) {
    container.Bind<SceneObjectFactory>().FromInstance(Platform::Engine::NonOwning(*this));
}

void SceneObjectFactory::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    container_ = container;
}

Platform::DI::Container* SceneObjectFactory::Fallback() const {
    return container_.lock().get();
}

SceneObjectFactory::GameObject& SceneObjectFactory::Instantiate(const Template& original, Transform& parent) {
    return App().Instantiate(original, &parent, false, Fallback());
}

SceneObjectFactory::GameObject& SceneObjectFactory::Instantiate(const Template& original) {
    return App().Instantiate(original, nullptr, false, Fallback());
}

SceneObjectFactory::GameObject& SceneObjectFactory::Instantiate(const Template& original, Transform& parent,
                                                                bool instantiateInWorldSpace) {
    return App().Instantiate(original, &parent, instantiateInWorldSpace, Fallback());
}

SceneObjectFactory::GameObject& SceneObjectFactory::Instantiate(const Template& original,
                                                                Platform::Core::Vector3 position,
                                                                Platform::Core::Quaternion rotation,
                                                                Transform& parent) {
    return App().Instantiate(original, position, rotation, &parent, Fallback());
}

} // namespace Orvane::Tessary::DependencyInjection
