#pragma once
// ClassicPlantSaveFile: the current plant in the classic file "PlantSave.dat" (encrypted, compact classic
// JSON, as the other classic records). Writing replaces "PlantSave.dat" and removes the older
// "NewPlantSave.dat"; reading takes "NewPlantSave.dat" while it exists, else "PlantSave.dat".

#include "game/LSystem/IPlantSaveFile.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class LSystemPlant;

class ClassicPlantSaveFile final : public IPlantSaveFile {
public:
    void SaveLSystemPlant(const LSystemPlant& plant) override;

    // The stored plant, or none when neither file exists. A stored pot id of 0 reads as -1 (the default
    // pot). Failures (damaged file, a record that cannot be read) are raised to the caller.
    static std::unique_ptr<LSystemPlant> LoadLSystemPlant();

    // The compact text of a plant record: classic string escapes, floats always with a decimal point.
    static std::string ToClassicText(const nlohmann::json& json);
};
