#include "game/Bootstrap/ProjectContextComposition.h"

#include "game/Bootstrap/EngineFrameClock.h"
#include "game/DependencyInjection/ApplicationEventProvider.h"
#include "game/DependencyInjection/HelperInstaller.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/PlayerState/Installer.h"
#include "game/Reset/Reset.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/Util/DefaultTimeSource.h"

namespace Orvane::Tessary::Bootstrap {

namespace DI = Platform::DI;
namespace Engine = Platform::Engine;

void CoreServicesInstaller::InstallBindings(DI::Container& container) {
    // The recording stand-in of the crash client, until the crash-telemetry installer takes this over.
    container.Bind<Telemetry::IBackend, Telemetry::RecordingBackend>().To<Telemetry::RecordingBackend>();
    Engine::Application* app = &App();
    container.Bind<Util::IFrameClock>().FromMethod<EngineFrameClock>(
        [app](DI::Container&) { return std::make_shared<EngineFrameClock>(*app); });
    container.Bind<Util::ITimeSource>().FromMethod<Util::DefaultTimeSource>([](DI::Container& c) {
        return std::make_shared<Util::DefaultTimeSource>(c.Resolve<Util::IFrameClock>());
    });
}

void ComposeProjectContext(Engine::ProjectContext& context) {
    context.AddInstaller<CoreServicesInstaller>();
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
