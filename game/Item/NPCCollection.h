#pragma once
// The player's characters, saved in "NPC.dat".
//   NPCSaveData     one unlocked character's saved record
//   NPCCollection   one NPC per character of the catalogue, keyed by its id; its unlock list holds the
//                   unlocked characters in unlock order
//
// "NPC.dat" is the classic encrypted JSON list of one record per unlocked character, in unlock order:
// "ID", "StoryPieceIDs", "StoryResponses" ("id|text" entries), "PlantGrowthCountSinceLastUnlock",
// "NextStoryDeliveryGrowthCount", "HasUnlockedStoryToView", "Letters", and "LetterResponses" (the
// progression letters' replies, "id|text"; a file without it reads no replies). No readable copy is
// kept beside it; one an older build left ("NPC.dat.txt") is deleted at the next save.
//
// Only a missing or damaged file unlocks character 0: a readable file is taken as it is. A damaged one
// is logged ("NPC save file loading error: "), reported (set aside, the account marked) and never written
// over. A fresh install writes nothing until the first change.

#include "game/Item/Collection.h"
#include "game/SaveSystem/Classic/ISavable.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

struct NPCSaveData {
    int32_t ID = 0;
    std::vector<int32_t> StoryPieceIDs;
    std::vector<std::string> StoryResponses;
    int32_t PlantGrowthCountSinceLastUnlock = 0;
    int32_t NextStoryDeliveryGrowthCount = 0;
    bool HasUnlockedStoryToView = false;
    std::vector<int32_t> Letters;
    std::vector<std::string> LetterResponses;
};

class NPCCollection : public Collection, public ISavable {
public:
    static constexpr const char* FileName = "NPC.dat";
    // The readable copy older builds wrote beside the save.
    static constexpr const char* OlderReadableCopyName = "NPC.dat.txt";

    explicit NPCCollection(std::shared_ptr<const NPCCollectionSO> collectionData = nullptr);

    void Save() override;
    void Load() override;

    std::shared_ptr<NPC> GetNpc(int32_t id) const;
    // The unlocked characters in unlock order.
    std::vector<std::shared_ptr<NPC>> UnlockedNPCs() const;
    void CreateUnlockedNPC(const std::vector<NPCSaveData>& records);
    // The records of the unlocked characters, in unlock order.
    std::vector<NPCSaveData> SaveRecords() const;

    // The records of a stored file, up to the first damaged one; `damage` names it (empty when none).
    static std::vector<NPCSaveData> ReadRecords(const nlohmann::json& stored, std::string& damage);
};
