/*
 * Binds the restore helper so that repeated resolves from one container share one instance.
 */
#include "game/DependencyInjection/HelperInstaller.h"

#include "game/SaveSystem/Classic/ServerSyncAndRestoreHelper.h"

namespace Orvane::Tessary {

void HelperInstaller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<ServerSyncAndRestoreHelper>().AsSingle();
}

} // namespace Orvane::Tessary
