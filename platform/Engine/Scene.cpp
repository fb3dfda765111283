#include "platform/Engine/Scene.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"

#include <utility>

namespace Platform::Engine {

GameObject& Scene::CreateGameObject(std::string name) {
    return app_->NewObject(*this, std::move(name), nullptr);
}

std::shared_ptr<DI::Container> Scene::Container() const {
    return context_ ? context_->Container() : nullptr;
}

} // namespace Platform::Engine
