#pragma once
// DecorationDisplayManager: the decoration scene's display manager. It keeps the map from each shown
// object to its room record (the only link between them), writes every confirmed change into the room
// model, which saves the building collection at once, and holds the room's wall and floor objects that
// wallpapers and floorings paint on. Items, rules and the screen reach the running scene's manager
// through the static `instance`.

#include "game/Buildings/DecorationItemInfo.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DecorationDisplayModel;
class IDecorationScreen;

namespace Platform::Engine {
class GameObject;
}

class DecorationDisplayManager : public Platform::Engine::Component {
public:
    using GameObject = Platform::Engine::GameObject;

    // The manager of the running scene.
    static Platform::Engine::Ref<DecorationDisplayManager> instance;

    // The template path a record of each kind is saved with when it enters the room.
    static std::string PrefabPathFor(DecorationItemType type);

    std::shared_ptr<DecorationDisplayModel> Model;
    Platform::Engine::Ref<IDecorationScreen> DecorationScreen;
    // Shown when a greenhouse plant cannot go back to a full greenhouse.
    std::function<void()> ShowGreenhouseFullDialogue;

    Platform::Engine::Ref<GameObject> WallObject;
    DecorationItemPtr WallObjectInfo;
    Platform::Engine::Ref<GameObject> FloorObject;
    DecorationItemPtr FloorObjectInfo;
    // Every object shown, in the order shown.
    std::vector<Platform::Engine::Ref<GameObject>> SceneElements;

    // The record of an object shown or placed (null when it has none).
    DecorationItemPtr RecordOf(const GameObject& object) const;
    void Remember(GameObject& object, DecorationItemPtr record);
    // Tags "Wall" and "Floor" make the room's wall and floor object.
    void SetWallOrFloorObject(GameObject& object, const DecorationItemPtr& record);

    // Writes the object's place into the record and the record into the room: a wallpaper or flooring
    // over the wall or floor replaces the one in place, a known object is updated, a new one enters the
    // room with the template path of its kind. A parent without a record leaves the record without one.
    void AddItemToRoom(GameObject& createdItem, const DecorationItemPtr& createdItemInfo,
                       GameObject* parentItem);
    // False when a greenhouse plant cannot go back (the greenhouse is full; the dialogue is shown).
    bool RemoveItem(GameObject& object);

protected:
    void Awake() override;

private:
    std::vector<std::pair<Platform::Engine::Ref<GameObject>, DecorationItemPtr>> addedItemObjects_;
};
