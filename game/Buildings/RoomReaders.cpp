#include "game/Buildings/RoomReaders.h"

#include "game/Buildings/RoomCatalogue.h"
#include "game/Dialogue/NPCDialogueReader.h"
#include "game/Item/Catalogs.h"
#include "game/Item/ItemFieldReaders.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::Buildings {

namespace {

using namespace Item::Fields;

const Json& List(const Json& json, const char* name) {
    static const Json empty = Json::array();
    const Json* v = Member(json, name);
    if (!v)
        return empty;
    if (!v->is_array())
        Fail(name, "is not a list");
    return *v;
}

void ReadVector3(const Json& json, const char* name, Platform::Core::Vector3& out) {
    if (const Json* v = Member(json, name)) {
        if (!v->is_array() || (v->size() != 2 && v->size() != 3))
            Fail(name, "is not a list of two or three numbers");
        float parts[3] = {0, 0, 0};
        for (size_t i = 0; i < v->size(); ++i) {
            auto n = Platform::JsonInput::FloatNumber((*v)[i]);
            if (!n)
                Fail(name, "is not a list of numbers in range");
            parts[i] = *n;
        }
        out = {parts[0], parts[1], parts[2]};
    }
}

void ReadDialogue(const Json& json, const char* name, std::optional<NPCDialogueSO>& out) {
    const Json* v = Member(json, name);
    if (!v)
        return;
    if (!v->is_object())
        Fail(name, "is not a dialogue");
    try {
        out = ReadNPCDialogue(*v);
    } catch (const NPCDialogueReadError& e) {
        Fail(name, e.what());
    }
}

std::shared_ptr<const ScenePieceSO> ReadPiece(const Json& json) {
    if (!json.is_object())
        Fail("ScenePieces", "holds an entry that is not a piece");
    auto piece = std::make_shared<ScenePieceSO>();
    ReadItem(json, *piece);
    ReadKind(json, "Type", piece->Type);
    ReadText(json, "PrefabPath", piece->PrefabPath);
    ReadVector3(json, "InitialGlobalPosition", piece->InitialGlobalPosition);
    ReadInt(json, "LayerId", piece->LayerId);
    for (const auto& tag : List(json, "Tags")) {
        if (!tag.is_string())
            Fail("Tags", "holds a tag that is not text");
        piece->Tags.push_back(tag.get<std::string>());
    }
    return piece;
}

SceneUnlockSO ReadSubScene(const Json& json) {
    if (!json.is_object())
        Fail("SubScenes", "holds an entry that is not a sub-scene");
    SceneUnlockSO sub;
    ReadText(json, "SubSceneName", sub.SubSceneName);
    ReadText(json, "CameraAnimatorStateName", sub.CameraAnimatorStateName);
    ReadInt(json, "DogTreatAmount", sub.DogTreatAmount);
    if (sub.DogTreatAmount < 0)
        Fail("DogTreatAmount", "is below 0");
    ReadText(json, "Title", sub.Title);
    ReadText(json, "Description", sub.Description);
    ReadVector(json, "ZoomButtonPosition", sub.ZoomButtonPosition);
    ReadText(json, "TagToAddAfterUnlock", sub.TagToAddAfterUnlock);
    ReadBool(json, "FinishSubScene", sub.FinishSubScene);
    return sub;
}

void ReadScene(const Json& json, SceneSO& scene) {
    ReadText(json, "Name", scene.Name);
    ReadReference(json, "RoomPreviewSprite", scene.RoomPreviewSprite);
    for (const auto& piece : List(json, "ScenePieces"))
        scene.ScenePieces.push_back(ReadPiece(piece));
    ReadText(json, "OverallCameraAnimatorStateName", scene.OverallCameraAnimatorStateName);
    for (const auto& sub : List(json, "SubScenes"))
        scene.SubScenes.push_back(ReadSubScene(sub));
    ReadReference(json, "VirtualCameraGroupTemplate", scene.VirtualCameraGroupTemplate, AssetKind::Any);
    ReadText(json, "FinishRoomDescription", scene.FinishRoomDescription);
    ReadDialogue(json, "StartRoomDialogueData", scene.StartRoomDialogueData);
    ReadDialogue(json, "FinishRoomBeforeSeedPackDialogueData", scene.FinishRoomBeforeSeedPackDialogueData);
    ReadDialogue(json, "FinishRoomAfterSeedPackDialogueData", scene.FinishRoomAfterSeedPackDialogueData);
    ReadInt(json, "UnlockPlantCardID", scene.UnlockPlantCardID);
    ReadBool(json, "hideCleanUI", scene.hideCleanUI);
}

void ReadRoom(const Json& json, RoomSO& room, DataReadContext& context) {
    ReadItem(json, room);
    ReadReference(json, "previewForDecoItems", room.previewForDecoItems);
    room.SceneConfigurationData = ReadLinked<SceneSO>(json, "SceneConfigurationData", context);
    ReadInt(json, "buildingId", room.buildingId);
    if (room.ID < 40000)
        Fail("ID", "is not a room id (40000 and above)");
}

} // namespace

void RegisterReaders(Platform::Assets::Loader& loader) {
    Register<RoomSO>(loader, "RoomSO", ReadRoom);
    Register<SceneSO>(loader, "SceneSO",
                      [](const Json& json, SceneSO& scene, DataReadContext&) { ReadScene(json, scene); });
    Register<RoomCollectionSO>(loader, "RoomCollectionSO",
                               [](const Json& json, RoomCollectionSO& rooms, DataReadContext& context) {
                                   ReadLinkedList(json, "RoomCollection", context, rooms.RoomCollection);
                                   rooms.OnEnable();
                               });
}

std::shared_ptr<const RoomCollectionSO> ShippedRooms(Platform::Assets::Loader& loader) {
    try {
        return loader.ReadDataNow<RoomCollectionSO>(RoomCollectionKey);
    } catch (const std::exception& e) {
        Platform::Core::Console::Error(std::string("The room catalogue could not be read: ") + e.what());
        return nullptr;
    }
}

void RoomCollectionInstaller::InstallBindings(Platform::DI::Container& container) {
    auto loader = container.TryResolve<Platform::Assets::Loader>();
    if (auto rooms = loader ? ShippedRooms(*loader) : nullptr)
        container.Bind<RoomCollectionSO>().FromInstance(std::const_pointer_cast<RoomCollectionSO>(rooms));
}

} // namespace Orvane::Tessary::Buildings
