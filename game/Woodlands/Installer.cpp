#include "game/Woodlands/Installer.h"

#include "game/Config/IContainer.h"
#include "game/Hub/GameManager.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "game/Woodlands/SaveDataV1.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Woodlands {

void Installer::InstallBindings(Platform::DI::Container& container) {
    container.Bind<SaveDataV1, ISaveData, SaveSystem::ISaveSystemData, SaveSystem::Storage::ISyncedData>()
        .To<SaveDataV1>();
}

} // namespace Orvane::Tessary::Woodlands
