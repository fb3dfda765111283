#include "game/SaveSystem/Classic/ServerSyncAndRestoreHelper.h"

#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/Log.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The text as a JSON object, or none when it is not JSON (nesting bounded before the parse).
std::optional<nlohmann::json> ParsedRecord(std::string_view text) {
    try {
        Platform::JsonInput::CheckDepth(text);
        auto json = Orvane::Tessary::SaveSystem::Classic::ClassicJson::Parse(text);
        if (!json.is_object())
            return std::nullopt;
        return json;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void ServerSyncAndRestoreHelper::SaveIndividualFileData(std::string_view name, std::string_view plainText) {
    if (!Orvane::Tessary::SaveSystem::Classic::Loader::IsClassicSaveFileName(std::string(name)))
        throw std::invalid_argument("Backed-up file name is not a classic save file: " + std::string(name));
    SaveAndLoadData::SaveAndEncryptFileString(SaveAndLoadData::GetPathForFile(name), plainText);
    Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles::Forget(name);
}

std::string ServerSyncAndRestoreHelper::GetPlantNameFromFileContent(std::string_view text) {
    auto record = ParsedRecord(text);
    if (!record)
        return {};
    auto it = record->find("Name");
    if (it == record->end() || it->is_null())
        return {};
    if (!it->is_string())
        throw std::runtime_error("The plant record's Name is not text");
    std::string name = it->get<std::string>();
    return name;
}

int32_t ServerSyncAndRestoreHelper::GetDogTreatAmountFromFileContent(std::string_view text) {
    auto record = ParsedRecord(text);
    if (!record)
        return 0;
    auto it = record->find("DogTreatAmount");
    if (it == record->end())
        return 0;
    auto amount = Platform::JsonInput::WholeNumber<int32_t>(*it);
    if (!amount)
        throw std::runtime_error("The game state's DogTreatAmount is not a whole number in the int range");
    return *amount;
}
