/*
 * Loads the player's state through a fixed list of steps, then serves pot changes on what was
 * loaded. Each load runs inside Step, which turns an exception into a log line and a telemetry
 * report; a collection that fails to load leaves its pointer null, so the later methods test
 * theirs before use. The game state is different: the constructor puts initial values in place of
 * a failed load, so it is read without a test. EquipPot relies on UnequipPot to release the old
 * pot before the new one is recorded.
 */
#include "game/Hub/UIManagementModel.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/Item/NPCCollection.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/SaveSystem/Classic/ExperimentSaveData.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Telemetry/IBackend.h"
#include "game/Util/Log.h"
#include "platform/DI/Container.h"

namespace DI = Platform::DI;

namespace {

// The factory bound in the container as a plain function, or none.
template <class Product, class... Args>
UIManagementModel::Make<Product, Args...> FactoryOf(DI::Container& container) {
    // An unbound factory becomes an empty function, which MakeAndLoad takes as a step with nothing
    // to do.
    auto factory = container.TryResolve<DI::Factory<Product, Args...>>();
    if (!factory)
        return nullptr;
    // The factory handle is captured by value because the returned function outlives this call.
    return [factory](Args... args) { return factory->Create(std::move(args)...); };
}

// Makes a collection with its factory, when there is one, and loads it.
template <class Product, class... Args>
std::shared_ptr<Product> MakeAndLoad(const UIManagementModel::Make<Product, Args...>& make, Args... args) {
    if (!make)
        return nullptr;
    auto product = make(std::move(args)...);
    // An exception from Load skips the return, so the caller's assignment never happens and its
    // member stays null.
    if (product)
        product->Load();
    return product;
}

} // namespace

UIManagementModel::Slots UIManagementModel::Slots::FromContainer(DI::Container& container) {
    Slots slots;
    slots.Inventory = FactoryOf<::Inventory>(container);
    slots.NPCCollection = FactoryOf<::NPCCollection, std::shared_ptr<const NPCCollectionSO>>(container);
    slots.PlantCollection = FactoryOf<ILSystemPlantCollection>(container);
    slots.DogTreat = FactoryOf<IDogTreat>(container);
    slots.Pots = FactoryOf<PotCollection>(container);
    slots.Pets = FactoryOf<PetCollection, std::shared_ptr<const PetCollectionSO>>(container);
    slots.Rooms = FactoryOf<BuildingCollection>(container);
    return slots;
}

UIManagementModel::UIManagementModel(std::shared_ptr<const NPCCollectionSO> npcData,
                                     std::shared_ptr<const PetCollectionSO> petData, IHost& host, Slots slots,
                                     std::shared_ptr<Orvane::Tessary::Telemetry::IBackend> telemetry)
    : host_(host), telemetry_(std::move(telemetry)) {
    // The member is set before the host is called, and both hold the same object, so a change made
    // through one is seen by the other.
    Step(GameStateNew::FileName, [&] {
        savedGameState_ = std::make_shared<GameStateNew>(SaveAndLoadData::LoadGameState());
        host_.SetGameStateData(savedGameState_);
    });
    // Null when the load threw before the assignment. If only the host call threw, the loaded
    // state is kept.
    if (!savedGameState_) {
        // The game state is what every later step reads: a new player's values when it could not be had.
        savedGameState_ = std::make_shared<GameStateNew>(SaveAndLoadData::SetGameStateInitialValues());
        host_.SetGameStateData(savedGameState_);
    }
    // The account record also takes the corrupt mark of damage met before it existed (the game state,
    // the emotional-naming texts). Its custom id is the login secret: crash telemetry is told the
    // backend's player id after login instead.
    Step(GameAccount::FileName, [&] {
        host_.SetAccountInfo(std::make_shared<GameAccount>(SaveAndLoadData::LoadGameAccountInfo()));
    });
    Step(EventSaveData::FileName,
         [&] { host_.SetEventSaveData(std::make_shared<::EventSaveData>(EventSaveData::Load())); });
    Step(ExperimentSaveData::FileName, [&] {
        host_.SetExperimentSaveData(std::make_shared<::ExperimentSaveData>(ExperimentSaveData::Load()));
    });
    // The dereference relies on the block above, which has filled savedGameState_ by now.
    Step("PlantCardCondition.dat", [&] { host_.InitialiseUnlockedPlantCards(*savedGameState_); });
    Step("Inventory.dat", [&] { playerInventory_ = MakeAndLoad(slots.Inventory); });
    Step("NPC.dat", [&] { npcCollection_ = MakeAndLoad(slots.NPCCollection, npcData); });
    Step("PlantCollection.dat", [&] { plantCollection_ = MakeAndLoad(slots.PlantCollection); });
    Step("DogTreatAmount", [&] { dogTreat_ = MakeAndLoad(slots.DogTreat); });
    Step("PotCollection.dat", [&] { pots_ = MakeAndLoad(slots.Pots); });
    Step("PetCollection.dat", [&] { pets_ = MakeAndLoad(slots.Pets, petData); });
    Step("BuildingCollection.dat", [&] { rooms_ = MakeAndLoad(slots.Rooms); });
}

// Catches whatever the step throws, so the constructor goes on to the next one. If the inventory's
// Load throws a runtime_error with the text "no data", the log line reads "Classic load order:
// loading Inventory.dat failed: no data".
void UIManagementModel::Step(const char* fileKind, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Log::Error(std::string("Classic load order: loading ") + fileKind + " failed: " + e.what());
        // Taken inside the handler, where current_exception still refers to the exception being
        // handled with its original type.
        if (telemetry_)
            telemetry_->LogException(std::current_exception());
    } catch (...) {
        Log::Error(std::string("Classic load order: loading ") + fileKind + " failed");
        if (telemetry_)
            telemetry_->LogException(std::current_exception());
    }
}

// Does nothing when the inventory did not load or the definition is null.
void UIManagementModel::AddRewardToInventory(std::shared_ptr<const ItemSO> rewardItem) {
    if (playerInventory_ && rewardItem)
        playerInventory_->AddItem(std::make_shared<::Item>(std::move(rewardItem)));
}

TutorialState UIManagementModel::GetCurrentTutorialState() const {
    return savedGameState_->CurrentTutorialState;
}

void UIManagementModel::RewardPotItemToPlayerByID(int itemID) {
    if (playerInventory_)
        static_cast<void>(playerInventory_->AddItemByID(itemID)); // a missing definition is logged there
    if (pots_)
        pots_->AddItemToCollectionByID(itemID);
}

// A non-empty plantID takes precedence over currentPlant. The old pot must come off first, because
// its id is read from the plant and the new id overwrites it. If a stored plant wears pot 5 and
// gets pot 7, a copy of 5 returns to the inventory, the plant records 7, and one copy of 7 leaves
// the inventory. A missing collection or current plant returns before anything has changed.
void UIManagementModel::EquipPot(int potID, const std::string& plantID, bool currentPlant) {
    if (!plantID.empty()) {
        if (!plantCollection_) {
            Log::Error("No plant collection to equip pot " + std::to_string(potID) + " on plant " + plantID);
            return;
        }
        // The id is passed on untested because UnequipPot ignores ids below 0.
        UnequipPot(plantCollection_->StoredPlantPotID(plantID), plantID, false);
        plantCollection_->EquipPotOnStoredPlant(plantID, potID);
    } else if (currentPlant) {
        LSystemPlant* plant = host_.CurrentPlantForPots();
        if (!plant) {
            Log::Error("No current plant to equip pot " + std::to_string(potID));
            return;
        }
        UnequipPot(plant->EquippedPotID, "", true);
        plant->EquippedPotID = potID;
        // Saved after the assignment, so the saved plant carries the new pot id.
        host_.SaveCurrentPlant();
    }
    // A negative id has already been written on the plant and the old pot released; there is no
    // copy to mark as worn or remove.
    if (potID >= 0) {
        if (pots_)
            pots_->SaveEquipPotToPlant(potID, plantID, currentPlant);
        if (playerInventory_)
            playerInventory_->RemoveItemByID(potID, ItemType::Pot);
    }
}

// Leaves the plant's own pot id as it is; EquipPot writes the new one right after this call.
void UIManagementModel::UnequipPot(int potID, const std::string& plantID, bool currentPlant) {
    if (potID < 0)
        return;
    if (pots_)
        pots_->SaveUnequipPotToPlant(potID, plantID, currentPlant);
    if (playerInventory_)
        static_cast<void>(playerInventory_->AddItemByID(potID));
}

void UIManagementModel::ChangePotFromCurrentPlantToGreenhouse(int potID,
                                                              const std::string& greenHousePlantID) {
    if (potID < 0 || !pots_)
        return;
    // Empty text with true stands for the current plant. The inventory is not touched because the
    // copy only changes wearer: it was not free before and is not free afterwards.
    pots_->SaveUnequipPotToPlant(potID, "", true);
    pots_->SaveEquipPotToPlant(potID, greenHousePlantID, false);
}
