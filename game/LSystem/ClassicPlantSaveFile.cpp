#include "game/LSystem/ClassicPlantSaveFile.h"

#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"

namespace Classic = Orvane::Tessary::SaveSystem::Classic;

namespace {

void Print(const nlohmann::json& j, std::string& out) {
    switch (j.type()) {
    case nlohmann::json::value_t::object: {
        out.push_back('{');
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            if (!first)
                out.push_back(',');
            first = false;
            out += Classic::ClassicJson::QuoteString(key);
            out.push_back(':');
            Print(value, out);
        }
        out.push_back('}');
        break;
    }
    case nlohmann::json::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const auto& value : j) {
            if (!first)
                out.push_back(',');
            first = false;
            Print(value, out);
        }
        out.push_back(']');
        break;
    }
    case nlohmann::json::value_t::string:
        out += Classic::ClassicJson::QuoteString(j.get_ref<const std::string&>());
        break;
    case nlohmann::json::value_t::number_float:
        // Every real number of the plant record is a float.
        out += Classic::ClassicJson::FormatFloat(static_cast<float>(j.get<double>()));
        break;
    default:
        out += j.dump();
        break;
    }
}

} // namespace

std::string ClassicPlantSaveFile::ToClassicText(const nlohmann::json& json) {
    std::string out;
    Print(json, out);
    return out;
}

void ClassicPlantSaveFile::SaveLSystemPlant(const LSystemPlant& plant) {
    SaveAndLoadData::SaveAndEncryptFileString(SaveAndLoadData::GetPathForFile(SaveAndLoadData::PlantFileName),
                                              ToClassicText(LSystemPlantJson::ToJson(plant)));
    Platform::Files::Delete(SaveAndLoadData::GetPathForFile(SaveAndLoadData::OlderPlantFileName));
}

std::unique_ptr<LSystemPlant> ClassicPlantSaveFile::LoadLSystemPlant() {
    const auto path = SaveAndLoadData::CurrentPlantFile();
    if (!path)
        return nullptr;
    const auto json = SaveAndLoadData::ReadJsonFileAndLoadData(*path);
    if (!json)
        return nullptr;
    auto plant = LSystemPlantJson::FromJson(*json);
    if (plant->EquippedPotID == 0)
        plant->EquippedPotID = -1;
    return plant;
}
