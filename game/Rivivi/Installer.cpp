/*
 * Registers the letters' save object and its two managers with the container, which decides when
 * each is built.
 */
#include "game/Rivivi/Installer.h"

#include "game/Analytics/IService.h"
#include "game/DependencyInjection/IApplicationEventProvider.h"
#include "game/Network/Rivivi/IManager.h"
#include "game/Rivivi/Manager.h"
#include "game/Rivivi/ReceiveLetterManager.h"
#include "game/Rivivi/SaveDataV1.h"
#include "game/SaveSystem/Classic/ILoader.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Rivivi {

void Installer::InstallBindings(Platform::DI::Container& container) {
    // All five types are listed in one Bind so that they lead to the same object; with separate
    // bindings, a change made through ISaveData could miss the object the save system writes.
    container
        .Bind<SaveDataV1, ISaveData, SaveSystem::ISaveSystemData, SaveSystem::IMigratesFromClassicData,
              SaveSystem::Storage::ISyncedData>()
        .To<SaveDataV1>();
    container.Bind<Manager>().To<Manager>();
    container.Bind<ReceiveLetterManager>().To<ReceiveLetterManager>().NonLazy();
}

} // namespace Orvane::Tessary::Rivivi
