#include "game/Analytics/AnalyticsInstaller.h"

#include "game/Analytics/DefaultService.h"
#include "game/Analytics/Recorders/AppsFlyer.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Analytics {

using Platform::DI::Container;

void AnalyticsInstaller::InstallBindings(Container& container) {
    auto sessions = sessionCount_;
    container.Bind<Recorders::Amplitude, IBackendRecorder>()
        .FromMethod<Recorders::Amplitude>([sessions](Container& c) {
            return std::make_shared<Recorders::Amplitude>(c.Resolve<Telemetry::IBackend>(), sessions);
        })
        .AsSingle();
    container.Bind<Recorders::AppsFlyer, IBackendRecorder>().To<Recorders::AppsFlyer>().AsSingle();
    container.Bind<DefaultService, IService>().To<DefaultService>().AsSingle();
}

} // namespace Orvane::Tessary::Analytics
