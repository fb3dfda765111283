/*
 * Binds the factory through which the game manager obtains its sand jar model, so the manager
 * depends only on the ISandJarModel interface.
 */
#include "game/Kindness/KindnessInstaller.h"

#include "game/Hub/GameManager.h"
#include "game/Kindness/SandJarModel.h"
#include "platform/DI/Container.h"

void KindnessInstaller::InstallBindings(Platform::DI::Container& container) {
    using Factory = GameManager::SandJarModelFactory;
    // The factory keeps the container through shared_from_this, so the container must already be
    // owned by a shared_ptr when this runs.
    container.Bind<Factory>().FromInstance(
        std::make_shared<Factory>(container.shared_from_this(),
                                  [](Platform::DI::Container&, std::string categories, std::string details,
                                     std::string jar) -> std::shared_ptr<ISandJarModel> {
                                      return std::make_shared<SandJarModel>(categories, details, jar);
                                  }));
}
