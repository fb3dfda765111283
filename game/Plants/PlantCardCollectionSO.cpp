/*
 * Turns the plant-card JSON and the species files it names into one checked PlantCardCollectionSO.
 * Load reads and parses the text, then hands it to FromJson, which builds the cards in list order
 * through the helpers in the anonymous namespace and runs Check on the finished collection. Parsed
 * species files live in a cache local to that FromJson call. JSON errors are turned into
 * PlantCardContentError by Fail, and the label of the card and stage is passed down as `where` so
 * that the message can name the place.
 */
#include "game/Plants/PlantCardCollectionSO.h"

#include "game/Dialogue/NPCDialogueReader.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw PlantCardContentError("Plant cards: " + what);
}

// Falls back to the zero-based place in the list when "cardName" holds no text, so "card 3" is the
// fourth entry. The value need not be an object, because FromJson builds the label before it tests
// for that.
std::string CardName(const json& card, size_t index) {
    if (auto it = card.find("cardName"); it != card.end() && it->is_string())
        return "card \"" + it->get<std::string>() + "\"";
    return "card " + std::to_string(index);
}

// An absent or null key leaves `out` as the caller set it, so struct defaults count as content: a
// stage without "stageNumber" stays 0, which Check accepts at position 0 and refuses at position
// 1. A present value of the wrong kind fails. The last branch handles types other than int and
// bool as text, so a new kind of field needs its own branch.
template <class T>
void Read(const json& j, const char* key, T& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return;
    if constexpr (std::is_same_v<T, int>) {
        auto value = Platform::JsonInput::WholeNumber<int>(*it);
        if (!value)
            Fail(where + ": " + key + " is not a whole number");
        out = *value;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean())
            Fail(where + ": " + key + " is not true or false");
        out = it->get<bool>();
    } else {
        if (!it->is_string())
            Fail(where + ": " + key + " is not text");
        out = it->get<std::string>();
    }
}

// A species file of the folder, by its bare file name.
const json& SpeciesFile(const std::string& name, const std::filesystem::path& folder,
                        std::map<std::string, json>& cache, const std::string& where) {
    // A name such as "../other.json" is refused before it is joined to the folder. The empty name
    // left by a card without "plantConfig" stops here too.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        Fail(where + ": the species file \"" + name + "\" is not a file of the plant folder");
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    const auto text = Platform::Files::ReadAllText(folder / name);
    if (!text)
        Fail(where + ": no species file " + name);
    try {
        // A std::map keeps references to its elements valid while others are added, so the
        // returned reference survives later calls with the same cache. A parse that throws adds
        // nothing.
        return cache.emplace(name, Platform::JsonInput::Parse(*text)).first->second;
    } catch (const json::exception& e) {
        Fail(where + ": the species file " + name + " cannot be read: " + e.what());
    }
}

PlantCardStageSO StageFromJson(const json& j, const std::string& where) {
    if (!j.is_object())
        Fail(where + " is not an object");
    PlantCardStageSO stage;
    Read(j, "stageNumber", stage.stageNumber, where);
    Read(j, "lockedDescription", stage.lockedDescription, where);
    Read(j, "unlockedDescription", stage.unlockedDescription, where);
    Read(j, "currentCondition", stage.currentCondition, where);
    Read(j, "specialGift", stage.specialGift, where);
    Read(j, "stageReward", stage.stageReward, where);
    std::string kind;
    Read(j, "conditionType", kind, where);
    // The kind starts as empty text, so an absent "conditionType" goes through the name lookup
    // instead of quietly keeping the struct's default kind.
    auto type = PlantStageUnlockConditionTypes::FromName(kind);
    if (!type)
        Fail(where + ": unknown condition kind \"" + kind + "\"");
    stage.conditionType = *type;
    return stage;
}

} // namespace

bool PlantCardSO::HasValidAssetReferences() const {
    return !seedPackSpriteReference.empty() && !unlockSpriteReference.empty();
}

std::filesystem::path PlantCardCollectionSO::DefaultFolder() {
    return PlantSpeciesData::DefaultAssetsFolder() / "plants";
}

PlantCardCollectionSO PlantCardCollectionSO::Load(const std::filesystem::path& folder) {
    const auto path = folder / FileName;
    const auto text = Platform::Files::ReadAllText(path);
    if (!text)
        Fail("no card file at " + path.string());
    json j;
    try {
        j = Platform::JsonInput::Parse(*text);
    } catch (const json::exception& e) {
        Fail(path.string() + " cannot be read: " + e.what());
    }
    return FromJson(j, folder);
}

PlantCardCollectionSO PlantCardCollectionSO::FromJson(const json& j, const std::filesystem::path& folder) {
    auto cards = j.is_object() ? j.find("allPlantCards") : j.end();
    if (!j.is_object() || cards == j.end() || !cards->is_array())
        Fail("the content has no list \"allPlantCards\"");
    PlantCardCollectionSO collection;
    std::map<std::string, json> species;
    for (size_t i = 0; i < cards->size(); ++i) {
        const json& c = (*cards)[i];
        const std::string where = CardName(c, i);
        if (!c.is_object())
            Fail(where + " is not an object");
        auto card = std::make_shared<PlantCardSO>();
        Read(c, "ID", card->ID, where);
        std::string type;
        Read(c, "typeOfPlant", type, where);
        auto plantType = PlantTypes::FromName(type);
        if (!plantType)
            Fail(where + ": unknown species \"" + type + "\"");
        card->typeOfPlant = *plantType;
        Read(c, "cardName", card->cardName, where);
        Read(c, "plantDescription", card->plantDescription, where);
        Read(c, "plantDefaultName", card->plantDefaultName, where);
        Read(c, "cardTemplate", card->cardTemplate, where);
        Read(c, "seedPackSpriteReference", card->seedPackSpriteReference, where);
        Read(c, "unlockSpriteReference", card->unlockSpriteReference, where);
        Read(c, "NPCDialogueTemplate", card->NPCDialogueTemplate, where);
        Read(c, "currentlyObtainable", card->currentlyObtainable, where);
        // Dialogue is optional: an absent value, or one that is not an object, leaves
        // NPCDialogueData as constructed.
        if (auto d = c.find("NPCDialogueData"); d != c.end() && d->is_object()) {
            try {
                card->NPCDialogueData = ReadNPCDialogue(*d);
            } catch (const NPCDialogueReadError& e) {
                Fail(std::string(FileName) + ", " + where + ": NPCDialogueData: " + e.what());
            }
        }
        if (auto stages = c.find("plantCardStageData"); stages != c.end()) {
            if (!stages->is_array())
                Fail(where + ": plantCardStageData is not a list");
            for (size_t s = 0; s < stages->size(); ++s)
                card->plantCardStageData.push_back(
                    StageFromJson((*stages)[s], where + " stage " + std::to_string(s)));
        }
        std::string configFile, rulesFile;
        Read(c, "plantConfig", configFile, where);
        Read(c, "plantGenerationRules", rulesFile, where);
        // Fail inside SpeciesFile throws PlantCardContentError, which is no json::exception and so
        // passes this catch with its own message. The catch serves a missing "PlantConfig" or
        // "PlantRules" key, which at() raises, and JSON errors from the conversions.
        try {
            card->plantConfig = std::make_shared<const PlantConfig>(PlantSpeciesData::ConfigFromJson(
                SpeciesFile(configFile, folder, species, where).at("PlantConfig")));
            card->plantGenerationRules = std::make_shared<const PlantRules>(PlantSpeciesData::RulesFromJson(
                SpeciesFile(rulesFile, folder, species, where).at("PlantRules")));
        } catch (const json::exception& e) {
            Fail(where + ": the species data cannot be read: " + e.what());
        }
        collection.allPlantCards.push_back(std::move(card));
    }
    // Runs after the loop because the duplicate rules compare cards with one another.
    Check(collection);
    return collection;
}

// Walks the cards in order with two sets, so the message names the later of two clashing cards. An
// omitted ID reads as 0, so a second card without one is refused as a repeat.
void PlantCardCollectionSO::Check(const PlantCardCollectionSO& collection) {
    std::set<int> ids;
    std::set<PlantType> species;
    for (const auto& card : collection.allPlantCards) {
        const std::string where = "card \"" + card->cardName + "\" (ID " + std::to_string(card->ID) + ")";
        if (!ids.insert(card->ID).second)
            Fail(where + " repeats an ID");
        if (!species.insert(card->typeOfPlant).second)
            Fail(where + " is a second card of " + std::string(PlantTypes::Name(card->typeOfPlant)));
        for (size_t i = 0; i < card->plantCardStageData.size(); ++i) {
            const auto& stage = card->plantCardStageData[i];
            const std::string at = where + " stage " + std::to_string(i);
            if (stage.stageNumber != static_cast<int>(i))
                Fail(at + " has stage number " + std::to_string(stage.stageNumber));
            if (!PlantStageUnlockConditionTypes::HasMeasure(stage.conditionType))
                Fail(at + " has the kind " +
                     std::string(PlantStageUnlockConditionTypes::Name(stage.conditionType)) +
                     ", which growth does not measure");
        }
    }
}
