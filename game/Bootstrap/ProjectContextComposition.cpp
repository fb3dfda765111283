#include "game/Bootstrap/ProjectContextComposition.h"

#include "game/DependencyInjection/ApplicationEventProvider.h"
#include "game/DependencyInjection/HelperInstaller.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/PlayerState/Installer.h"
#include "game/Reset/Reset.h"
#include "game/Telemetry/Installer.h"
#include "game/Util/DefaultUtilityInstaller.h"

namespace Orvane::Tessary::Bootstrap {

namespace DI = Platform::DI;
namespace Engine = Platform::Engine;

void ComposeProjectContext(Engine::ProjectContext& context) {
    context.PlainInstallers.push_back(std::make_shared<Telemetry::Installer>());
    context.PlainInstallers.push_back(std::make_shared<Util::DefaultUtilityInstaller>());
    context.AddInstaller<DependencyInjection::SceneObjectFactory>();
    context.AddInstaller<ApplicationEventProvider>();
    context.AddInstaller<HelperInstaller>();
    context.AddInstaller<PlayerState::Installer>();
}

void RegisterScenes(Engine::Application& app) {
    app.Scenes().Register(Reset::BootstrapSceneName, [](Engine::Scene& scene) {
        // The start-up scene: its context, for the start-up runner's bindings as they land.
        scene.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
    });
}

void Configure(Engine::Application& app) {
    app.SetProjectContextBuilder(&ComposeProjectContext);
    RegisterScenes(app);
}

} // namespace Orvane::Tessary::Bootstrap
