#pragma once
// NonceService::Manager: the claim store the reward service uses. It forwards TryClaim to the save
// object, and after a successful claim asks the save system to write at once, so the claim reaches
// the disk together with the grant it guards (the classic files are written at once) instead of at
// the next background save: a stop in between would otherwise grant the same rewards again.
//
// NonceService::Installer binds SaveDataV1 and Manager by their interfaces, each a single instance;
// it belongs in the project-wide context, where the save system finds its save objects.

#include "game/NonceService/IManager.h"
#include "platform/DI/Interfaces.h"

#include <memory>

namespace Orvane::Tessary::SaveSystem {
class ISaveSystem;
}

namespace Orvane::Tessary::NonceService {

class Manager final : public IManager {
public:
    using Dependencies = Platform::DI::Deps<ISaveData, Platform::DI::Optional<SaveSystem::ISaveSystem>>;
    explicit Manager(std::shared_ptr<ISaveData> saveData,
                     std::shared_ptr<SaveSystem::ISaveSystem> saveSystem = nullptr);

    bool TryClaim(const Nonce& nonce) override;

private:
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<SaveSystem::ISaveSystem> saveSystem_;
};

class Installer final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::NonceService
