#pragma once
// RewardInventoryInstaller: binds the project's IRewardInventory, an in-memory RecordingRewardInventory
// until the rooms' inventory lands (the tutorial's plushie goes there).

#include "game/Rooms/IRewardInventory.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Tutorial {

class RewardInventoryInstaller final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override {
        container.Bind<IRewardInventory>().FromInstance(std::make_shared<RecordingRewardInventory>());
    }
};

} // namespace Orvane::Tessary::Tutorial
