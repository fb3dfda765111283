#pragma once
// ActiveSceneService<T>: the T bound in the active scene's context (or the contexts above it), for the
// dialogue's plain command objects, which live for the whole run while scenes come and go. Throws
// std::runtime_error naming the command when the scene has none, which the runner reports with the
// script's line before it goes on.

#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Orvane::Tessary::Dialogue::Commands {

template <typename T>
T& ActiveSceneService(const char* command, const char* service) {
    auto* app = Platform::Engine::Application::TryCurrent();
    auto* scene = app ? app->Scenes().ActiveScene() : nullptr;
    std::shared_ptr<Platform::DI::Container> container = scene ? scene->Container() : nullptr;
    std::shared_ptr<T> found = container ? container->TryResolve<T>() : nullptr;
    if (!found)
        throw std::runtime_error(std::string("<<") + command + ">>: the scene has no " + service);
    return *found;
}

} // namespace Orvane::Tessary::Dialogue::Commands
