#pragma once
// ClassicPlantFactoriesInstaller: binds the factories the game manager's start-up takes for the plant
// classes (the card unlocks over the shipped card repository, the plant collection), so that the hub
// names only their interfaces. Installed in the project-wide context beside the game manager.

#include "platform/DI/Interfaces.h"

class ClassicPlantFactoriesInstaller final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};
