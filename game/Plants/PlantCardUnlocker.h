#pragma once
// PlantCardUnlocker: unlocks one configured card from outside the plant loop (a reward, a dialogue, a
// button). The unlock popups that follow land with the card screens.

#include "game/Plants/PlantCardCollectionSO.h"

#include <memory>

class PlantCardUnlockController;

class PlantCardUnlocker {
public:
    PlantCardUnlocker(std::shared_ptr<const PlantCardSO> plantCard,
                      std::shared_ptr<PlantCardUnlockController> controller);

    // The card is unlocked and stored before any popup shows; a second call changes nothing.
    void ForceGivePlant();

    std::shared_ptr<const PlantCardSO> plantCard;

private:
    std::shared_ptr<PlantCardUnlockController> controller_;
};
