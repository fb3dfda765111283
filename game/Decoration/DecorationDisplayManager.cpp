/*
 * Builds a decoration room on screen and keeps its live objects tied to their saved records.
 * OpenScene resolves the model, creates the controller and asks it to display the room;
 * DisplaySceneElement then instantiates a top-level record with its children, and
 * AddItemSpriteAndPosition finishes an object and reports it through Counted. The reveal waits for
 * those counts or a timeout. Placing, removing and unlocking items later go through
 * addedItemObjects_, the list that pairs objects with records. Much of the work is asynchronous,
 * so coroutines keep weak references and test them again after a wait.
 */
#include "game/Decoration/DecorationDisplayManager.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/RoomArea.h"
#include "game/Decoration/DecorationDisplayController.h"
#include "game/Decoration/DecorationDisplayModel.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/GreenhousePlantDragAndDrop.h"
#include "game/Decoration/IDecorationScreen.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Plants/Greenhouse/GreenhousePlantActions.h"
#include "game/Plants/LSystemFullyGrownPlantModel.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/LineRenderer.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/Ease.h"
#include "platform/Tween/TransformTweens.h"

#include <algorithm>

using Platform::Engine::GameObject;
using Platform::Engine::Ref;

Ref<DecorationDisplayManager> DecorationDisplayManager::instance;

// AddItemToRoom stores the result in a new record, and DisplaySceneElement loads the template from
// that stored path. Types without a case of their own, BenchItem among them, share the bench
// template.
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

// The first manager to wake keeps the slot; a second one does not replace it.
void DecorationDisplayManager::Awake() {
    if (!instance)
        instance = this;
}

// Clears the slot for its holder alone, so that destroying another manager leaves the current one
// in place.
void DecorationDisplayManager::OnDestroy() {
    if (instance.Get() == this)
        instance = nullptr;
}

// The container is held weakly, so the manager does not keep it alive; users lock it and cope with
// null.
void DecorationDisplayManager::InstallBindings(Platform::DI::Container& container) {
    DecorationDisplayModel::BindFactory(container);
    container_ = container.weak_from_this();
}

// Claims the slot again in case it was still taken at Awake and has been freed since.
void DecorationDisplayManager::Start() {
    if (!instance)
        instance = this;
    OpenScene().Forget();
}

Platform::Async::Task<void> DecorationDisplayManager::OpenScene() {
    Platform::Engine::Ref<DecorationDisplayManager> self(this);
    // The game manager and the loader come from the project-wide context, through the scene's.
    auto container = container_.lock();
    if (container) {
        gameManager_ = container->TryResolve<GameManager>();
        loader_ = container->TryResolve<Platform::Assets::Loader>();
    }
    // A missing container, game manager, UI model or factory leaves Model null, and so ends in the
    // same fallback below as a player without a current room.
    auto factory = container ? container->TryResolve<DecorationDisplayModel::Factory>() : nullptr;
    auto uiModel = gameManager_ ? gameManager_->UIModel : nullptr;
    if (factory && uiModel)
        Model = factory->Create(uiModel->PlayerInventory());
    const auto room = Model ? Model->CurrentRoom() : nullptr;
    if (!room || !room->GetScenedata()) {
        Platform::Core::Console::Warning("The decoration scene has no room to show (room " +
                                         std::to_string(BuildingCollection::CurrentRoomID) + "): back to " +
                                         NoRoomSceneName);
        App().Scenes().LoadScene(NoRoomSceneName);
        co_return;
    }
    // Created before the room data is ready, but asked to display only afterwards. It gets this
    // manager as its view and shares the model.
    Controller = std::make_shared<DecorationDisplayController>(*this, Model);
    // SetupRoomData is called again once a frame until it reports that the data is ready.
    while (!Model->SetupRoomData())
        co_await Platform::Async::NextFrame();
    if (!self)
        co_return;
    Controller->DisplayRoom();
    // The camera and unlock helpers are optional. They get the model here, while their
    // StartDisplay waits for the reveal.
    if (ICameraZoom* zoom = cameraZoomManager.Get())
        zoom->SetDecorationModel(Model);
    if (IUnlockDisplay* unlocks = unlockDisplay.Get())
        unlocks->SetDecorationModel(Model);
}

// A repeated call does not stack a second loading screen. The canvases are hidden even when no
// loading template is set, and stay so until DisableLoadingAndDisplayScene turns them on again.
void DecorationDisplayManager::StartLoadingScreenAnimation() {
    if (LoadingScreenTemplate.IsValid() && !loadingScreenObject)
        loadingScreenObject = &App().Instantiate(LoadingScreenTemplate);
    for (auto* canvas : {UICanvas.Get(), OverlayCanvas.Get()})
        if (canvas)
            canvas->SetActive(false);
}

// Runs its body once per manager: a later call returns at revealed_, so the helpers are not
// started twice.
void DecorationDisplayManager::DisableLoadingAndDisplayScene() {
    if (revealed_)
        return;
    revealed_ = true;
    if (GameObject* loading = loadingScreenObject.Get())
        loading->Destroy();
    for (auto* canvas : {UICanvas.Get(), OverlayCanvas.Get()})
        if (canvas)
            canvas->SetActive(true);
    if (ICameraZoom* zoom = cameraZoomManager.Get())
        zoom->StartDisplay();
    if (IUnlockDisplay* unlocks = unlockDisplay.Get())
        unlocks->StartDisplay();
}

// Starts at most one waiting coroutine, however often it is called. The displayed records should
// be registered with the controller before this: with none expected and none counted, 0 equals 0
// and the room passes as complete.
void DecorationDisplayManager::RevealWhenCounted() {
    if (revealScheduled_)
        return;
    revealScheduled_ = true;
    RevealAfterCountOrTimeOut().Forget();
}

// Ends the loading screen in one of two ways: after a short delay once the displayed records are
// counted, or straight away when the timeout passes first. A load that hangs therefore holds the
// room back for RevealTimeoutSeconds at most, and the room then opens without it.
Platform::Async::Task<void> DecorationDisplayManager::RevealAfterCountOrTimeOut() {
    Platform::Engine::Ref<DecorationDisplayManager> self(this);
    const auto token = DestroyToken();
    // Unscaled time lets the timeout run on even when the game's time scale is zero.
    const double start = App().Time().unscaledTime;
    // The wait ends with the manager (its token), so the predicate may read it directly.
    co_await Platform::Async::WaitUntil(
        [this, start] {
            return !Controller || Controller->AllCounted() ||
                   App().Time().unscaledTime - start >= RevealTimeoutSeconds;
        },
        token);
    if (!self)
        co_return;
    // Tested again because the wait also ends by timeout. The message lists what was still
    // awaited, for example "Lamp (Prefabs/Lamp), Rug (Prefabs/Rug)".
    if (Controller && !Controller->AllCounted()) {
        std::string missing;
        for (const auto& record : Controller->Missing())
            missing += (missing.empty() ? "" : ", ") + record->ItemName + " (" + record->PrefabPath + ")";
        Breadcrumb("The decoration scene was revealed without: " + missing);
    } else {
        co_await Platform::Async::Delay(RevealDelaySeconds, false, token);
        if (!self)
            co_return;
    }
    DisableLoadingAndDisplayScene();
}

// The console gets the message in any case; telemetry gets it only while the container lives and
// has a backend bound.
void DecorationDisplayManager::Breadcrumb(const std::string& message) {
    Platform::Core::Console::Warning(message);
    if (auto container = container_.lock())
        if (auto telemetry = container->TryResolve<Orvane::Tessary::Telemetry::IBackend>())
            telemetry->AddBreadCrumb(message, std::string("Decoration"),
                                     Orvane::Tessary::Telemetry::LogLevel::Warning);
}

// The result of SceneElementLoaded is dropped because the reveal polls AllCounted instead of
// waiting for a signal from the last record.
void DecorationDisplayManager::Counted(const DecorationItemPtr& record) {
    if (Controller)
        Controller->SceneElementLoaded(record);
}

// Turns an asset key into a template in two steps: the loaded asset's text names a builder, and
// the application's registry supplies it. A null loader, an empty key, a failed load and an
// unregistered builder all come back as nullopt, so callers have one failure to handle.
Platform::Async::Task<std::optional<Platform::Engine::Template>>
DecorationDisplayManager::LoadTemplate(Platform::Assets::Loader* loader, std::string key) {
    if (!loader || key.empty())
        co_return std::nullopt;
    auto handle = loader->LoadAssetAsync(key, Platform::Assets::AssetKind::Template);
    std::optional<Platform::Engine::Template> result;
    try {
        auto asset = co_await handle.Task();
        auto* app = Platform::Engine::Application::TryCurrent();
        if (asset && app && app->Templates().Has(asset->Text()))
            result = app->Templates().Get(asset->Text());
        else
            Platform::Core::Console::Warning("No template builder for the room record template '" + key +
                                             "'");
    } catch (const std::exception& e) {
        // Caught here so that one broken asset does not stop the rest of the room, and so that the
        // handle is released on this path too.
        Platform::Core::Console::Warning(std::string("A room record's template is not shown: ") + e.what());
    }
    handle.Release();
    co_return result;
}

// Loads and places one top-level record, then its children one after another in list order. The
// arguments are taken by value because the coroutine goes on after its caller's own variables may
// be gone.
Platform::Async::Task<void>
DecorationDisplayManager::DisplaySceneElement(DecorationItemPtr record,
                                              std::vector<DecorationItemPtr> children) {
    Platform::Engine::Ref<DecorationDisplayManager> self(this);
    auto made = co_await LoadTemplate(loader_.get(), record->PrefabPath);
    if (!self)
        co_return;
    // Without the parent object the children have nowhere to stand, so they are counted along with
    // it. A desk with two children settles three records here, and the reveal does not wait for
    // them.
    if (!made) {
        Counted(record);
        for (const auto& child : children)
            Counted(child);
        co_return;
    }
    GameObject& element = App().Instantiate(*made, SceneObject ? &SceneObject->GetTransform() : nullptr);
    // The name matters beyond display: UnlockSubscene finds the piece by searching the object's
    // name for the sub-scene's.
    element.SetName(record->ItemName.empty() ? made->Name() : record->ItemName);
    SetWallOrFloorObject(element, record);
    // Held as a reference because the object can be destroyed while a child's template is loading.
    Platform::Engine::Ref<GameObject> parent(&element);
    // Not awaited, so the children's templates need not wait for the parent's sprite.
    AddItemSpriteAndPosition(parent, record).Forget();
    for (const auto& child : children) {
        // Skipped without counting, in line with the rule that a record with no template path is
        // not waited for.
        if (child->PrefabPath.empty())
            continue;
        auto childTemplate = co_await LoadTemplate(loader_.get(), child->PrefabPath);
        if (!self || !parent || !childTemplate) {
            Counted(child);
            continue;
        }
        GameObject& object = App().Instantiate(*childTemplate, &parent->GetTransform());
        object.SetName(child->ItemName.empty() ? childTemplate->Name() : child->ItemName);
        // Templates without this component are shown as well; their object is then tied to the
        // record through addedItemObjects_ alone.
        if (auto* item = object.GetComponent<DecorationItem>())
            item->SetItemInfo(child);
        AddItemSpriteAndPosition(&object, child).Forget();
    }
}

// Applies the saved pose to a new object, draws a greenhouse plant if it is one, and loads the
// sprite. While the manager lives, the ways out below count the record, including those where
// nothing could be shown; a new early return has to do the same or the reveal runs into its
// timeout.
Platform::Async::Task<void>
DecorationDisplayManager::AddItemSpriteAndPosition(Platform::Engine::Ref<GameObject> element,
                                                   DecorationItemPtr record) {
    Platform::Engine::Ref<DecorationDisplayManager> self(this);
    GameObject& o = *element;
    o.GetTransform().SetLocalPosition(record->Position);
    // Depth holds a layer number, as AddItemToRoom saves it. One outside 0 to Count - 1 leaves the
    // template's own layer in place.
    if (record->Depth >= 0 && record->Depth < Platform::Engine::Layers::Count)
        o.SetLayer(record->Depth);
    auto* sprite = o.GetComponent<Platform::Render::SpriteRenderer>();
    // Read after SetLayer, so the name belongs to the record's layer. "Front" gives sorting order
    // 4 and "Back" gives 2, which puts front items over back ones; other layers keep the
    // template's order.
    const std::string layerName = Platform::Engine::Layers::LayerToName(o.Layer());
    if (sprite) {
        if (layerName.find("Front") != std::string::npos)
            sprite->SetSortingOrder(4);
        else if (layerName.find("Back") != std::string::npos)
            sprite->SetSortingOrder(2);
        sprite->SetFlipX(record->Flipped);
    }
    if (record->Type == DecorationItemType::GreenhousePlantBenchItem) {
        auto plants =
            gameManager_ && gameManager_->UIModel
                ? std::dynamic_pointer_cast<LSystemPlantCollection>(gameManager_->UIModel->PlantCollection())
                : nullptr;
        // The id is preferred; the name serves records that have no id yet.
        auto plant = !plants ? nullptr
                     : record->GreenhousePlantId.empty()
                         ? plants->GetGreenhousePlantByName(record->ItemName)
                         : plants->GetGreenhousePlantById(record->GreenhousePlantId);
        if (!plant) {
            // The stored plant is gone: nothing to stand there.
            Platform::Core::Console::Warning("The greenhouse plant '" + record->ItemName +
                                             "' of the room is gone");
            // The object goes before Remember is reached, so addedItemObjects_ gets no entry for
            // it. Counting the record still lets the room be revealed.
            o.Destroy();
            Counted(record);
            co_return;
        }
        // A plant found by name hands its id to the record, so the next lookup no longer depends
        // on the name.
        if (record->GreenhousePlantId.empty() && plant->Id)
            record->GreenhousePlantId = *plant->Id;
        DisplayGreenhousePlantItem(o, record, *plant);
    }
    // Registered before the sprite is loaded, so that RecordOf and UnlockSubscene can find the
    // object while the load is still running.
    SceneElements.emplace_back(&o);
    Remember(o, record);
    CheckUnlockableDisplay(o, record);
    // With nothing to load, the collider is fitted to whatever sprite the template brought, if it
    // has one.
    if (record->SpritePath.empty() || !loader_ || !sprite) {
        AddTriggerCollider(o, record);
        Counted(record);
        co_return;
    }
    auto handle = loader_->LoadAssetAsync(record->SpritePath, Platform::Assets::AssetKind::Sprite);
    bool loaded = false;
    try {
        co_await handle.Task();
        loaded = true;
    } catch (const std::exception& e) {
        Platform::Core::Console::Warning(std::string("A room record's sprite is not shown: ") + e.what());
    }
    handle.Release();
    if (!self)
        co_return;
    // The object may have been removed during the load. Its record is counted below all the same.
    if (loaded && element)
        if (auto* renderer = element->GetComponent<Platform::Render::SpriteRenderer>()) {
            renderer->SetSprite(Platform::Render::Sprite::FromKey(record->SpritePath));
            // Has to follow SetSprite, since the collider takes its shape from the sprite and is
            // not added without one.
            AddTriggerCollider(*element, record);
        }
    Counted(record);
}

// Adds a polygon or box shaped after the current sprite and returns it, or null when there is no
// sprite to measure. It does not look for an existing collider; AddTriggerCollider does that
// before calling.
Platform::Engine::Collider2D* DecorationDisplayManager::AddSpriteCollider(GameObject& element, bool trigger,
                                                                          bool polygon) {
    auto* sprite = element.GetComponent<Platform::Render::SpriteRenderer>();
    if (!sprite || !sprite->Sprite())
        return nullptr;
    Platform::Engine::Collider2D* collider = nullptr;
    if (polygon) {
        auto& shape = element.AddComponent<Platform::Engine::PolygonCollider2D>();
        shape.FromSprite(*sprite->Sprite());
        collider = &shape;
    } else {
        const Platform::Core::Vector2 size = sprite->Sprite()->WorldSize();
        auto& box = element.AddComponent<Platform::Engine::BoxCollider2D>();
        box.size = size;
        // Moves the box from the pivot to the sprite's middle. With a size of 2 by 3 and a pivot
        // of (0.5, 0), the offset is (0, 1.5), so an object standing on its lower edge gets a box
        // that reaches upwards.
        box.offset = {(0.5f - sprite->Sprite()->pivot.x) * size.x,
                      (0.5f - sprite->Sprite()->pivot.y) * size.y};
        collider = &box;
    }
    collider->isTrigger = trigger;
    return collider;
}

// An object that already has a collider keeps it, so a template can bring its own shape and a
// second call adds nothing.
void DecorationDisplayManager::AddTriggerCollider(GameObject& element, const DecorationItemPtr& record) {
    auto* sprite = element.GetComponent<Platform::Render::SpriteRenderer>();
    if (!sprite || !sprite->Sprite() || element.GetComponent<Platform::Engine::Collider2D>())
        return;
    // Placed items get triggers, which report overlap without blocking. A greenhouse plant is not
    // among these cases: OnPlantCreated gives its pot a trigger box once the plant is drawn.
    switch (record->Type) {
    case DecorationItemType::BenchItem:
    case DecorationItemType::WallItem:
    case DecorationItemType::FloorItem:
    case DecorationItemType::PetBed:
        AddSpriteCollider(element, true, record->NeedPolygonCollider);
        break;
    default:
        // The room's surfaces carry a solid box the items' rules test against.
        if (element.CompareTag("Wall") || element.CompareTag("Floor") || element.CompareTag("Bench"))
            AddSpriteCollider(element, false, false);
        break;
    }
}

// Draws the stored plant into a child holder of the pot. Returns null when no model could be made,
// or when the holder ends up without a display manager component.
LSystemPlantDisplayManager*
DecorationDisplayManager::DisplayGreenhousePlantItem(GameObject& plantObject, const DecorationItemPtr& record,
                                                     const LSystemFullyGrownPlant& plant) {
    GameObject& parts = plantObject.CreateChild("PlantObject");
    parts.GetTransform().SetLocalPosition({0, 0, 0});
    parts.GetTransform().SetLocalScale({1, 1, 1});
    // Puts the holder ahead of the children the pot's template already has.
    parts.GetTransform().SetSiblingIndex(0);
    Platform::Engine::Ref<DecorationDisplayManager> self(this);
    Platform::Engine::Ref<GameObject> pot(&plantObject), holder(&parts);
    // The drawing may finish after the pot or the manager is gone, so the callback holds weak
    // references and does nothing if one of them has expired.
    auto model = DrawStoredPlant(parts, plantObject, plant, gameManager_.get(), [self, pot, holder] {
        if (self && pot && holder)
            self->OnPlantCreated(*pot, *holder);
    });
    if (!model)
        return nullptr;
    plantModels_.push_back(model);
    // The plant waiting below the room is dragged in by its own component, which makes the record's item.
    if (auto* drag = plantObject.GetComponent<GreenhousePlantDragAndDrop>())
        drag->ItemInfo = record;
    return parts.GetComponent<LSystemPlantDisplayManager>();
}

namespace {

// Fits out a drawn plant half a second after its creation: skeleton parts become touchable, line
// parts move behind, and the bursts play on the pot.
Platform::Async::Task<void> DecorateGrownPlant(Platform::Engine::Ref<DecorationDisplayManager> manager,
                                               Platform::Engine::Ref<GameObject> pot,
                                               Platform::Engine::Ref<GameObject> parts) {
    if (!manager)
        co_return;
    // A token of its own: g++ 12 destroys a conditional's temporary twice inside an awaited expression.
    const Platform::Async::CancellationToken token = manager->DestroyToken();
    co_await Platform::Async::Delay(0.5, false, token);
    if (!manager || !pot || !parts)
        co_return;
    const auto& t = parts->GetTransform();
    // Looks at direct children alone. A skeleton part gets a trigger circle unless it has one; a
    // line without a skeleton goes to order -1, below sprites at 0 on the same sorting layer.
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject& part = t.GetChild(i).GetGameObject();
        if (part.GetComponent<Platform::Media::SkeletonAnimation>()) {
            if (!part.GetComponent<Platform::Engine::CircleCollider2D>())
                part.AddComponent<Platform::Engine::CircleCollider2D>().isTrigger = true;
        } else if (auto* line = part.GetComponent<Platform::Render::LineRenderer>()) {
            line->SetSortingOrder(-1);
        }
    }
    auto& potTransform = pot->GetTransform();
    // Smoke goes in after sparkle so that the indices hold: with both templates set, sparkle ends
    // at 0, smoke at 1, and the plant's holder, first until now, at 2.
    if (manager->SparkleBurstTemplate.IsValid())
        manager->App()
            .Instantiate(manager->SparkleBurstTemplate, &potTransform)
            .GetTransform()
            .SetSiblingIndex(0);
    if (manager->SmokeBurstTemplate.IsValid())
        manager->App()
            .Instantiate(manager->SmokeBurstTemplate, &potTransform)
            .GetTransform()
            .SetSiblingIndex(1);
}

} // namespace

// The composite collider doubles as the mark that the plant is fitted out. It is added in this
// same call, not after the half-second wait, so a redraw during that wait finds it and does not
// start the decoration again.
void DecorationDisplayManager::OnPlantCreated(GameObject& plantObject, GameObject& plantParts) {
    // Each redraw ends here; the plant is fitted out once.
    if (plantObject.GetComponent<Platform::Engine::CompositeCollider2D>())
        return;
    DecorateGrownPlant(this, &plantObject, &plantParts).Forget();
    // The body's contacts go by the composite alone: the pot's box counts through it, so that one
    // surface is never met twice.
    plantObject.AddComponent<Platform::Engine::CompositeCollider2D>().isTrigger = true;
    if (auto* box = AddSpriteCollider(plantObject, true, false))
        box->usedByComposite = true;
}

// Returns null when no dialogue template is set. Without an overlay canvas the dialogue is created
// at the top level instead.
GameObject* DecorationDisplayManager::ShowGreenhouseFullDialogue() {
    if (!GreenhouseFullTemplate.IsValid())
        return nullptr;
    GameObject& dialogue = OverlayCanvas
                               ? App().Instantiate(GreenhouseFullTemplate, &OverlayCanvas->GetTransform())
                               : App().Instantiate(GreenhouseFullTemplate);
    Platform::Engine::Ref<GameObject> shown(&dialogue);
    // The first button found, inactive ones included, closes the dialogue. The weak reference
    // makes a click harmless once the dialogue has gone.
    if (auto buttons = dialogue.GetComponentsInChildren<Platform::Engine::UI::Button>(true); !buttons.empty())
        buttons.front()
            ->OnClick
            .Add([shown] {
                if (GameObject* o = shown.Get())
                    o->Destroy();
            })
            .Detach();
    return &dialogue;
}

namespace {

// Shared by CheckUnlockableDisplay and PlayUnlockAnimation, so that both take the same objects for
// covers.
bool IsUnlockCover(const GameObject& o) {
    return o.CompareTag("DecorationItemCover") || o.CompareTag("DecorationItemBoxes");
}

// If the manager or the cover is gone after the delay, the callback is dropped without being
// called, so callers cannot count on it for cleanup.
Platform::Async::Task<void> UnlockCoverLater(Platform::Engine::Ref<DecorationDisplayManager> manager,
                                             Platform::Engine::Ref<GameObject> cover,
                                             std::function<void()> callback) {
    if (!manager)
        co_return;
    const Platform::Async::CancellationToken token = manager->DestroyToken();
    co_await Platform::Async::Delay(DecorationDisplayManager::UnlockStartDelaySeconds, false, token);
    if (manager && cover)
        manager->PlayUnlockAnimation(*cover, std::move(callback));
}

// An empty callback is allowed. One that is set runs only if the manager is still there after the
// wait.
Platform::Async::Task<void> CallAfterUnlockWait(Platform::Engine::Ref<DecorationDisplayManager> manager,
                                                double seconds, std::function<void()> callback) {
    if (!manager)
        co_return;
    const Platform::Async::CancellationToken token = manager->DestroyToken();
    co_await Platform::Async::Delay(seconds, false, token);
    if (manager && callback)
        callback();
}

// Brings in a piece that was fully transparent. It stays so through the half-second pause, then
// turns white at scale zero and springs up over 1.5 seconds. The target is scale 1, whatever scale
// the template had.
Platform::Async::Task<void> AppearPieceLater(Platform::Engine::Ref<DecorationDisplayManager> manager,
                                             Platform::Engine::Ref<GameObject> object) {
    if (!manager)
        co_return;
    const Platform::Async::CancellationToken token = manager->DestroyToken();
    co_await Platform::Async::Delay(0.5, false, token);
    GameObject* o = object.Get();
    if (!manager || !o)
        co_return;
    auto& t = o->GetTransform();
    t.SetLocalScale({0, 0, 0});
    if (auto* sprite = o->GetComponent<Platform::Render::SpriteRenderer>())
        sprite->SetColor(Platform::Core::Color::White());
    Platform::Tween::ScaleTo(Platform::Tween::Runner::Current(), t, 1.0f, 1.5)
        .SetEase(Platform::Tween::Ease::OutElastic);
    // The particles are looked for in the last child alone, index 2 of three, so the order of the
    // piece's children matters.
    if (t.ChildCount() > 0)
        if (auto* particles = t.GetChild(t.ChildCount() - 1)
                                  .GetGameObject()
                                  .GetComponent<Platform::Render::ParticleSystem>())
            particles->Play();
    // The sound is optional at each step: no clip, no project container or no audio helper means a
    // silent appearance.
    if (!manager->SparkleClip.empty())
        if (auto container = Platform::Engine::Application::Current().ProjectContainer())
            if (auto audio = container->TryResolve<AudioHelper>())
                audio->PlaySoundOnce(Platform::Audio::AudioClip::FromKey(manager->SparkleClip));
}

} // namespace

// Brings an object in line with an unlocked record, either at once when the room is built or
// through the cover animation. A locked record leaves covers, colour and tag as they are.
void DecorationDisplayManager::CheckUnlockableDisplay(GameObject& element, const DecorationItemPtr& record,
                                                      bool animation, std::function<void()> callback) {
    if (!record->Unlocked)
        return;
    const auto& t = element.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i).GetGameObject();
        if (!IsUnlockCover(child))
            continue;
        if (animation) {
            // Each cover gets its own copy of the callback, so a piece with two covers can call it
            // twice.
            UnlockCoverLater(this, &child, callback).Forget();
            if (ICameraZoom* zoom = cameraZoomManager.Get())
                zoom->ZoomOut();
            continue;
        }
        // Without animation the cover just disappears. A piece kept at zero alpha beneath it has
        // to be made visible here, because AppearPieceLater, which does that in the animated case,
        // does not run.
        child.SetActive(false);
        if (auto* sprite = element.GetComponent<Platform::Render::SpriteRenderer>();
            sprite && sprite->Color().a <= 0)
            sprite->SetColor(Platform::Core::Color::White());
    }
    // Applied at once in both modes, not after the animation. The wall and floor are known by tag,
    // so they are looked at again: a piece retagged "Wall" becomes WallObject here.
    if (!record->UnlockedTag.empty()) {
        element.SetTag(record->UnlockedTag);
        SetWallOrFloorObject(element, record);
    }
}

// Shrinks the cover away and, if the piece beneath was invisible, lets it appear afterwards. The
// menu buttons are hidden before the tag is tested, so that happens for an object that is no cover
// too.
void DecorationDisplayManager::PlayUnlockAnimation(GameObject& cover, std::function<void()> callback) {
    if (IDecorationScreen* screen = DecorationScreen.Get())
        screen->HideBottomMenuButtons();
    if (!IsUnlockCover(cover))
        return;
    Platform::Engine::Transform* parent = cover.GetTransform().Parent();
    auto* furniture =
        parent ? parent->GetGameObject().GetComponent<Platform::Render::SpriteRenderer>() : nullptr;
    // Zero alpha on the parent's sprite marks a piece that has yet to appear. A visible piece only
    // loses its cover.
    const bool appears = furniture && furniture->Color().a <= 0;
    auto shrink = Platform::Tween::ScaleTo(Platform::Tween::Runner::Current(), cover.GetTransform(), 0.0f,
                                           CoverShrinkSeconds)
                      .SetEase(Platform::Tween::Ease::OutQuad);
    if (appears) {
        Platform::Engine::Ref<DecorationDisplayManager> self(this);
        Platform::Engine::Ref<GameObject> piece(&parent->GetGameObject());
        // Chained to the end of the shrink, so the piece does not grow while its cover is still
        // closing.
        shrink.OnComplete([self, piece] {
            if (self && piece)
                self->PlayFurnitureAppearingAnimation(*piece);
        });
    }
    if (auto* particles = cover.GetComponentInChildren<Platform::Render::ParticleSystem>(true))
        particles->Play();
    // The callback runs on a timer of its own and is not chained to the tweens. Whoever changes
    // the shrink time, or the 0.5 and 1.5 seconds in AppearPieceLater, has to look at these waits
    // as well.
    CallAfterUnlockWait(this, appears ? UnlockWithAppearingWaitSeconds : UnlockWaitSeconds,
                        std::move(callback))
        .Forget();
}

void DecorationDisplayManager::PlayFurnitureAppearingAnimation(GameObject& object) {
    AppearPieceLater(this, &object).Forget();
}

void DecorationDisplayManager::UnlockFinishSubScene() {
    if (Model)
        Model->UnlockFinishScene();
}

// Tries the locked objects whose name contains the sub-scene's name, in the order they were
// remembered, and stops at the first one the controller accepts. A refusal moves on to the next,
// which is why the callback is copied into the call and not moved.
bool DecorationDisplayManager::UnlockSubscene(const std::string& subSceneName,
                                              std::function<void()> callbackAfterUnlocking) {
    if (!Controller)
        return false;
    // A copy: unlocking may show (and so remember) further objects.
    const auto entries = addedItemObjects_;
    for (const auto& [object, record] : entries)
        if (object && record && !record->Unlocked && object->Name().find(subSceneName) != std::string::npos &&
            Controller->UnlockSubScene(subSceneName, record, *object, callbackAfterUnlocking))
            return true;
    return false;
}

void DecorationDisplayManager::CheckAlertIconForUnlock() {
    if (Controller)
        Controller->CheckSceneUnlockExistsAndDisplayAlert();
}

// Starts or stops the pulsing of the alert icon, and may be called repeatedly in either state.
void DecorationDisplayManager::ShowAlertIcon(bool showing) {
    GameObject* icon = AlertIconForUnlockScene.Get();
    // The resting scale is restored before it is read again below. If a pulse from 1 to 1.2 were
    // cut off at 1.1 without this, 1.1 would become the new base and the icon would grow with
    // repeated calls.
    if (alertPulse_.IsActive()) {
        alertPulse_.Kill();
        if (icon)
            icon->GetTransform().SetLocalScale(alertScale_);
    }
    alertPulse_ = {};
    if (!icon)
        return;
    icon->SetActive(showing);
    if (!showing)
        return;
    alertScale_ = icon->GetTransform().LocalScale();
    // Loops back and forth without end, so it has to be killed to stop; hiding the icon is not
    // what ends it.
    alertPulse_ = Platform::Tween::ScaleTo(Platform::Tween::Runner::Current(), icon->GetTransform(),
                                           alertScale_ * AlertPulseScale, AlertPulseSeconds)
                      .SetEase(Platform::Tween::Ease::InQuart)
                      .SetLoops(-1, Platform::Tween::LoopType::Yoyo);
}

// A missing link in the chain reads as 0 treats, so callers need no null check of their own.
int DecorationDisplayManager::PlayerDogTreats() const {
    auto ui = gameManager_ ? gameManager_->UIModel : nullptr;
    auto treats = ui ? ui->DogTreatCurrency() : nullptr;
    return treats ? treats->GetDogTreatAmount() : 0;
}

// Compares the object itself, not its name, since several objects can share one. Null means the
// object is not in the list: AddItemToRoom takes it for new, and RemoveItem has nothing to do.
DecorationItemPtr DecorationDisplayManager::RecordOf(const GameObject& object) const {
    for (const auto& [o, record] : addedItemObjects_)
        if (o.Get() == &object)
            return record;
    return nullptr;
}

// Keeps one entry per object by dropping its old one first, and clears out entries whose object is
// gone. This changes the vector, so it must not run while addedItemObjects_ itself is being
// iterated.
void DecorationDisplayManager::Remember(GameObject& object, DecorationItemPtr record) {
    std::erase_if(addedItemObjects_, [&](const auto& e) { return !e.first || e.first.Get() == &object; });
    addedItemObjects_.emplace_back(&object, std::move(record));
}

// The object and its record are set together so that the pair stays in step. A later wall or floor
// replaces the earlier one, and other tags change nothing.
void DecorationDisplayManager::SetWallOrFloorObject(GameObject& object, const DecorationItemPtr& record) {
    if (object.CompareTag("Wall")) {
        WallObject = &object;
        WallObjectInfo = record;
    } else if (object.CompareTag("Floor")) {
        FloorObject = &object;
        FloorObjectInfo = record;
    }
}

// Saves an item after it was placed or moved. The pose is copied from the object into the record
// first, then the model is told of a new, moved or redecorated item. The position is local, so the
// object must already hang under its final parent.
void DecorationDisplayManager::AddItemToRoom(GameObject& createdItem,
                                             const DecorationItemPtr& createdItemInfo,
                                             GameObject* parentItem) {
    if (!createdItemInfo)
        return;
    createdItemInfo->Position = createdItem.GetTransform().LocalPosition();
    createdItemInfo->Depth = createdItem.Layer();
    if (auto* sprite = createdItem.GetComponent<Platform::Render::SpriteRenderer>())
        createdItemInfo->Flipped = sprite->FlipX();
    // Without a parentItem the record keeps the parent it had. A parent object that is not in the
    // list sets it to null.
    if (parentItem)
        createdItemInfo->ParentItem = RecordOf(*parentItem);

    const DecorationItemPtr known = RecordOf(createdItem);
    // Wallpaper and flooring restyle a surface that stays in the room, so its existing record
    // takes over the new one's data and no second record is added.
    if (known &&
        (known->Type == DecorationItemType::Wallpaper || known->Type == DecorationItemType::Flooring)) {
        if (Model)
            Model->ChangeItemInformation(known, *createdItemInfo);
    } else if (known) {
        // The model is given the known record, while the pose above was written to
        // createdItemInfo. For a moved item the two need to be the same record, or the new pose
        // does not reach the model.
        if (Model)
            Model->UpdateItemInformation(known);
    } else {
        // The path is set before the model receives the record, since a record without one would
        // not be displayed.
        createdItemInfo->PrefabPath = PrefabPathFor(createdItemInfo->Type);
        Remember(createdItem, createdItemInfo);
        if (Model)
            Model->AddItemToRoomArea(createdItemInfo);
    }
}

// Takes the item out of the model and the list; the object itself is left to the caller. True
// means the item is no longer recorded, also when it was unknown from the start; false means it
// has to stay.
bool DecorationDisplayManager::RemoveItem(GameObject& object) {
    const DecorationItemPtr record = RecordOf(object);
    if (!record)
        return true;
    // A removed plant needs room in the greenhouse. When that is full, nothing is changed and the
    // player gets the dialogue.
    if (record->Type == DecorationItemType::GreenhousePlantBenchItem && Model && Model->IsGreenhouseFull()) {
        ShowGreenhouseFullDialogue();
        return false;
    }
    if (Model)
        Model->RemoveItemFromRoomArea(record);
    // From here on RecordOf returns null for the object, so placing it again adds it as new.
    std::erase_if(addedItemObjects_, [&](const auto& e) { return !e.first || e.first.Get() == &object; });
    return true;
}
