#include "game/SaveSystem/Classic/UpgradeSaveFilesOnStart.h"

void UpgradeSaveFilesOnStart::Start() {
    if (plantCollection_)
        plantCollection_->Save();
}
