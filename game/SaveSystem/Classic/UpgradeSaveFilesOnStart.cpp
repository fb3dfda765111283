#include "game/SaveSystem/Classic/UpgradeSaveFilesOnStart.h"

void UpgradeSaveFilesOnStart::Start() {
    if (done_ || !plantCollection_)
        return;
    done_ = true;
    plantCollection_->Save();
}
