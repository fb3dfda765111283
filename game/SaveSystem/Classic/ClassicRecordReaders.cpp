#include "game/SaveSystem/Classic/ClassicRecordReaders.h"

#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/PlantCardConditionTracker.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/SaveSystem/Classic/ExperimentSaveData.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Classic/Serializers/DialogueSaveData.h"
#include "platform/Core/JsonInput.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace Orvane::Tessary::SaveSystem::Classic::ClassicRecordReaders {

namespace {

template <class Record>
void ReadRecord(const nlohmann::json& json) {
    Record record;
    ClassicJson::Deserialize(json, record);
}

bool IsJsonFile(std::string_view name) {
    const auto& inUse = Loader::InUseClassicSaveFiles();
    auto file = std::find_if(inUse.begin(), inUse.end(), [&](const auto& f) { return f.Name == name; });
    if (file != inUse.end())
        return file->IsJson;
    return name.ends_with(".json") || name == Serializers::DialogueSaveData::FileName;
}

} // namespace

void ReadAsAtStartUp(std::string_view fileName, std::string_view text) {
    if (!IsJsonFile(fileName)) {
        // The text files are read as their decrypted bytes are decoded; their owners accept any text.
        DecodeTextDroppingByteOrderMark(
            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        return;
    }
    if (fileName == Serializers::DialogueSaveData::FileName) {
        Platform::JsonInput::CheckDepth(text);
        Serializers::DialogueSaveData().Deserialize(text);
        return;
    }
    Platform::JsonInput::CheckDepth(text);
    const nlohmann::json json = ClassicJson::Parse(text);
    if (fileName == GameStateNew::FileName)
        ReadRecord<GameStateNew>(json);
    else if (fileName == GameAccount::FileName)
        ReadRecord<GameAccount>(json);
    else if (fileName == EventSaveData::FileName)
        ReadRecord<EventSaveData>(json);
    else if (fileName == ExperimentSaveData::FileName)
        ReadRecord<ExperimentSaveData>(json);
    else if (fileName == SaveAndLoadData::PlantFileName)
        LSystemPlantJson::FromJson(json);
    else if (fileName == LSystemPlantCollection::FileName) {
        std::vector<LSystemPlantCollection::Plant> plants;
        LSystemPlantCollection::ReadPlants(json, plants);
    } else if (fileName == PlantCardConditionTracker::FileName)
        PlantCardConditionTracker::ReadConditions(json);
}

} // namespace Orvane::Tessary::SaveSystem::Classic::ClassicRecordReaders
