#pragma once
// IPlantSaveFile: where the current plant is written whole after each change ("PlantSave.dat").

class LSystemPlant;

class IPlantSaveFile {
public:
    virtual ~IPlantSaveFile() = default;
    virtual void SaveLSystemPlant(const LSystemPlant& plant) = 0;
};
