#include "game/Analytics/AnalyticsInstaller.h"

#include "game/Analytics/DefaultService.h"
#include "game/Analytics/Recorders/AppsFlyer.h"

namespace Orvane::Tessary::Analytics {

using Platform::DI::Container;

void AnalyticsInstaller::InstallBindings(Container& container) {
    auto sessions = sessionCount_;
    container.Bind<Recorders::Amplitude, IBackendRecorder>()
        .FromMethod<Recorders::Amplitude>([sessions](Container& c) {
            return std::make_shared<Recorders::Amplitude>(c.Resolve<Telemetry::IBackend>(), sessions);
        })
        .AsSingle();
    container.Bind<Recorders::AppsFlyer, IBackendRecorder>()
        .FromMethod<Recorders::AppsFlyer>([](Container& c) {
            return std::make_shared<Recorders::AppsFlyer>(c.Resolve<Telemetry::IBackend>());
        })
        .AsSingle();
    container.Bind<DefaultService, IService>()
        .FromMethod<DefaultService>(
            [](Container& c) { return std::make_shared<DefaultService>(c.ResolveAll<IBackendRecorder>()); })
        .AsSingle();
}

} // namespace Orvane::Tessary::Analytics
