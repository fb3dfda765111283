#pragma once
// IPlantGrowthObserver: told after every generation the plant grows by watering.

class LSystemPlant;

class IPlantGrowthObserver {
public:
    virtual ~IPlantGrowthObserver() = default;
    virtual void OnNotifyGrowth(LSystemPlant& plantToSendEvent) = 0;
};
