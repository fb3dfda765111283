#pragma once
// UIManagementModel: the classic aggregate of the player's state. Constructing it is the classic load
// order, each step finished before the next:
//    1 game state ("GameStateNew.dat")        7 characters ("NPC.dat")
//    2 account record ("AccountInfo.dat")     8 plant collection ("PlantCollection.dat")
//    3 special-event record ("EventData.dat") 9 Vor Adivis (the game state's `DogTreatAmount`)
//    4 experiment switches                   10 pots ("PotCollection.dat")
//    5 plant cards (through the host)        11 pets ("PetCollection.dat")
//    6 inventory ("Inventory.dat")           12 rooms ("BuildingCollection.dat")
// Steps 6 to 12 make their collection with a factory bound by the collection's own code; a slot
// without a factory stays empty and its step does nothing. A step that raises is logged with its file
// and the order goes on, so construction always completes.
//
//   IHost      what the load order hands its records to (the game manager)
//   Slots      the factories of steps 6 to 12
//   pots       a granted pot is a free copy in the inventory and a copy in the pot collection;
//              equipping takes the free copy and gives the old pot's copy back, so the inventory,
//              the pot collection and the plants stay in step. Pot ids below 0 (the default pot)
//              touch neither.

#include "game/Hub/IDogTreat.h"
#include "game/Hub/ILSystemPlantCollection.h"
#include "game/Hub/IPlantPotTransfer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class BuildingCollection;
class EventSaveData;
class Inventory;
class ItemSO;
class NPCCollection;
class NPCCollectionSO;
class PetCollection;
class PetCollectionSO;
class PotCollection;
enum class TutorialState : int32_t;
class ExperimentSaveData;
class GameAccount;
class GameStateNew;
class LSystemPlant;

namespace Platform::DI {
class Container;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}

class UIManagementModel final : public IPlantPotTransfer {
public:
    class IHost {
    public:
        virtual ~IHost() = default;
        virtual void SetGameStateData(std::shared_ptr<GameStateNew> state) = 0;
        virtual void SetAccountInfo(std::shared_ptr<GameAccount> account) = 0;
        virtual void SetEventSaveData(std::shared_ptr<::EventSaveData> record) = 0;
        virtual void SetExperimentSaveData(std::shared_ptr<::ExperimentSaveData> record) = 0;
        virtual void InitialiseUnlockedPlantCards(GameStateNew& state) = 0;
        // The current plant, for EquipPot; null while there is none.
        virtual LSystemPlant* CurrentPlantForPots() = 0;
        virtual void SaveCurrentPlant() = 0;
    };

    template <class Product, class... Args>
    using Make = std::function<std::shared_ptr<Product>(Args...)>;
    struct Slots {
        Make<::Inventory> Inventory;
        Make<::NPCCollection, std::shared_ptr<const NPCCollectionSO>> NPCCollection;
        Make<ILSystemPlantCollection> PlantCollection;
        Make<IDogTreat> DogTreat;
        Make<PotCollection> Pots;
        Make<PetCollection, std::shared_ptr<const PetCollectionSO>> Pets;
        Make<BuildingCollection> Rooms;
        // The factories the container holds; none for each one not bound.
        static Slots FromContainer(Platform::DI::Container& container);
    };

    UIManagementModel(std::shared_ptr<const NPCCollectionSO> npcData,
                      std::shared_ptr<const PetCollectionSO> petData, IHost& host, Slots slots,
                      std::shared_ptr<Orvane::Tessary::Telemetry::IBackend> telemetry = nullptr);

    const std::shared_ptr<GameStateNew>& SavedGameState() const { return savedGameState_; }
    const std::shared_ptr<::Inventory>& PlayerInventory() const { return playerInventory_; }
    const std::shared_ptr<::NPCCollection>& NPCCollectionAndStories() const { return npcCollection_; }
    const std::shared_ptr<ILSystemPlantCollection>& PlantCollection() const { return plantCollection_; }
    const std::shared_ptr<IDogTreat>& DogTreatCurrency() const { return dogTreat_; }
    const std::shared_ptr<PotCollection>& Pots() const { return pots_; }
    const std::shared_ptr<PetCollection>& Pets() const { return pets_; }
    const std::shared_ptr<BuildingCollection>& Rooms() const { return rooms_; }

    // One copy of the definition into the inventory.
    void AddRewardToInventory(std::shared_ptr<const ItemSO> rewardItem);
    TutorialState GetCurrentTutorialState() const;
    // A free copy in the inventory and one more in the pot collection.
    void RewardPotItemToPlayerByID(int itemID);
    // With a non-empty plantID the stored plant's present pot comes off and potID is recorded on it;
    // otherwise, when currentPlant is set, the same for the current plant (saved). Then a pot of 0 or
    // more is recorded as worn in the pot collection and its free copy leaves the inventory.
    void EquipPot(int potID, const std::string& plantID, bool currentPlant);
    // A pot of 0 or more stops being worn and its copy is free again in the inventory.
    void UnequipPot(int potID, const std::string& plantID, bool currentPlant);
    // The current plant's pot record moves to the plant that has just entered the greenhouse; the
    // copy stays worn.
    void ChangePotFromCurrentPlantToGreenhouse(int potID, const std::string& greenHousePlantID) override;

private:
    // Runs one step; a raised failure is logged with the file it was reading.
    void Step(const char* fileKind, const std::function<void()>& step);

    IHost& host_;
    std::shared_ptr<Orvane::Tessary::Telemetry::IBackend> telemetry_;
    std::shared_ptr<GameStateNew> savedGameState_;
    std::shared_ptr<::Inventory> playerInventory_;
    std::shared_ptr<::NPCCollection> npcCollection_;
    std::shared_ptr<ILSystemPlantCollection> plantCollection_;
    std::shared_ptr<IDogTreat> dogTreat_;
    std::shared_ptr<PotCollection> pots_;
    std::shared_ptr<PetCollection> pets_;
    std::shared_ptr<BuildingCollection> rooms_;
};
