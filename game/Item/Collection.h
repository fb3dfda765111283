#pragma once
// The characters and their story letters.
//   Collection   an item that owns a list of members and the ids unlocked so far, in unlock order
//   NPC          one character; its members are its story letters (ids 0, 1, 2... in delivery order),
//                with the player's replies, the growth counts that pace the next letter, and the
//                progression letters it has sent (with their replies)
//
// Replies are kept as typed; their saved form is the id in decimal, "|", then the text (which may hold
// further "|").

#include "game/Item/Item.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Collection : public ::Item {
public:
    using ::Item::Item;

    // Something unlocked has not been seen yet.
    bool UnlockedItemToView = false;

    // Appends a member's id to the unlock list; an id below 0, not a member or already unlocked logs
    // "Cannot unlock this item. Item's ID is: " + id and changes nothing. True when it was unlocked.
    bool UnlockItemByID(int32_t IDToUnlock);
    // The member whose id is the number unlocked so far, unlocked and marked unseen; null when there is
    // none (all delivered).
    std::shared_ptr<::Item> UnlockNextItem();
    const std::vector<int32_t>& GetUnlockedItemList() const { return unlockItemIDList; }
    bool IsUnlocked(int32_t id) const;
    std::shared_ptr<::Item> GetCollectionItemByID(int32_t id) const;
    int32_t GetTotalNumberOfCollection() const { return static_cast<int32_t>(IDToItemLookupList.size()); }
    void ResetUnlockedIndicator() { UnlockedItemToView = false; }

protected:
    std::vector<int32_t> unlockItemIDList;
    std::map<int32_t, std::shared_ptr<::Item>> IDToItemLookupList;
};

class NPC : public Collection {
public:
    explicit NPC(std::shared_ptr<const NPCSO> data);

    int32_t PlantGrowthCountSinceLastUnlock = 0;
    // 0 until drawn: the counted growths after which the next letter comes.
    int32_t NextStoryDeliveryGrowthCount = 0;
    std::map<int32_t, std::string> StoryResponses;
    // Progression letters received, each once, in the order received.
    std::vector<int32_t> Letters;
    // Replies to progression letters, by letter id.
    std::map<int32_t, std::string> LetterResponses;

    const NPCSO& Data() const { return *npcData; }
    const std::shared_ptr<const NPCSO>& DataPointer() const { return npcData; }

    // The member whose id is the number of unlocked stories minus one, or null.
    std::shared_ptr<::Item> GetLastUnlockedStory() const;
    // Stores or replaces the reply, only for an unlocked story.
    void AddStoryResponse(int32_t storyID, std::string response);
    std::optional<std::string> GetStoryResponse(int32_t storyID) const;
    std::vector<std::string> ReturnStoryResponseInSavedFormat() const;
    // Each entry split at its first "|"; an entry without one or with an id that is no decimal number
    // is logged and skipped.
    void LoadStoryResponseFromSave(const std::vector<std::string>& entries);
    // A progression letter joins `Letters` unless it is there.
    void AddLetter(int32_t id);
    bool HasLetter(int32_t id) const;
    void AddLetterResponse(int32_t letterID, std::string response);
    std::vector<std::string> ReturnLetterResponseInSavedFormat() const;
    void LoadLetterResponseFromSave(const std::vector<std::string>& entries);

    // A letter of this character as shown (one of its stories, or one of its progression letters wrapped
    // in an Item): whether it is one of its stories (the same definition).
    bool IsStory(const ::Item& letter) const;
    // The reply kept for that letter: the story's reply, else the progression letter's.
    std::optional<std::string> GetReply(const ::Item& letter) const;
    // Keeps the reply where it belongs: an unlocked story's reply, or a received progression letter's;
    // false (nothing kept) otherwise.
    bool StoreReply(const ::Item& letter, std::string response);

    const Platform::Assets::AssetReference& GetNPCTabSpritePath() const {
        return npcData->TabSpriteReference();
    }
    const Platform::Assets::AssetReference& GetNPCInfoPanelBackground() const {
        return npcData->NPCInfoPanelBackground;
    }
    const std::vector<Platform::Assets::AssetReference>& GetFavouritePlantSpriteReferences() const {
        return npcData->FavouritePlantSpriteReferences();
    }
    const Platform::Assets::AssetReference& GetNPCLetterPanelTemplateReference() const {
        return npcData->LetterPanelTemplateReference();
    }
    const std::vector<std::string>& GetCorrespondingPlantTypes() const {
        return npcData->CorrespondingPlantType;
    }
    int32_t GetStoryDeliveryMaxPlantGrowthCount() const { return npcData->MaxPlantGrowthsBetweenLetters(); }
    const Platform::Assets::AssetReference& GetNPCClosedEnvelopeSpriteReference() const {
        return npcData->ClosedEnvelopeSpriteReference();
    }
    const Platform::Assets::AssetReference& GetNPCSignatureSpriteReference() const {
        return npcData->SignatureSpriteReference();
    }

private:
    std::shared_ptr<const NPCSO> npcData;
};
