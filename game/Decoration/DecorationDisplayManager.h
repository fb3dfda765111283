#pragma once
// DecorationDisplayManager: the decoration scene's display manager. It keeps the map from each shown
// object to its room record (the only link between them), writes every confirmed change into the room
// model, which saves the building collection at once, and holds the room's wall and floor objects that
// wallpapers and floorings paint on. Items, rules and the screen reach the running scene's manager
// through the static `instance`.

#include "game/Buildings/DecorationItemInfo.h"
#include "platform/Async/Task.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DecorationDisplayController;
class DecorationDisplayModel;
class GameManager;
class LSystemPlantDisplayManager;
class LSystemFullyGrownPlantModel;
struct LSystemFullyGrownPlant;
class ICameraZoom;
class IDecorationScreen;
class IUnlockDisplay;

namespace Platform::Assets {
class Loader;
}
namespace Platform::Engine {
class Collider2D;
class GameObject;
} // namespace Platform::Engine

class DecorationDisplayManager : public Platform::Engine::ComponentInstaller {
public:
    using GameObject = Platform::Engine::GameObject;

    static constexpr const char* SceneName = "Decoration";
    static constexpr const char* NoRoomSceneName = "HouseExterior";
    static constexpr double RevealDelaySeconds = 0.5;
    static constexpr double RevealTimeoutSeconds = 10;

    // The manager of the running scene.
    static Platform::Engine::Ref<DecorationDisplayManager> instance;

    // The template path a record of each kind is saved with when it enters the room.
    static std::string PrefabPathFor(DecorationItemType type);
    // The application's template that a catalogue key of kind Template names (none, logged, for an
    // unlisted key or builder, or without a loader).
    static Platform::Async::Task<std::optional<Platform::Engine::Template>>
    LoadTemplate(Platform::Assets::Loader* loader, std::string key);

    static constexpr double UnlockStartDelaySeconds = 0.5;
    static constexpr double CoverShrinkSeconds = 0.5;
    static constexpr double UnlockWaitSeconds = 1;
    static constexpr double UnlockWithAppearingWaitSeconds = 4;
    static constexpr double AlertPulseSeconds = 0.8;
    static constexpr float AlertPulseScale = 1.2f;

    // Scene references.
    Platform::Engine::Ref<GameObject> SceneObject; // parent of the room's top-level objects
    // The icon that announces an affordable sub-scene, and the sound of a piece appearing.
    Platform::Engine::Ref<GameObject> AlertIconForUnlockScene;
    std::string SparkleClip;
    Platform::Engine::Ref<GameObject> UICanvas;
    Platform::Engine::Ref<GameObject> OverlayCanvas;
    Platform::Engine::Template LoadingScreenTemplate;
    Platform::Engine::Ref<GameObject> loadingScreenObject;
    Platform::Engine::Ref<IDecorationScreen> DecorationScreen;
    Platform::Engine::Ref<ICameraZoom> cameraZoomManager;
    Platform::Engine::Ref<IUnlockDisplay> unlockDisplay;

    // The effects round a placed greenhouse plant (its first and second child): the burst when it is
    // placed and the smoke when it goes.
    Platform::Engine::Template SparkleBurstTemplate;
    Platform::Engine::Template SmokeBurstTemplate;
    // Shown on `OverlayCanvas` (alone without one) when a greenhouse plant cannot go back to a full
    // greenhouse; its first button closes it.
    Platform::Engine::Template GreenhouseFullTemplate;

    std::shared_ptr<DecorationDisplayModel> Model;
    std::shared_ptr<DecorationDisplayController> Controller;

    Platform::Engine::Ref<GameObject> WallObject;
    DecorationItemPtr WallObjectInfo;
    Platform::Engine::Ref<GameObject> FloorObject;
    DecorationItemPtr FloorObjectInfo;
    // Every object shown, in the order shown.
    std::vector<Platform::Engine::Ref<GameObject>> SceneElements;

    void InstallBindings(Platform::DI::Container& container) override;

    // The loading screen over the scene, the canvases hidden until the reveal.
    void StartLoadingScreenAnimation();
    // Reveals the scene at once (loading screen gone, canvases shown, camera and unlocks started).
    void DisableLoadingAndDisplayScene();
    bool IsRevealed() const { return revealed_; }

    // Shows one top-level record and its children; each counts once when done with, whatever happens.
    Platform::Async::Task<void> DisplaySceneElement(DecorationItemPtr record,
                                                    std::vector<DecorationItemPtr> children);
    // Place, layer, order, mirroring, sprite and collider of a shown record.
    Platform::Async::Task<void> AddItemSpriteAndPosition(Platform::Engine::Ref<GameObject> element,
                                                         DecorationItemPtr record);
    // Draws the stored plant in the pot `plantObject`: a child "PlantObject" holds its parts, and once
    // drawn the plant gets its triggers and effects (OnPlantCreated). Null (logged) when it cannot.
    LSystemPlantDisplayManager* DisplayGreenhousePlantItem(GameObject& plantObject,
                                                           const DecorationItemPtr& record,
                                                           const LSystemFullyGrownPlant& plant);
    // At once a composite trigger (the pot's box its part) on the pot; 0.5 s later a circle trigger on
    // each leaf (a hit target of its own, not a contact of the pot), lines behind the pot, and the
    // sparkle and smoke bursts as the pot's first two children.
    void OnPlantCreated(GameObject& plantObject, GameObject& plantParts);
    // The greenhouse-full dialogue; null without its template.
    GameObject* ShowGreenhouseFullDialogue();

    // An unlocked record's covers (children tagged "DecorationItemCover" or "DecorationItemBoxes"):
    // without animation hidden at once (a transparent picture made opaque white); with it, each plays
    // its unlock animation after 0.5 s and the camera zooms out. Then its unlocked tag is given.
    void CheckUnlockableDisplay(GameObject& element, const DecorationItemPtr& record, bool animation = false,
                                std::function<void()> callback = {});
    // The cover shrinks away (0.5 s) and its particles play; a transparent piece then appears
    // (PlayFurnitureAppearingAnimation). `callback` runs 1 s later, or 4 s when the piece appears.
    void PlayUnlockAnimation(GameObject& cover, std::function<void()> callback);
    // After 0.5 s the piece grows from nothing, opaque white, in 1.5 s, with its last child's particles
    // and the sparkle sound.
    void PlayFurnitureAppearingAnimation(GameObject& object);
    // Unlocks the first shown piece whose name holds the sub-scene's name and that is still locked
    // (saved), with its animation; false when there is none.
    bool UnlockSubscene(const std::string& subSceneName, std::function<void()> callbackAfterUnlocking);
    // Records the room's finishing sub-scene as open (saved).
    void UnlockFinishSubScene();
    // Shows the alert while a locked sub-scene that is not the finishing one is affordable.
    void CheckAlertIconForUnlock();
    // True: the icon shows and pulses to 1.2 times its size (0.8 s each way, endless); false hides it.
    // A running pulse is stopped and the size restored first, so pulses never stack.
    void ShowAlertIcon(bool showing);
    // The player's Vor Adivis (0 without the player's state).
    int PlayerDogTreats() const;
    // Waits for every displayed record, then reveals; reveals after the time-out regardless.
    void RevealWhenCounted();

    // A collider over the object's sprite: its box, or the outline of its picture simplified with
    // 0.3 units of tolerance (none without a sprite).
    static Platform::Engine::Collider2D* AddSpriteCollider(GameObject& element, bool trigger, bool polygon);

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
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Async::Task<void> OpenScene();
    Platform::Async::Task<void> RevealAfterCountOrTimeOut();
    void Counted(const DecorationItemPtr& record);
    void AddTriggerCollider(GameObject& element, const DecorationItemPtr& record);
    void Breadcrumb(const std::string& message);

    std::vector<std::pair<Platform::Engine::Ref<GameObject>, DecorationItemPtr>> addedItemObjects_;
    // The display models of the greenhouse plants shown (their displays hold them by address).
    std::vector<std::shared_ptr<LSystemFullyGrownPlantModel>> plantModels_;
    std::weak_ptr<Platform::DI::Container> container_;
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Tween::TweenHandle alertPulse_;
    Platform::Core::Vector3 alertScale_{1, 1, 1};
    bool revealed_ = false;
    bool revealScheduled_ = false;
};
