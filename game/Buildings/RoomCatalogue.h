#pragma once
// The room catalogue's layouts: read-only data assets that say what each room holds.
//   SceneUnlockSO   one sub-scene: an area of a room that opens separately (free or priced)
//   ScenePieceSO    a fixed piece of a room (wall, floor, bench), an item definition
//   SceneSO         one room layout: its pieces, sub-scenes, camera states, dialogues and previews
// The rooms themselves are RoomSO (game/Item/ItemSO.h), gathered by RoomCollectionSO
// (game/Item/Catalogs.h). Every picture and template is a catalogue key, never a file path.

#include "game/Dialogue/NPCDialogueSO.h"
#include "game/Item/ItemSO.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SceneUnlockSO {
public:
    std::string SubSceneName;
    std::string CameraAnimatorStateName;
    int32_t DogTreatAmount = 0; // price in Vor Adivis; 0 is free
    std::string Title;
    std::string Description;
    Platform::Core::Vector2 ZoomButtonPosition{0, 0};
    std::string TagToAddAfterUnlock;
    bool FinishSubScene = false;
};

class ScenePieceSO : public ItemSO {
public:
    DecorationItemType Type = DecorationItemType::SceneItem;
    std::string PrefabPath; // the piece's template key
    Platform::Core::Vector3 InitialGlobalPosition;
    int32_t LayerId = 0;
    // Tags of the template ("Wall", "Floor", "Bench").
    std::vector<std::string> Tags;

    bool HasValidAssetReferences() const override { return true; }
};

class SceneSO : public Platform::Assets::DataObject {
public:
    std::string Name;
    Platform::Assets::AssetReference RoomPreviewSprite;
    std::vector<std::shared_ptr<const ScenePieceSO>> ScenePieces;
    std::string OverallCameraAnimatorStateName;
    std::vector<SceneUnlockSO> SubScenes;
    Platform::Assets::AssetReference VirtualCameraGroupTemplate;
    std::string FinishRoomDescription;
    std::optional<NPCDialogueSO> StartRoomDialogueData;
    std::optional<NPCDialogueSO> FinishRoomBeforeSeedPackDialogueData;
    std::optional<NPCDialogueSO> FinishRoomAfterSeedPackDialogueData;
    int32_t UnlockPlantCardID = 0;
    bool hideCleanUI = false;

    bool HideCleanUI() const { return hideCleanUI; }
};
