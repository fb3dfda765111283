#include "game/DependencyInjection/HelperInstaller.h"

namespace Orvane::Tessary {

void HelperInstaller::InstallBindings(Platform::DI::Container& container) {
    // Seam: container.Bind<ServerSyncAndRestoreHelper>().AsSingle();
    (void)container;
}

} // namespace Orvane::Tessary
