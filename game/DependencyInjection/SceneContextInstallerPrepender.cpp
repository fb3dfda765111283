#include "game/DependencyInjection/SceneContextInstallerPrepender.h"

#include "platform/Core/Console.h"

namespace Orvane::Tessary::DependencyInjection {

void SceneContextInstallerPrepender::Awake() {
    auto* context = GetGameObject().GetComponentInParent<Platform::Engine::SceneContext>(true);
    if (!context) {
        Platform::Core::Console::Error("SceneContextInstallerPrepender on '" + GetGameObject().Name() +
                                       "' found no scene context among its parents");
        return;
    }
    if (InstallersToPrepend.empty())
        return;
    auto installers = InstallersToPrepend;
    installers.insert(installers.end(), context->Installers.begin(), context->Installers.end());
    context->Installers = std::move(installers);
}

} // namespace Orvane::Tessary::DependencyInjection
