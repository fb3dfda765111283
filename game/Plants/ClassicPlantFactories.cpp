#include "game/Plants/ClassicPlantFactories.h"

#include "game/Analytics/IService.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/IPlantPotTransfer.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/PlantCardConditionTracker.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "platform/DI/Container.h"

namespace DI = Platform::DI;
using namespace Orvane::Tessary;

void ClassicPlantFactoriesInstaller::InstallBindings(DI::Container& container) {
    using PlantUnlockControllerFactory = GameManager::PlantUnlockControllerFactory;
    using PlantCollectionFactory = GameManager::PlantCollectionFactory;
    std::weak_ptr<DI::Container> weak = container.shared_from_this();
    // The card unlocks: a condition tracker loaded from its file, then the controller over the
    // repository (the species stand-in repository has no stages, so it gets none).
    container.Bind<PlantUnlockControllerFactory>().FromInstance(
        std::make_shared<PlantUnlockControllerFactory>(
            weak,
            [](DI::Container& c, std::shared_ptr<IPlantCardRepository> repository)
                -> std::shared_ptr<IPlantCardUnlockController> {
                auto cards = std::dynamic_pointer_cast<PlantCardRepository>(repository);
                if (!cards)
                    return nullptr;
                auto tracker = std::make_shared<PlantCardConditionTracker>();
                tracker->Load();
                return std::make_shared<PlantCardUnlockController>(
                    cards, tracker, *c.Resolve<IPlantCardHost>(), c.TryResolve<Analytics::IService>());
            }));
    container.Bind<PlantCollectionFactory>().FromInstance(std::make_shared<PlantCollectionFactory>(
        weak, [](DI::Container& c) -> std::shared_ptr<ILSystemPlantCollection> {
            return std::make_shared<LSystemPlantCollection>(c.TryResolve<IPlantPotTransfer>());
        }));
}
