#pragma once
// PlantCardConditionTracker: the two stage measures that span more than one plant (rare-leaf variants
// seen and fully grown plants, per species), kept in "PlantCardCondition.dat": a classic encrypted file
// holding a JSON array of PlantCardConditionSave, enumerations by name. At most one entry per (species,
// kind) pair.

#include "game/Plants/PlantCardTypes.h"
#include "game/SaveSystem/Classic/ISavable.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class PlantCardConditionTracker final : public ISavable {
public:
    static constexpr const char* FileName = "PlantCardCondition.dat";

    // A missing file leaves the list empty. A damaged one is logged and reported for the start-up
    // check (which also marks the account record), and the list stays empty.
    void Load() override;
    void Save() override;
    // A stored list read as Load reads it; raises for one that cannot be read.
    static std::vector<PlantCardConditionSave> ReadConditions(const nlohmann::json& stored);
    // Sets the text of every entry of that pair, or appends an entry when none matched; then saves.
    void UpdateConditionMet(PlantType type, PlantStageUnlockConditionType kind, const std::string& text);
    // The text of the first entry of that pair; "" when none.
    std::string GetConditionMet(PlantType type, PlantStageUnlockConditionType kind) const;

    const std::vector<PlantCardConditionSave>& ConditionsMet() const { return conditionsMet_; }

private:
    std::vector<PlantCardConditionSave> conditionsMet_;
};
