#include "game/Telemetry/Installer.h"

#include "game/Telemetry/SentryBackend.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Telemetry {

void Installer::InstallBindings(Platform::DI::Container& container) {
    container.Bind<IBackend, Platform::DI::IInitializable, SentryBackend>().To<SentryBackend>();
}

} // namespace Orvane::Tessary::Telemetry
