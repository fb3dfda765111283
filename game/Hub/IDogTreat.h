#pragma once
// The Vor Adivi balance and its growth reward, as the game manager needs them until they land.
//   DogTreatConfigSO            the reward settings (data asset)
//   IDogTreat                   the balance, kept in the game state's `DogTreatAmount`
//   IDogTreatRewardController   adds Vor Adivis after growth (the third growth observer)

#include "game/LSystem/IPlantGrowthObserver.h"
#include "game/SaveSystem/Classic/ISavable.h"

class DogTreatConfigSO;

class IDogTreat : public ISavable {};

class IDogTreatRewardController : public IPlantGrowthObserver {
public:
    virtual bool HasNewTreat() = 0;
    virtual int AddedDogTreatAmount() const = 0;
};
