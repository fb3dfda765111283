#include "game/SaveSystem/Classic/ServerSyncAndRestoreHelper.h"

#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"

#include <stdexcept>
#include <string>

void ServerSyncAndRestoreHelper::SaveIndividualFileData(std::string_view name, std::string_view plainText) {
    if (!Orvane::Tessary::SaveSystem::Classic::Loader::IsClassicSaveFileName(std::string(name)))
        throw std::invalid_argument("Backed-up file name is not a classic save file: " + std::string(name));
    SaveAndLoadData::SaveAndEncryptFileString(SaveAndLoadData::GetPathForFile(name), plainText);
    Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles::Forget(name);
}
