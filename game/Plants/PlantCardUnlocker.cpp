#include "game/Plants/PlantCardUnlocker.h"

#include "game/Plants/PlantCardUnlockController.h"
#include "game/Util/Log.h"

PlantCardUnlocker::PlantCardUnlocker(std::shared_ptr<const PlantCardSO> card,
                                     std::shared_ptr<PlantCardUnlockController> controller)
    : plantCard(std::move(card)), controller_(std::move(controller)) {}

void PlantCardUnlocker::ForceGivePlant() {
    if (!plantCard || !controller_) {
        Log::Error("The plant card unlocker has no card or no unlock controller");
        return;
    }
    controller_->UnlockCardbyID(plantCard->ID);
}
