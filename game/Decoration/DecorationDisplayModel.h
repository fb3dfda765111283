#pragma once
// DecorationDisplayModel: the decoration scene's model over the one room it shows (the room of
// BuildingCollection::CurrentRoomID, looked up once), coupling each change of the room with the same
// change of the player's stock: placing a decoration takes a copy out of the inventory and removing it
// gives the copy back; a greenhouse plant placed on a bench leaves its greenhouse slot and returns to
// the first free one when removed. Every room change is saved at once by the room; the sub-scene last
// zoomed into is kept in memory until the next save. The other operations read the room's layout.
//
// Made through its Factory, with the inventory as the one argument; the container adds the game
// manager, whose classic model holds the buildings and the greenhouse (BindFactory).

#include "game/Buildings/DecorationItemInfo.h"
#include "platform/DI/Container.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BuildingCollection;
class Inventory;
class LSystemPlantCollection;
class RoomArea;
class SceneUnlockSO;
struct NPCDialogueSO;

namespace Platform::Assets {
class Loader;
struct AssetReference;
} // namespace Platform::Assets

class DecorationDisplayModel {
public:
    using Factory = Platform::DI::Factory<DecorationDisplayModel, std::shared_ptr<Inventory>>;
    // Binds the Factory: the game manager's buildings, greenhouse and the asset loader.
    static void BindFactory(Platform::DI::Container& container);

    DecorationDisplayModel(std::shared_ptr<Inventory> playerInventory,
                           std::shared_ptr<BuildingCollection> rooms,
                           std::shared_ptr<LSystemPlantCollection> plants, Platform::Assets::Loader* loader);

    // The menu of the scene keeps its current cells here.
    DecorationItemList MenuItemList;

    // Refills the display texts of the saved records; true.
    bool SetupRoomData();
    void AddItemToRoomArea(const DecorationItemPtr& itemInfoToAdd);
    void RemoveItemFromRoomArea(const DecorationItemPtr& itemToRemove);
    // A wallpaper or flooring dropped over the one in place: a copy of the new one out of the
    // inventory, one of the old one back, and the record in place takes the new one's id and texts.
    void ChangeItemInformation(const DecorationItemPtr& originalItem, const DecorationItemInfo& changeToItem);
    void UpdateItemInformation(const DecorationItemPtr& itemToUpdate);
    bool UnlockSubSceneByName(const std::string& subSceneName, int32_t decorationItemID, bool finishSubScene);
    void UnlockFinishScene();
    // Written with the next save of the collection, not at once.
    void SaveLastSubScene(const std::string& cameraStateName);

    const std::vector<DecorationItemPtr>& GetAllRoomItems() const;
    std::string GetCameraOverallStateName() const;
    std::vector<SceneUnlockSO> GetUnlockedSubScenes() const;
    std::vector<SceneUnlockSO> GetLockedSubScenes() const;
    std::string GetTagForUnlockedScene(const std::string& subSceneName) const;
    std::string GetRoomName() const;
    const Platform::Assets::AssetReference* GetRoomPreviewImage() const;
    std::string GetRoomFinishDescription() const;
    std::optional<NPCDialogueSO> GetRoomStartDialgoueData() const;
    std::optional<NPCDialogueSO> GetRoomFinishBeforeSeedpackDialogueData() const;
    std::optional<NPCDialogueSO> GetRoomFinishAfterSeedpackDialogueData() const;
    int32_t GetUnlockPlantCardID() const;
    bool HideCleanUI() const;
    // Whether no greenhouse slot is free (a plant then cannot leave the room).
    bool IsGreenhouseFull() const;

    // The room shown; none when no building holds the current room id.
    const std::shared_ptr<RoomArea>& CurrentRoom() const { return currentRoom; }

private:
    std::shared_ptr<Inventory> playerInventory;
    std::shared_ptr<LSystemPlantCollection> plants_;
    Platform::Assets::Loader* loader_;
    std::shared_ptr<RoomArea> currentRoom;
};
