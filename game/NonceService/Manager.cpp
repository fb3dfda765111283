/*
 * Passes claims to the save object and requests an immediate save only when a key was new. A
 * refused claim has changed nothing and costs no write.
 */
#include "game/NonceService/Manager.h"

#include "game/NonceService/SaveDataV1.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "platform/DI/Container.h"

#include <stdexcept>

namespace Orvane::Tessary::NonceService {

Manager::Manager(std::shared_ptr<ISaveData> saveData, std::shared_ptr<SaveSystem::ISaveSystem> saveSystem)
    : saveData_(std::move(saveData)), saveSystem_(std::move(saveSystem)) {
    // TryClaim uses the save data unchecked, so null is refused here; a null save system merely
    // skips the immediate save.
    if (!saveData_)
        throw std::invalid_argument("NonceService::Manager needs its save data");
}

bool Manager::TryClaim(const Nonce& nonce) {
    if (!saveData_->TryClaim(nonce))
        return false;
    if (saveSystem_)
        saveSystem_->SaveASAP();
    return true;
}

void Installer::InstallBindings(Platform::DI::Container& container) {
    // One instance must serve all these interfaces, or claims would land in an object the save
    // system never writes.
    container.Bind<SaveDataV1, ISaveData, SaveSystem::ISaveSystemData, SaveSystem::Storage::ISyncedData>()
        .To<SaveDataV1>();
    container.Bind<IManager, Manager>().To<Manager>();
}

} // namespace Orvane::Tessary::NonceService
