#include "game/PlayerState/Installer.h"

namespace Orvane::Tessary::PlayerState {

void Installer::InstallBindings(Platform::DI::Container& container) {
    // Seams, in this order, for the services of the later subsystems:
    //   container.Bind<IInventory>().To<DefaultInventory>();
    //   container.Bind<IExperiments, Platform::DI::ITickable>().To<PlayFabExperiments>().NonLazy();
    //   container.Bind<IProgression>().To<DefaultProgression>();
    //   container.Bind<LinearProgressionController>().AsSingle().WithArguments(sender);
    (void)container;
}

} // namespace Orvane::Tessary::PlayerState
