#include "game/SaveSystem/Classic/EventSaveData.h"

#include "game/SaveSystem/Classic/SaveAndLoadData.h"

void EventSaveData::Save() const {
    SaveAndLoadData::SaveAndEncryptJsonString(SaveAndLoadData::GetPathForFile(FileName), *this);
}

// Damage is logged and remembered for the start-up check, but does not mark the account record.
EventSaveData EventSaveData::Load() {
    return SaveAndLoadData::LoadRecordOrDefaults<EventSaveData>(FileName,
                                                                "Loading error: EventData.dat: ", false);
}
