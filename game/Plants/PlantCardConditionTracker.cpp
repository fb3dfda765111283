/*
 * Keeps condition texts keyed by species and condition kind, mirrored in an encrypted save file.
 * Load takes the list from the file through ReadConditions, while UpdateConditionMet changes it in
 * memory and writes the whole list back at once. Load has to run before the first update, or that
 * save replaces the stored entries with the list in memory.
 */
#include "game/Plants/PlantCardConditionTracker.h"

#include "game/SaveSystem/Classic/SaveAndLoadData.h"

using Orvane::Tessary::SaveSystem::Classic::ClassicJson::Deserialize;
using Orvane::Tessary::SaveSystem::Classic::ClassicJson::Serialize;

std::vector<PlantCardConditionSave> PlantCardConditionTracker::ReadConditions(const nlohmann::json& stored) {
    std::vector<PlantCardConditionSave> read;
    Deserialize(stored, read);
    return read;
}

void PlantCardConditionTracker::Load() {
    try {
        auto json = SaveAndLoadData::ReadJsonFileAndLoadData(SaveAndLoadData::GetPathForFile(FileName));
        if (!json)
            return;
        conditionsMet_ = ReadConditions(*json);
    } catch (const std::exception& e) {
        SaveAndLoadData::LogLoadingError("PlantCardCondition save files loading error: ", e);
        SaveAndLoadData::ReportDamagedFile(FileName);
        // Drops entries from an earlier Load as well, so old values are not served after a damaged
        // file.
        conditionsMet_.clear();
    }
}

void PlantCardConditionTracker::Save() {
    SaveAndLoadData::SaveAndEncryptFileString(SaveAndLoadData::GetPathForFile(FileName),
                                              Serialize(conditionsMet_));
}

void PlantCardConditionTracker::UpdateConditionMet(PlantType type, PlantStageUnlockConditionType kind,
                                                   const std::string& text) {
    bool found = false;
    // Runs on after a match, so duplicates read from a file get the same text and GetConditionMet,
    // which stops at the first, agrees with the rest.
    for (auto& entry : conditionsMet_) {
        if (entry.TypeOfPlant == type && entry.TypeOfCondition == kind) {
            entry.NumberOfConditionsMet = text;
            found = true;
        }
    }
    if (!found)
        conditionsMet_.push_back({type, kind, text});
    Save();
}

std::string PlantCardConditionTracker::GetConditionMet(PlantType type,
                                                       PlantStageUnlockConditionType kind) const {
    for (const auto& entry : conditionsMet_)
        if (entry.TypeOfPlant == type && entry.TypeOfCondition == kind)
            return entry.NumberOfConditionsMet;
    return {};
}
