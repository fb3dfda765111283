// game_assets: the game's packaged data files as a damaged or hand-edited asset reaches them. The first
// byte picks the reader: a string table, the layer settings, a species file, the plant cards, the
// polaroid's spots, the reminders, the support settings, the tutorial's ready-made plant. Each either
// reads the text or refuses it with an error; what it reads stays in the range its users rely on.
#include "fuzz/FuzzTarget.h"

#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/LSystem/Runtime/LoadPlantFromTextAssetReference.h"
#include "game/Notification/ReminderData.h"
#include "game/Plants/PlantCardCollectionSO.h"
#include "game/Snapshot/PolaroidTemplates.h"
#include "game/Support/SupportManager.h"
#include "platform/Core/Clock.h"
#include "platform/Core/JsonInput.h"
#include "platform/Engine/Layers.h"
#include "platform/Localization/StringTables.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace {
constexpr const char* Name = "game_assets";
using Platform::Engine::Layers;

const TessaryFuzz::ScratchFolder& Folder() {
    static const TessaryFuzz::ScratchFolder folder(Name);
    return folder;
}

void ReadStringTable(const std::string& text) {
    Folder().Reset();
    std::filesystem::create_directories(Folder().File("en"));
    Folder().Write("en/Fuzz.json", text);
    const auto tables = Platform::Localization::StringTables::Load(Folder().Path());
    // A key the table may or may not hold, and its text formatted with a variable of each kind.
    for (const char* key : {"a", "", "key"}) {
        const auto found = tables.Find("Fuzz", key);
        const std::string shown = tables.GetLocalizedString("Fuzz", key);
        if (found) {
            Platform::Localization::TypedVariables variables{{"a", std::string("x")}, {"n", 3}, {"b", true}};
            Platform::Localization::FormatSmart(*found, variables, tables, {true});
        }
        (void)shown;
    }
}

// The layers are one set for the whole process: the shipped set is read back afterwards.
void ReadLayers(const std::string& text) {
    Folder().Reset();
    Folder().Write("Layers.json", text);
    try {
        Layers::Load(Folder().File("Layers.json"));
        for (int layer = -1; layer <= Layers::Count; ++layer) {
            const std::string name = Layers::LayerToName(layer);
            const int back = Layers::NameToLayer(name);
            TessaryFuzz::Check(back >= -1 && back < Layers::Count, Name, "a layer number outside 0 to 31");
        }
        const auto& sorting = Layers::SortingLayerNames();
        TessaryFuzz::Check(std::find(sorting.begin(), sorting.end(), "Default") != sorting.end(), Name,
                           "the sorting layers lack \"Default\"");
        for (const auto& name : sorting) {
            const int order = Layers::SortingLayerOrder(name);
            TessaryFuzz::Check(order >= 0 && order < static_cast<int>(sorting.size()), Name,
                               "a sorting layer's order outside its list");
        }
    } catch (const std::exception&) {
    }
    Layers::Load(Layers::DefaultFile());
}

void ReadSpecies(uint8_t which, const std::string& text) {
    Folder().Reset();
    const auto type = static_cast<PlantType>(which % 7);
    const auto path = PlantSpeciesData::PathFor(type, Folder().Path());
    std::filesystem::create_directories(path.parent_path());
    Folder().Write(std::filesystem::relative(path, Folder().Path()).string(), text);
    try {
        const PlantSpecies species = PlantSpeciesData::Load(type, Folder().Path());
        TessaryFuzz::Check(species.Config && species.Rules, Name, "a species loaded without config or rules");
    } catch (const std::exception&) {
    }
}

void ReadPlantCards(const std::string& text) {
    try {
        // As the collection's own reader parses it; the species files it names are the shipped ones.
        const auto json = Platform::JsonInput::Parse(text);
        const auto cards = PlantCardCollectionSO::FromJson(json, PlantCardCollectionSO::DefaultFolder());
        for (const auto& card : cards.allPlantCards)
            TessaryFuzz::Check(card != nullptr, Name, "a plant card collection holds no card");
    } catch (const std::exception&) {
    }
}

void ReadPolaroid(const std::string& text) {
    Folder().Reset();
    Folder().Write("SnapConfiguration.json", text);
    try {
        const auto content = PolaroidContent::Load(Folder().File("SnapConfiguration.json"));
        for (const auto& [name, spot] : content.Spots)
            TessaryFuzz::Check(std::isfinite(spot.x) && std::isfinite(spot.y) &&
                                   std::abs(spot.x) <= PolaroidContent::MaxSpotOffset &&
                                   std::abs(spot.y) <= PolaroidContent::MaxSpotOffset,
                               Name, "a polaroid spot outside the frame");
    } catch (const std::exception&) {
    }
}

void ReadReminders(const std::string& text) {
    try {
        for (const auto& reminder : ReminderData::ListFromJson(text)) {
            TessaryFuzz::Check(reminder->Hour() >= 1 && reminder->Hour() <= 12, Name,
                               "a reminder's hour outside 1 to 12");
            TessaryFuzz::Check(reminder->Minute() >= 0 && reminder->Minute() <= 59, Name,
                               "a reminder's minute outside 0 to 59");
        }
    } catch (const std::exception&) {
    }
    // A time the player typed.
    ReminderData reminder(ReminderData::Definition{});
    if (reminder.TryParse(text)) {
        TessaryFuzz::Check(reminder.Hour() >= 1 && reminder.Hour() <= 12, Name,
                           "a typed hour outside 1 to 12");
        TessaryFuzz::Check(reminder.Minute() >= 0 && reminder.Minute() <= 59, Name,
                           "a typed minute outside 0 to 59");
    }
}

void ReadSupportSettings(const std::string& text) {
    try {
        const auto settings = Orvane::Tessary::Support::SupportSettings::Parse(text);
        TessaryFuzz::Check(settings.consoleBaseUrl.rfind("https://", 0) == 0 &&
                               settings.consoleBaseUrl.back() == '/',
                           Name, "a support console address that is not https ending in \"/\"");
    } catch (const std::exception&) {
    }
}

void ReadTutorialPlant(const std::string& text) {
    static const auto clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<LSystemPlant> plant;
    try {
        plant = Orvane::Tessary::Runtime::LSystem::LoadPlantFromTextAssetReference::ReadPlant(text, clock);
    } catch (const std::exception&) {
        return;
    }
    TessaryFuzz::Check(plant != nullptr, Name, "the ready-made plant read as nothing");
    // What the tutorial shows: the plant as the layout prints it again.
    LSystemPlantJson::ToJson(*plant);
}

} // namespace

TESSARY_FUZZ_TARGET(GameAssets) {
    TessaryFuzz::Input in(data, size);
    const uint8_t selector = in.Byte();
    const std::string text = in.RestText();
    switch (selector % 8) {
    case 0:
        ReadStringTable(text);
        break;
    case 1:
        ReadLayers(text);
        break;
    case 2:
        ReadSpecies(selector / 8, text);
        break;
    case 3:
        ReadPlantCards(text);
        break;
    case 4:
        ReadPolaroid(text);
        break;
    case 5:
        ReadReminders(text);
        break;
    case 6:
        ReadSupportSettings(text);
        break;
    default:
        ReadTutorialPlant(text);
        break;
    }
    return 0;
}
