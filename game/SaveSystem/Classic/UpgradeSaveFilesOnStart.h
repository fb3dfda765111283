#pragma once
// UpgradeSaveFilesOnStart: when its scene starts, writes the plant collection once so that its file is
// stored again in the current layout.
#include "game/SaveSystem/Classic/ISavable.h"

#include <memory>

class UpgradeSaveFilesOnStart {
public:
    explicit UpgradeSaveFilesOnStart(std::shared_ptr<ISavable> plantCollection)
        : plantCollection_(std::move(plantCollection)) {}

    // The scene's start: saves the collection once, never again for this instance.
    void Start();

private:
    std::shared_ptr<ISavable> plantCollection_;
    bool done_ = false;
};
