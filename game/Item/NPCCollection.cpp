/*
 * Turns the stored character list into live NPC objects and back. The constructor builds the NPCs
 * from the catalogue, Load reads the JSON into plain records, and CreateUnlockedNPC applies those
 * records to the objects; Save goes the other way through SaveRecords. Because reading finishes
 * before applying begins, damage anywhere in the file is known before a record changes a
 * character. The order of unlockItemIDList is the order of the records in both directions.
 */
#include "game/Item/NPCCollection.h"

#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/Log.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Far more than any character holds letters or replies.
constexpr size_t MaxListLength = 10000;

bool ReadWholeNumber(const json& node, const char* name, int32_t& out, std::string& damage) {
    auto value = Platform::JsonInput::WholeNumberField<int32_t>(node, name);
    // On failure the target keeps its old value and the damage text names the field, which later
    // ends up in the log line written by Load.
    if (!value) {
        damage = std::string("a record has no whole number \"") + name + "\"";
        return false;
    }
    out = *value;
    return true;
}

// A list member; a missing or null one reads empty.
template <class T>
bool ReadList(const json& node, const char* name, std::vector<T>& out, std::string& damage) {
    auto it = node.find(name);
    if (it == node.end() || it->is_null())
        return true;
    // The size is checked before anything is copied. A list of 10000 entries still passes; one of
    // 10001 counts as damage, with the same text as a value that is no list.
    if (!it->is_array() || it->size() > MaxListLength) {
        damage = std::string("\"") + name + "\" is not a list";
        return false;
    }
    for (const auto& element : *it) {
        // The element type picks the check at compile time: text for the replies, whole numbers
        // for the ids. Entries ahead of a bad one are already in the output when the read fails,
        // so the caller has to drop the whole record.
        if constexpr (std::is_same_v<T, std::string>) {
            if (!element.is_string()) {
                damage = std::string("\"") + name + "\" holds a value that is not text";
                return false;
            }
            out.push_back(element.get<std::string>());
        } else {
            auto number = Platform::JsonInput::WholeNumber<int32_t>(element);
            if (!number) {
                damage = std::string("\"") + name + "\" holds a value that is not a whole number";
                return false;
            }
            out.push_back(*number);
        }
    }
    return true;
}

bool ReadRecord(const json& node, NPCSaveData& record, std::string& damage) {
    if (!node.is_object()) {
        damage = "a record is not an object";
        return false;
    }
    // The checks stop at the first failure, so the damage text describes one field. These three
    // numbers and the flag below are required, while the four lists may be absent.
    if (!ReadWholeNumber(node, "ID", record.ID, damage) ||
        !ReadWholeNumber(node, "PlantGrowthCountSinceLastUnlock", record.PlantGrowthCountSinceLastUnlock,
                         damage) ||
        !ReadWholeNumber(node, "NextStoryDeliveryGrowthCount", record.NextStoryDeliveryGrowthCount, damage))
        return false;
    // The flag must be a JSON boolean; a 1 or the text "true" makes the record damaged.
    auto toView = node.find("HasUnlockedStoryToView");
    if (toView == node.end() || !toView->is_boolean()) {
        damage = "a record has no \"HasUnlockedStoryToView\" of true or false";
        return false;
    }
    record.HasUnlockedStoryToView = toView->get<bool>();
    return ReadList(node, "StoryPieceIDs", record.StoryPieceIDs, damage) &&
           ReadList(node, "StoryResponses", record.StoryResponses, damage) &&
           ReadList(node, "Letters", record.Letters, damage) &&
           ReadList(node, "LetterResponses", record.LetterResponses, damage);
}

template <class T>
ordered_json List(const std::vector<T>& values) {
    // Starting from an explicit array makes an empty vector print as [] instead of null.
    ordered_json list = ordered_json::array();
    for (const auto& value : values)
        list.push_back(value);
    return list;
}

} // namespace

NPCCollection::NPCCollection(std::shared_ptr<const NPCCollectionSO> collectionData)
    : Collection(collectionData) {
    if (!collectionData)
        return;
    for (const auto& character : collectionData->NPCCollection)
        if (character)
            IDToItemLookupList.emplace(character->ID, std::make_shared<NPC>(character));
}

std::shared_ptr<NPC> NPCCollection::GetNpc(int32_t id) const {
    // The cast is unchecked and relies on the constructor filling the lookup with NPC objects. A
    // null result stays null, which the callers test for.
    return std::static_pointer_cast<NPC>(GetCollectionItemByID(id));
}

std::vector<std::shared_ptr<NPC>> NPCCollection::UnlockedNPCs() const {
    std::vector<std::shared_ptr<NPC>> characters;
    // An unlocked id without a character is left out. The pointers are shared with the collection,
    // so a change made through them changes the live character.
    for (int32_t id : unlockItemIDList)
        if (auto character = GetNpc(id))
            characters.push_back(std::move(character));
    return characters;
}

std::vector<NPCSaveData> NPCCollection::ReadRecords(const json& stored, std::string& damage) {
    std::vector<NPCSaveData> records;
    damage.clear();
    if (!stored.is_array()) {
        damage = "the file does not hold a list";
        return records;
    }
    // The bad record itself is not returned: if the second of three is damaged, the result holds
    // one record. Callers must test the damage text rather than the size, since an empty list is a
    // valid file.
    for (const auto& node : stored) {
        NPCSaveData record;
        if (!ReadRecord(node, record, damage))
            break;
        records.push_back(std::move(record));
    }
    return records;
}

void NPCCollection::CreateUnlockedNPC(const std::vector<NPCSaveData>& records) {
    for (const auto& record : records) {
        auto character = GetNpc(record.ID);
        // An id the catalogue lacks is logged and passed over without stopping the rest. It never
        // joins the unlock list, so the next save writes no record for it.
        if (!character) {
            Log::Error("The unlocked item ID: " + std::to_string(record.ID) +
                       " doesn't exist in the list of NPCs");
            continue;
        }
        // A character listed twice keeps its first record.
        if (!UnlockItemByID(record.ID))
            continue;
        // A refused story does not end the restore: the ids 0, 0, 1 leave stories 0 and 1
        // unlocked.
        for (int32_t story : record.StoryPieceIDs)
            character->UnlockItemByID(story);
        character->LoadStoryResponseFromSave(record.StoryResponses);
        character->PlantGrowthCountSinceLastUnlock = record.PlantGrowthCountSinceLastUnlock;
        character->NextStoryDeliveryGrowthCount = record.NextStoryDeliveryGrowthCount;
        // Assigned after the stories are unlocked, so the stored value replaces whatever the
        // unlocking left in the flag.
        character->UnlockedItemToView = record.HasUnlockedStoryToView;
        for (int32_t letter : record.Letters)
            character->AddLetter(letter);
        character->LoadLetterResponseFromSave(record.LetterResponses);
    }
}

std::vector<NPCSaveData> NPCCollection::SaveRecords() const {
    std::vector<NPCSaveData> records;
    for (const auto& character : UnlockedNPCs()) {
        NPCSaveData record;
        record.ID = character->GetID();
        record.StoryPieceIDs = character->GetUnlockedItemList();
        record.StoryResponses = character->ReturnStoryResponseInSavedFormat();
        record.PlantGrowthCountSinceLastUnlock = character->PlantGrowthCountSinceLastUnlock;
        record.NextStoryDeliveryGrowthCount = character->NextStoryDeliveryGrowthCount;
        record.HasUnlockedStoryToView = character->UnlockedItemToView;
        record.Letters = character->Letters;
        record.LetterResponses = character->ReturnLetterResponseInSavedFormat();
        records.push_back(std::move(record));
    }
    return records;
}

void NPCCollection::Save() {
    ordered_json list = ordered_json::array();
    for (const auto& record : SaveRecords())
        list.push_back({{"ID", record.ID},
                        {"StoryPieceIDs", List(record.StoryPieceIDs)},
                        {"StoryResponses", List(record.StoryResponses)},
                        {"PlantGrowthCountSinceLastUnlock", record.PlantGrowthCountSinceLastUnlock},
                        {"NextStoryDeliveryGrowthCount", record.NextStoryDeliveryGrowthCount},
                        {"HasUnlockedStoryToView", record.HasUnlockedStoryToView},
                        {"Letters", List(record.Letters)},
                        {"LetterResponses", List(record.LetterResponses)}});
    // Each save writes the full list anew, built from the unlocked characters' present state.
    SaveAndLoadData::SaveAndEncryptFileString(SaveAndLoadData::GetPathForFile(FileName),
                                              Orvane::Tessary::SaveSystem::Classic::ClassicJson::Print(list));
    // The replies never lie unencrypted beside the save.
    const auto readableCopy = SaveAndLoadData::GetPathForFile(OlderReadableCopyName);
    // A failed deletion is only logged. The check runs at each save, so the next one tries again.
    if (Platform::Files::Exists(readableCopy) && !Platform::Files::Delete(readableCopy))
        Log::Error(std::string("The readable copy of the characters could not be deleted: ") +
                   OlderReadableCopyName);
}

// Load clears no earlier unlocks, so it expects a newly built collection.
void NPCCollection::Load() {
    std::vector<NPCSaveData> records;
    bool fromFile = false;
    try {
        auto stored = SaveAndLoadData::ReadJsonFileAndLoadData(SaveAndLoadData::GetPathForFile(FileName));
        if (stored) {
            std::string damage;
            records = ReadRecords(*stored, damage);
            // Throwing sends a damaged record down the same path as a failed read: logged,
            // reported, then started over.
            if (!damage.empty())
                throw std::runtime_error(damage);
            fromFile = true;
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("NPC save file loading error: ") + e.what());
        SaveAndLoadData::ReportDamagedFile(FileName);
        // Records read ahead of the damaged one are dropped too, so a half-read file restores
        // nobody.
        records.clear();
    }
    if (!fromFile)
        UnlockItemByID(0);
    // Without a readable file the records are empty and this does nothing.
    CreateUnlockedNPC(records);
}
