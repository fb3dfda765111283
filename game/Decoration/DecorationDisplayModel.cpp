#include "game/Decoration/DecorationDisplayModel.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/RoomCatalogue.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/Inventory.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "platform/Assets/Loader.h"

namespace {

const std::vector<DecorationItemPtr> NoItems;

} // namespace

void DecorationDisplayModel::BindFactory(Platform::DI::Container& container) {
    std::weak_ptr<Platform::DI::Container> weak = container.shared_from_this();
    container.Bind<Factory>().FromInstance(
        std::make_shared<Factory>(weak, [](Platform::DI::Container& c, std::shared_ptr<Inventory> inventory) {
            auto gameManager = c.TryResolve<GameManager>();
            auto model = gameManager ? gameManager->UIModel : nullptr;
            return std::make_shared<DecorationDisplayModel>(
                std::move(inventory), model ? model->Rooms() : nullptr,
                model ? std::dynamic_pointer_cast<LSystemPlantCollection>(model->PlantCollection()) : nullptr,
                c.TryResolve<Platform::Assets::Loader>().get());
        }));
}

DecorationDisplayModel::DecorationDisplayModel(std::shared_ptr<Inventory> inventory,
                                               std::shared_ptr<BuildingCollection> rooms,
                                               std::shared_ptr<LSystemPlantCollection> plants,
                                               Platform::Assets::Loader* loader)
    : playerInventory(std::move(inventory)), plants_(std::move(plants)), loader_(loader) {
    if (rooms)
        currentRoom = rooms->GetRoom(BuildingCollection::CurrentRoomID);
}

bool DecorationDisplayModel::SetupRoomData() {
    if (currentRoom && loader_)
        currentRoom->EnrichRoomData(*loader_);
    return true;
}

void DecorationDisplayModel::AddItemToRoomArea(const DecorationItemPtr& itemInfoToAdd) {
    if (itemInfoToAdd->Type == DecorationItemInfo::GreenhousePlant) {
        itemInfoToAdd->IsPlant = true;
        if (plants_) {
            itemInfoToAdd->GreenhousePlantId = plants_->PlantToMoveGuid;
            plants_->RemoveGreenhousePlantForDecoration();
        }
    } else if (playerInventory) {
        playerInventory->RemoveItemByID(itemInfoToAdd->ItemID, ItemType::DecorationItem);
    }
    if (currentRoom)
        currentRoom->AddItemToRoom(itemInfoToAdd);
}

void DecorationDisplayModel::RemoveItemFromRoomArea(const DecorationItemPtr& itemToRemove) {
    if (currentRoom)
        currentRoom->RemoveItemFromRoom(itemToRemove);
    if (itemToRemove->Type != DecorationItemInfo::GreenhousePlant) {
        if (playerInventory)
            playerInventory->AddItemByID(itemToRemove->ItemID).Forget();
    } else if (plants_) {
        plants_->PlantToMoveGuid.clear();
        plants_->AddExistingPlantToGreenhouse(itemToRemove->GreenhousePlantId);
    }
}

void DecorationDisplayModel::ChangeItemInformation(const DecorationItemPtr& originalItem,
                                                   const DecorationItemInfo& changeToItem) {
    if (playerInventory) {
        playerInventory->RemoveItemByID(changeToItem.ItemID, ItemType::DecorationItem);
        playerInventory->AddItemByID(originalItem->ItemID).Forget();
    }
    if (changeToItem.Type == DecorationItemType::Wallpaper ||
        changeToItem.Type == DecorationItemType::Flooring)
        originalItem->CopyNameAndSprite(changeToItem);
    if (currentRoom && currentRoom->SaveCallback)
        currentRoom->SaveCallback();
}

void DecorationDisplayModel::UpdateItemInformation(const DecorationItemPtr& itemToUpdate) {
    if (currentRoom)
        currentRoom->UpdateItemInformation(itemToUpdate);
}

bool DecorationDisplayModel::UnlockSubSceneByName(const std::string& subSceneName, int32_t decorationItemID,
                                                  bool finishSubScene) {
    return currentRoom && currentRoom->UnlockSubSceneByName(subSceneName, decorationItemID, finishSubScene);
}

void DecorationDisplayModel::UnlockFinishScene() {
    if (currentRoom)
        currentRoom->UnlockFinishSubScene();
}

void DecorationDisplayModel::SaveLastSubScene(const std::string& cameraStateName) {
    if (currentRoom)
        currentRoom->LastSubScene = cameraStateName;
}

const std::vector<DecorationItemPtr>& DecorationDisplayModel::GetAllRoomItems() const {
    return currentRoom ? currentRoom->RoomItems : NoItems;
}

std::string DecorationDisplayModel::GetCameraOverallStateName() const {
    return currentRoom ? currentRoom->GetCameraOverallStateName() : std::string();
}

std::vector<SceneUnlockSO> DecorationDisplayModel::GetUnlockedSubScenes() const {
    return currentRoom ? currentRoom->GetUnlockedSubScenes() : std::vector<SceneUnlockSO>{};
}

std::vector<SceneUnlockSO> DecorationDisplayModel::GetLockedSubScenes() const {
    return currentRoom ? currentRoom->GetLockedSubScenes() : std::vector<SceneUnlockSO>{};
}

std::string DecorationDisplayModel::GetTagForUnlockedScene(const std::string& subSceneName) const {
    return currentRoom ? currentRoom->GetTagForUnlockedScene(subSceneName) : std::string();
}

std::string DecorationDisplayModel::GetRoomName() const {
    return currentRoom ? currentRoom->GetRoomName() : std::string();
}

namespace {

// The layout of the room, or none.
const SceneSO* LayoutOf(const std::shared_ptr<RoomArea>& room) {
    return room ? room->GetScenedata().get() : nullptr;
}

} // namespace

const Platform::Assets::AssetReference* DecorationDisplayModel::GetRoomPreviewImage() const {
    const SceneSO* layout = LayoutOf(currentRoom);
    return layout ? &layout->RoomPreviewSprite : nullptr;
}

std::string DecorationDisplayModel::GetRoomFinishDescription() const {
    const SceneSO* layout = LayoutOf(currentRoom);
    return layout ? layout->FinishRoomDescription : std::string();
}

std::optional<NPCDialogueSO> DecorationDisplayModel::GetRoomStartDialgoueData() const {
    const SceneSO* layout = LayoutOf(currentRoom);
    return layout ? layout->StartRoomDialogueData : std::nullopt;
}

std::optional<NPCDialogueSO> DecorationDisplayModel::GetRoomFinishBeforeSeedpackDialogueData() const {
    const SceneSO* layout = LayoutOf(currentRoom);
    return layout ? layout->FinishRoomBeforeSeedPackDialogueData : std::nullopt;
}

std::optional<NPCDialogueSO> DecorationDisplayModel::GetRoomFinishAfterSeedpackDialogueData() const {
    const SceneSO* layout = LayoutOf(currentRoom);
    return layout ? layout->FinishRoomAfterSeedPackDialogueData : std::nullopt;
}

int32_t DecorationDisplayModel::GetUnlockPlantCardID() const {
    const SceneSO* layout = LayoutOf(currentRoom);
    return layout ? layout->UnlockPlantCardID : 0;
}

bool DecorationDisplayModel::HideCleanUI() const {
    return currentRoom && currentRoom->HideCleanUI();
}

bool DecorationDisplayModel::IsGreenhouseFull() const {
    return plants_ && plants_->IsGreenhouseFull();
}
