#pragma once
// NPCLetterUnlockController: the growth observer that paces the characters' story letters.
//   IHost            what it needs of the game: the game state's "CollectionUnlocked", whether the
//                    greenhouse holds a fully grown plant of a species
//   ILetterReceiver  the component of the room that delivers a letter (the letter-arrival presenter)
//   WaitingLetter    a letter not seen yet, with the character who wrote it
//
// A growth of the current plant advances the first unlocked character (in unlock order) whose species
// it is; it counts only while the greenhouse holds a fully grown plant of that species and the current
// plant is not fully grown (otherwise the character's count returns to 0). The first counted growth
// draws the next letter's count from 1 to the character's max (5 when negative), both included; the
// letter comes when the count reaches the draw or the max, and the count restarts with a new draw.
//
// The waiting letter is always a pair of one character and its own last unlocked story: the first
// character in unlock order whose letter is unseen. It stays waiting until its letter panel opens
// (MarkLetterSeen), so a delivery that stops on the way (a refused dialogue, a missing picture) leaves it
// for the next visit.

#include "game/LSystem/IPlantGrowthObserver.h"
#include "game/LSystem/PlantType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class Item;
class NPC;
class NPCCollection;

namespace Platform::Engine {
class GameObject;
}

class NPCLetterUnlockController : public IPlantGrowthObserver {
public:
    class IHost {
    public:
        virtual ~IHost() = default;
        virtual bool CollectionUnlocked() const = 0;
        // Sets a flag of the classic game state by name and saves it.
        virtual void SetGameStateValue(const std::string& name, bool value) = 0;
        virtual bool DoesFullyGrownplantExistByType(PlantType type) const = 0;
    };

    class ILetterReceiver {
    public:
        virtual ~ILetterReceiver() = default;
        virtual void DisplayNPCDialogue(std::shared_ptr<NPC> matchingNPC,
                                        std::shared_ptr<::Item> unlockedStoryItem) = 0;
    };

    struct WaitingLetter {
        std::shared_ptr<NPC> character;
        std::shared_ptr<::Item> letter;
    };

    // A uniform whole number from min to max, both included.
    using Draw = std::function<int32_t(int32_t min, int32_t max)>;

    NPCLetterUnlockController(std::shared_ptr<NPCCollection> collection, std::shared_ptr<IHost> host,
                              Draw draw = {});

    void OnNotifyGrowth(LSystemPlant& plantToSendEvent) override;
    // True once after a growth that unlocked a letter; reading clears it.
    virtual bool HasNewUnlock();
    // Whether a letter waits to be delivered.
    bool HasStoriesToView() const { return GetWaitingLetter().has_value(); }
    std::optional<WaitingLetter> GetWaitingLetter() const;
    // Hands the waiting letter to the target's letter receiver; false (nothing handed) when no letter
    // waits or the target has no receiver.
    bool ShowReceiveLetterFlow(Platform::Engine::GameObject& target);
    // The character's letter has been opened: it no longer waits, and "NPC.dat" is saved.
    void MarkLetterSeen(NPC& character);

    const std::shared_ptr<NPCCollection>& CurrentCollection() const { return currentCollection; }

private:
    void UnlockNextStory(NPC& character);
    int32_t DrawDeliveryCount(const NPC& character) const;
    void Save();

    std::shared_ptr<NPCCollection> currentCollection;
    std::shared_ptr<IHost> host_;
    Draw draw_;
    bool unlockedNewStory = false;
};
