#pragma once
// UpgradeSaveFilesOnStart: a scene component that, when its scene starts, writes the plant collection
// once so that its file is stored again in the current layout.
#include "game/SaveSystem/Classic/ISavable.h"
#include "platform/Engine/Component.h"

#include <memory>

class UpgradeSaveFilesOnStart : public Platform::Engine::Component {
public:
    explicit UpgradeSaveFilesOnStart(std::shared_ptr<ISavable> plantCollection)
        : plantCollection_(std::move(plantCollection)) {}

protected:
    void Start() override;

private:
    std::shared_ptr<ISavable> plantCollection_;
};
