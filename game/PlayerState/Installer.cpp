#include "game/PlayerState/Installer.h"

#include "game/Analytics/IService.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/Config/IContainer.h"
#include "game/PlayerState/DefaultInventory.h"
#include "game/PlayerState/IProvider.h"
#include "game/PlayerState/PlayFabExperiments.h"
#include "game/Progression/DefaultProgression.h"
#include "game/SaveSystem/Constants.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Backend/IClient.h"

namespace Orvane::Tessary::PlayerState {

void Installer::InstallBindings(Platform::DI::Container& container) {
    namespace DI = Platform::DI;
    // The facade over the classic state's inventory and pots, once somebody asks for it.
    container.Bind<IInventory>().FromMethod<DefaultInventory>([](DI::Container& c) {
        auto state = c.Resolve<IProvider>();
        return std::make_shared<DefaultInventory>(state->PlayerInventory(), state->PlayerPots(),
                                                  c.Resolve<Item::IDatabase>());
    });
    // Seams, in this order, for the services of the later subsystems:
    // Made while the context starts, so the file is read and the device's own groups drawn at once.
    container.Bind<IExperiments, DI::ITickable>()
        .FromMethod<PlayFabExperiments>([](DI::Container& c) {
            return std::make_shared<PlayFabExperiments>(
                SaveSystem::Constants::PersistentDataPath(), c.Resolve<Network::AccountManager::IManager>(),
                c.Resolve<Platform::Backend::IClient>(), c.Resolve<Analytics::IService>(),
                c.Resolve<Telemetry::IBackend>());
        })
        .NonLazy();
    // Made when first asked for, once the game manager (the game state's keeper) exists.
    container.Bind<IProgression>().FromMethod<DefaultProgression>([](DI::Container& c) {
        auto gameManager = c.Resolve<IProvider>();
        return std::make_shared<DefaultProgression>(
            [gameManager]() -> GameStateNew& { return gameManager->GameState(); },
            c.Resolve<Config::IContainer>(), c.TryResolve<Analytics::IService>());
    });
    if (bindLetterController)
        bindLetterController(container, sender);
}

} // namespace Orvane::Tessary::PlayerState
