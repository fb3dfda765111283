#include "game/SaveSystem/Classic/ExperimentSaveData.h"

#include "game/SaveSystem/Classic/SaveAndLoadData.h"

// Damage is logged and remembered for the start-up check, but does not mark the account record.
ExperimentSaveData ExperimentSaveData::Load() {
    return SaveAndLoadData::LoadRecordOrDefaults<ExperimentSaveData>(
        FileName, "Loading error: ExperimentData.json: ", false);
}
