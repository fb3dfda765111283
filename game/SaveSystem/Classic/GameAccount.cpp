#include "game/SaveSystem/Classic/GameAccount.h"

#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

using Orvane::Tessary::SaveSystem::Classic::AssignClassicMemberByName;
using Orvane::Tessary::SaveSystem::Classic::ClassicValue;
using Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles;

void GameAccount::SetAccountInfoValue(std::string_view name, const ClassicValue& value) {
    AssignClassicMemberByName assign{name, value};
    ClassicMembers(*this, assign);
    Save();
    // Clearing the flag is what a successful restore does: the damage remembered for the start-up check
    // is then history, or the restarted game would stop at the corrupt-file screen again.
    if (name == "AreSaveFilesCorrupted" && !AreSaveFilesCorrupted)
        DamagedClassicFiles::Clear();
}

void GameAccount::Save() const {
    SaveAndLoadData::SaveAndEncryptJsonString(SaveAndLoadData::GetPathForFile(FileName), *this);
}

bool GameAccount::ApplyPendingCorruptionMark() {
    if (!DamagedClassicFiles::TakePendingAccountMark())
        return false;
    SetAccountInfoValue("AreSaveFilesCorrupted", true);
    return true;
}
