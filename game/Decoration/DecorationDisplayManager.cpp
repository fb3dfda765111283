#include "game/Decoration/DecorationDisplayManager.h"

#include "game/Decoration/DecorationDisplayModel.h"
#include "game/Decoration/IDecorationScreen.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Render/SpriteRenderer.h"

#include <algorithm>

using Platform::Engine::GameObject;
using Platform::Engine::Ref;

Ref<DecorationDisplayManager> DecorationDisplayManager::instance;

std::string DecorationDisplayManager::PrefabPathFor(DecorationItemType type) {
    switch (type) {
    case DecorationItemType::WallItem:
        return "Prefabs/Decoration/Items/WallItem";
    case DecorationItemType::FloorItem:
        return "Prefabs/Decoration/Items/FloorItem";
    case DecorationItemType::GreenhousePlantBenchItem:
        return "Prefabs/Decoration/Items/GreenhousePlantBenchItem";
    case DecorationItemType::PetBed:
        return "Prefabs/Decoration/Items/PetBedItem";
    default:
        return "Prefabs/Decoration/Items/BenchItem";
    }
}

void DecorationDisplayManager::Awake() {
    if (!instance)
        instance = this;
}

DecorationItemPtr DecorationDisplayManager::RecordOf(const GameObject& object) const {
    for (const auto& [o, record] : addedItemObjects_)
        if (o.Get() == &object)
            return record;
    return nullptr;
}

void DecorationDisplayManager::Remember(GameObject& object, DecorationItemPtr record) {
    std::erase_if(addedItemObjects_, [&](const auto& e) { return !e.first || e.first.Get() == &object; });
    addedItemObjects_.emplace_back(&object, std::move(record));
}

void DecorationDisplayManager::SetWallOrFloorObject(GameObject& object, const DecorationItemPtr& record) {
    if (object.CompareTag("Wall")) {
        WallObject = &object;
        WallObjectInfo = record;
    } else if (object.CompareTag("Floor")) {
        FloorObject = &object;
        FloorObjectInfo = record;
    }
}

void DecorationDisplayManager::AddItemToRoom(GameObject& createdItem,
                                             const DecorationItemPtr& createdItemInfo,
                                             GameObject* parentItem) {
    if (!createdItemInfo)
        return;
    createdItemInfo->Position = createdItem.GetTransform().LocalPosition();
    createdItemInfo->Depth = createdItem.Layer();
    if (auto* sprite = createdItem.GetComponent<Platform::Render::SpriteRenderer>())
        createdItemInfo->Flipped = sprite->FlipX();
    if (parentItem)
        createdItemInfo->ParentItem = RecordOf(*parentItem);

    const DecorationItemPtr known = RecordOf(createdItem);
    if (known &&
        (known->Type == DecorationItemType::Wallpaper || known->Type == DecorationItemType::Flooring)) {
        if (Model)
            Model->ChangeItemInformation(known, *createdItemInfo);
    } else if (known) {
        if (Model)
            Model->UpdateItemInformation(known);
    } else {
        createdItemInfo->PrefabPath = PrefabPathFor(createdItemInfo->Type);
        Remember(createdItem, createdItemInfo);
        if (Model)
            Model->AddItemToRoomArea(createdItemInfo);
    }
}

bool DecorationDisplayManager::RemoveItem(GameObject& object) {
    const DecorationItemPtr record = RecordOf(object);
    if (!record)
        return true;
    if (record->Type == DecorationItemType::GreenhousePlantBenchItem && Model && Model->IsGreenhouseFull()) {
        if (ShowGreenhouseFullDialogue)
            ShowGreenhouseFullDialogue();
        return false;
    }
    if (Model)
        Model->RemoveItemFromRoomArea(record);
    std::erase_if(addedItemObjects_, [&](const auto& e) { return !e.first || e.first.Get() == &object; });
    return true;
}
