#pragma once
// KindnessInstaller: binds the game manager's sand-jar factory (`GameManager::SandJarModelFactory`),
// which makes the `SandJarModel` from the two vocabulary texts and the jar text.

#include "platform/DI/Interfaces.h"

class KindnessInstaller final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};
