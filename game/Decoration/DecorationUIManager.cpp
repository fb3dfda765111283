#include "game/Decoration/DecorationUIManager.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Decoration/ContextMenuButtons.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/GreenhousePlantDragAndDrop.h"
#include "game/Decoration/IDecorationTutorial.h"
#include "game/Decoration/ItemTypes/DecorationItemTypeBase.h"
#include "game/Decoration/LoadDecorationMenuItems.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/LSystem/LSystemFullyGrownPlant.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/NewPlant/GreenhouseCollection.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/TransformTweens.h"

#include <algorithm>

using Platform::Core::Console;
using Platform::Core::Vector2;
using Platform::Core::Vector3;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
namespace EngineUI = Platform::Engine::UI;
namespace Tween = Platform::Tween;

Ref<DecorationUIManager> DecorationUIManager::instance;

namespace {

// The n-th child of an object (null past the end).
GameObject* DecorationChildAt(GameObject& parent, size_t index) {
    auto& t = parent.GetTransform();
    return index < t.ChildCount() ? &t.GetChild(index).GetGameObject() : nullptr;
}

// Hides an element at once and lets it go at the end of the frame.
void DecorationRemoveElement(GameObject* element) {
    if (!element)
        return;
    element->SetActive(false);
    element->Destroy();
}

void DecorationDisableButton(GameObject* element) {
    if (element)
        if (auto* button = element->GetComponent<EngineUI::Button>())
            button->SetInteractable(false);
}

void SetLayerByName(GameObject& object, const char* name) {
    if (const int layer = Platform::Engine::Layers::NameToLayer(name); layer >= 0)
        object.SetLayer(layer);
}

} // namespace

void DecorationUIManager::InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                                             Platform::DI::Optional<IDecorationTutorial> tutorial) {
    gameManager_ = container->TryResolve<GameManager>();
    tutorial_ = tutorial.Ptr();
}

void DecorationUIManager::Awake() {
    if (!instance)
        instance = this;
}

void DecorationUIManager::OnDestroy() {
    panelMoveTween_.Kill();
    indicatorTween_.Kill();
    if (instance.Get() == this)
        instance = nullptr;
}

bool DecorationUIManager::InDecorationTutorial() const {
    return gameManager_ && gameManager_->GameStateData &&
           gameManager_->GameStateData->OtherTutorialElementState.DisplayDecorationRoomTutorial;
}

LSystemPlantCollection* DecorationUIManager::PlantCollection() const {
    return GreenhouseCollection(gameManager_.get());
}

Platform::Engine::Transform* DecorationUIManager::SceneElements() {
    return SceneElementsObject ? &SceneElementsObject->GetTransform() : nullptr;
}

// --- opening ---

void DecorationUIManager::Start() {
    if (!instance)
        instance = this;
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (helper && helper->NeedSceneFadeIn && BlackPanelTemplate.IsValid() && OverlayCanvas)
        helper->SceneFadeIn(App().Instantiate(BlackPanelTemplate, &OverlayCanvas->GetTransform()));

    if (UICanvas)
        if (auto* rect = UICanvas->GetComponent<EngineUI::RectTransform>())
            if (auto* camera = Platform::Engine::Camera::Main(); camera && rect->Size().y > 0)
                rect->SetSizeWithCurrentAnchors(0, rect->Size().y * camera->Aspect());

    const std::string previous = gameManager_ ? gameManager_->PreviousScreens.LastScreen() : std::string();
    if (previous != GreenhouseSceneName) {
        if (auto* manager = DecorationDisplayManager::instance.Get())
            manager->StartLoadingScreenAnimation();
        return;
    }
    OpenFromGreenhouse();
}

void DecorationUIManager::OpenFromGreenhouse() {
    LSystemPlantCollection* collection = PlantCollection();
    std::shared_ptr<LSystemFullyGrownPlant> plant;
    if (collection && !collection->PlantToMoveGuid.empty()) {
        plant = collection->GetGreenhousePlantById(collection->PlantToMoveGuid);
        if (!plant) {
            // Removed meanwhile, or a damaged collection: there is no plant to bring.
            Console::Warning("Decoration: the greenhouse plant '" + collection->PlantToMoveGuid +
                             "' to bring into the room is not kept; none is brought");
            collection->PlantToMoveGuid.clear();
        }
    }
    auto* menu = LoadDecorationMenuItems::instance.Get();
    if (!plant) {
        DecorationButtonPressed();
        if (menu)
            menu->SwitchToTab(TabGroupType::Greenhouse);
        return;
    }
    PrepareForDecorationMode();
    if (menu)
        menu->SwitchToTab(TabGroupType::Greenhouse);
    ShowGreenhouseBottomPanel();
    if (!GreenhousePlantItemTemplate.IsValid())
        return;
    GameObject& plantObject = App().Instantiate(GreenhousePlantItemTemplate, SceneElements());
    plantObject.GetTransform().SetLocalPosition({0, GreenhousePlantYPos, 0});
    greenhousePlantObject_ = &plantObject;
    auto record = std::make_shared<DecorationItemInfo>(DecorationItemInfo::ForGreenhousePlant(plant->Name));
    if (plant->Id)
        record->GreenhousePlantId = *plant->Id;
    // The room's display draws the plant as it draws the plants already placed, and hands the record
    // to the item's drag; the drawn pieces take the item's layer.
    if (auto* manager = DecorationDisplayManager::instance.Get())
        if (auto* display = manager->DisplayGreenhousePlantItem(plantObject, record, *plant)) {
            activeLSystemManager_ = display;
            subscriptions_.push_back(display->Displayed.Add([this] { OnMenuPlantDisplayed(); }));
            OnMenuPlantDisplayed();
        }
    AddDraggingIndicatorToPlantMenuItem(plantObject);
}

void DecorationUIManager::OnMenuPlantDisplayed() {
    LSystemPlantDisplayManager* display = activeLSystemManager_.Get();
    if (!display)
        return;
    auto& t = display->GetGameObject().GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        SetLayerByName(t.GetChild(i).GetGameObject(), GreenhousePlantLayer);
}

// --- mode and panel ---

void DecorationUIManager::AddDecorationModeObserver(IDecorationModeChangeObserver& observer) {
    for (const auto& known : modeChangeObservers_)
        if (known.Get() == &observer)
            return;
    Ref<IDecorationModeChangeObserver> ref(&observer);
    if (!ref)
        return;
    modeChangeObservers_.push_back(ref);
    observer.OnNotifyDecorationModeChange(isDecorationMode_);
}

void DecorationUIManager::RemoveDecorationModeObserver(IDecorationModeChangeObserver& observer) {
    std::erase_if(modeChangeObservers_, [&](const auto& known) { return known.Get() == &observer; });
}

void DecorationUIManager::NotifyObservers(bool decorationMode) {
    std::erase_if(modeChangeObservers_, [](const auto& known) { return !known; });
    // A copy: an observer may leave or join while being told.
    const auto observers = modeChangeObservers_;
    for (const auto& observer : observers)
        if (IDecorationModeChangeObserver* o = observer.Get())
            o->OnNotifyDecorationModeChange(decorationMode);
}

void DecorationUIManager::PrepareForDecorationMode() {
    isDecorationMode_ = true;
    NotifyObservers(true);
    HideBottomMenuButtons();
    HideTopZoomButton();
}

void DecorationUIManager::DecorationButtonPressed() {
    PrepareForDecorationMode();
    MoveItemPanelUp();
    if (!InDecorationTutorial())
        return;
    if (tutorial_)
        tutorial_->RemoveHandPointer();
    if (DraggingIndicatorTemplate.IsValid() && !draggingIndicator_) {
        GameObject& indicator = App().Instantiate(DraggingIndicatorTemplate, SceneElements());
        draggingIndicator_ = &indicator;
        if (auto* sprite = indicator.GetComponent<Platform::Render::SpriteRenderer>()) {
            sprite->SetSortingLayerName("UI");
            sprite->SetSortingOrder(1);
        }
        indicator.GetTransform().SetLocalScale({IndicatorScale, IndicatorScale, 1});
        float x = 0;
        GameObject* firstCell = MenuItemContentPanel ? DecorationChildAt(*MenuItemContentPanel, 0) : nullptr;
        if (firstCell)
            if (auto* rect = firstCell->GetComponent<EngineUI::RectTransform>()) {
                const auto corners = rect->GetWorldCorners();
                const Vector3 centre = (corners[0] + corners[3]) * 0.5f;
                if (auto* camera = Platform::Engine::Camera::Main())
                    x = camera->ScreenToWorldPoint({centre.x, centre.y, 0}).x;
            }
        indicator.GetTransform().SetLocalPosition({x, IndicatorY, 0});
        StartIndicatorBounce(indicator);
    }
    if (CloseButton)
        CloseButton->SetActive(false);
}

void DecorationUIManager::CloseButtonPressed() {
    if (!isDecorationMode_)
        return;
    isDecorationMode_ = false;
    NotifyObservers(false);
    ShowTopZoomButton();
    MoveItemPanelDown();
    if (InDecorationTutorial()) {
        if (tutorial_)
            tutorial_->RunFinalDialogue();
    } else {
        ShowBottomMenuButtons();
    }
}

void DecorationUIManager::SlidePanelTo(float y, std::function<void()> done) {
    panelMoveTween_.Kill();
    auto* rect = ItemPanel ? ItemPanel->GetComponent<EngineUI::RectTransform>() : nullptr;
    if (!rect)
        return;
    Ref<DecorationUIManager> self(this);
    panelMoveTween_ =
        EngineUI::AnchorPosTo(App().Tweens(), *rect, {rect->AnchoredPosition().x, y}, PanelSlideSeconds)
            .SetEase(Tween::Ease::OutCirc)
            .OnComplete([self, done = std::move(done)] {
                if (!self)
                    return;
                self->panelMoveTween_ = {};
                if (done)
                    done();
            });
}

void DecorationUIManager::MoveItemPanelUp() {
    if (GreenhousePlantBottomPanel && GreenhousePlantBottomPanel->ActiveSelf())
        return;
    if (CloseButton)
        CloseButton->SetActive(true);
    SlidePanelTo(MenuPanelUpYPosition, nullptr);
}

void DecorationUIManager::MoveItemPanelDown() {
    Ref<GameObject> close = CloseButton;
    SlidePanelTo(MenuPanelDownYPosition, [close] {
        if (close)
            close->SetActive(false);
    });
}

void DecorationUIManager::ShowBottomMenuButtons() {
    if (auto* manager = DecorationDisplayManager::instance.Get())
        manager->CheckAlertIconForUnlock();
    if (ButtonPanel)
        ButtonPanel->SetActive(true);
}

void DecorationUIManager::HideBottomMenuButtons() {
    if (ButtonPanel)
        ButtonPanel->SetActive(false);
}

void DecorationUIManager::ShowTopZoomButton() {
    // The zoom button stands for the room camera: without one it stays hidden.
    auto* manager = DecorationDisplayManager::instance.Get();
    if (TopZoomButton && manager && manager->cameraZoomManager)
        TopZoomButton->SetActive(true);
}

void DecorationUIManager::HideTopZoomButton() {
    if (TopZoomButton)
        TopZoomButton->SetActive(false);
}

// --- the dragging indicator ---

void DecorationUIManager::StartIndicatorBounce(GameObject& indicator) {
    indicatorTween_.Kill();
    Vector3 up = indicator.GetTransform().Position();
    up.y += IndicatorBounce;
    Ref<DecorationUIManager> self(this);
    indicatorTween_ = Tween::MoveTo(App().Tweens(), indicator.GetTransform(), up, IndicatorBounceSeconds)
                          .SetEase(Tween::Ease::InOutCubic)
                          .SetLoops(IndicatorBounceLoops, Tween::LoopType::Yoyo)
                          .OnComplete([self] {
                              if (self)
                                  self->DestroyDraggingIndicator();
                          });
}

void DecorationUIManager::DestroyDraggingIndicator() {
    indicatorTween_.Kill();
    if (GameObject* indicator = draggingIndicator_.Get())
        indicator->Destroy();
    draggingIndicator_.Reset();
}

void DecorationUIManager::AddDraggingIndicatorToPlantMenuItem(GameObject& plantObject) {
    if (auto* drag = plantObject.GetComponent<GreenhousePlantDragAndDrop>()) {
        Ref<DecorationUIManager> self(this);
        drag->BeforeDragCallback = [self] {
            if (self)
                self->BeforePlantBeginDrag();
        };
        drag->IllegalPlacementCallback = [self] {
            if (self)
                self->ShowGreenhouseBottomPanel();
        };
    }
    if (!DraggingIndicatorTemplate.IsValid())
        return;
    DestroyDraggingIndicator();
    GameObject& indicator = App().Instantiate(DraggingIndicatorTemplate, &plantObject.GetTransform());
    draggingIndicator_ = &indicator;
    indicator.SetLayer(plantObject.Layer());
    auto* plantSprite = plantObject.GetComponent<Platform::Render::SpriteRenderer>();
    if (auto* sprite = indicator.GetComponent<Platform::Render::SpriteRenderer>(); sprite && plantSprite) {
        sprite->SetSortingLayerName(plantSprite->SortingLayerName());
        sprite->SetSortingOrder(plantSprite->SortingOrder() + 2);
    }
    StartIndicatorBounce(indicator);
}

void DecorationUIManager::BeforePlantBeginDrag() {
    DestroyDraggingIndicator();
    if (GreenhousePlantBottomPanel)
        GreenhousePlantBottomPanel->SetActive(false);
}

void DecorationUIManager::ShowGreenhouseBottomPanel() {
    if (GreenhousePlantBottomPanel)
        GreenhousePlantBottomPanel->SetActive(true);
}

void DecorationUIManager::CloseGreenhousePlantPanel() {
    if (GameObject* plant = greenhousePlantObject_.Get()) {
        plant->Destroy();
        if (LSystemPlantCollection* collection = PlantCollection())
            collection->PlantToMoveGuid.clear();
    }
    greenhousePlantObject_.Reset();
    if (GreenhousePlantBottomPanel)
        GreenhousePlantBottomPanel->SetActive(false);
    if (auto* menu = LoadDecorationMenuItems::instance.Get())
        menu->MenuItemDraggedOutConfirmed();
}

void DecorationUIManager::DisplayPostDecorationTutorial() {
    if (tutorial_)
        tutorial_->DisplayPostDecorationTutorial();
}

void DecorationUIManager::OpenPlayerRequestForm() {
    if (PlayerRequestFormTemplate.IsValid() && OverlayCanvas)
        App().Instantiate(PlayerRequestFormTemplate, &OverlayCanvas->GetTransform());
}

// --- surfaces ---

void DecorationUIManager::HighlightAllowableSurfacesForCurrentItem(DecorationItem& item) {
    if (IDecorationItemType* type = item.CurrentTypeOfItem())
        HighlightAllowableSurfacesForCurrentItem(*type);
}

void DecorationUIManager::HighlightAllowableSurfacesForCurrentItem(IDecorationItemType& typeOfItem) {
    const auto surfaces = App().FindGameObjectsWithTag(typeOfItem.GetAllowableSurfaceTag());
    ClearExistingSparkleEffect();
    CreateAllowableSurfaceSparkles(surfaces, typeOfItem);
}

void DecorationUIManager::CreateAllowableSurfaceSparkles(const std::vector<GameObject*>& surfaces,
                                                         IDecorationItemType& typeOfItem) {
    // A rule without its own sparkle takes the screen's.
    if (auto* base = dynamic_cast<DecorationItemTypeBase*>(&typeOfItem);
        base && !base->SparkleTemplate.IsValid() && SurfaceSparkleTemplate.IsValid())
        base->SparkleTemplate = SurfaceSparkleTemplate;
    for (GameObject* surface : surfaces) {
        if (!surface)
            continue;
        const auto* surfaceSprite = surface->GetComponent<Platform::Render::SpriteRenderer>();
        for (auto* collider : surface->GetComponents<Platform::Engine::BoxCollider2D>()) {
            GameObject* sparkle = typeOfItem.CreateSurfaceSparkleUnderCollider(*collider);
            if (!sparkle)
                continue;
            if (sparkle->Name().find("SurfaceSparkles") != std::string::npos &&
                sparkle->GetTransform().ChildCount() > 1) {
                // The second emitter spreads over the surface's width (its x scale).
                GameObject* spread = DecorationChildAt(*sparkle, 1);
                if (spread)
                    if (auto* particles = spread->GetComponent<Platform::Render::ParticleSystem>()) {
                        Vector3 scale = particles->GetTransform().LocalScale();
                        scale.x = collider->Bounds().width;
                        particles->GetTransform().SetLocalScale(scale);
                    }
            }
            if (surfaceSprite) {
                for (auto* particles :
                     sparkle->GetComponentsInChildren<Platform::Render::ParticleSystem>(true)) {
                    particles->SetSortingLayerName(surfaceSprite->SortingLayerName());
                    particles->SetSortingOrder(surfaceSprite->SortingOrder());
                }
                // Its glints show just over the surface.
                for (auto* glint : sparkle->GetComponentsInChildren<Platform::Render::SpriteRenderer>(true)) {
                    glint->SetSortingLayerName(surfaceSprite->SortingLayerName());
                    glint->SetSortingOrder(surfaceSprite->SortingOrder() + 1);
                }
            }
            currentSparkleObjectList_.emplace_back(sparkle);
        }
    }
}

void DecorationUIManager::ClearExistingSparkleEffect() {
    for (const auto& sparkle : currentSparkleObjectList_)
        if (GameObject* o = sparkle.Get())
            o->Destroy();
    currentSparkleObjectList_.clear();
}

std::vector<GameObject*> DecorationUIManager::CurrentSparkleObjects() const {
    std::vector<GameObject*> out;
    for (const auto& sparkle : currentSparkleObjectList_)
        if (GameObject* o = sparkle.Get(); o && !o->IsDestroyPending())
            out.push_back(o);
    return out;
}

// --- context menu ---

Vector2 DecorationUIManager::CanvasPointOf(Vector3 world) const {
    auto* camera = Platform::Engine::Camera::Main();
    auto* canvasRect = UICanvas ? UICanvas->GetComponent<EngineUI::RectTransform>() : nullptr;
    if (!camera || !canvasRect)
        return {};
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    const Vector2 size = canvasRect->Size();
    return {viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2};
}

void DecorationUIManager::CheckAndCloseCurrentDecorMenuItem(DecorationItem& itemToCheck) {
    DecorationItem* current = currentDecorItem_.Get();
    if (currentContextMenu_ && current && current != &itemToCheck) {
        if (current->LegalState() && !current->CollisionState()) {
            if (auto* buttons = currentContextMenu_->GetComponent<ContextMenuButtons>())
                buttons->OKButtonPressed(false);
        } else if (auto* manager = DecorationDisplayManager::instance.Get();
                   manager && manager->RemoveItem(current->GetGameObject())) {
            current->RemoveItem();
        }
    }
    ClearCurrentContextMenu();
}

void DecorationUIManager::ClearCurrentContextMenu() {
    if (GameObject* menu = currentContextMenu_.Get()) {
        if (DecorationItem* item = currentDecorItem_.Get())
            item->SetNormalState();
        DecorationRemoveElement(menu);
    }
    currentContextMenu_.Reset();
    currentDecorItem_.Reset();
}

void DecorationUIManager::SetLayerButtonState(bool legalState, bool collisionState) {
    if (GameObject* menu = currentContextMenu_.Get())
        if (auto* buttons = menu->GetComponent<ContextMenuButtons>())
            buttons->SetLayerButtonState(legalState, collisionState);
}

void DecorationUIManager::CreateContextMenuForObject(GameObject& itemObject,
                                                     const DecorationItemPtr& itemInfo, bool collisionState,
                                                     std::function<void()> itemConfirmCallback) {
    auto* item = itemObject.GetComponent<DecorationItem>();
    if (item)
        CheckAndCloseCurrentDecorMenuItem(*item);
    else
        ClearCurrentContextMenu();
    ClearExistingSparkleEffect();
    currentDecorItem_ = item;
    if (!ContextMenuTemplate.IsValid() || !UICanvas)
        return;

    Platform::Core::Bounds bounds;
    if (auto* sprite = itemObject.GetComponent<Platform::Render::SpriteRenderer>())
        bounds = sprite->Bounds();
    else
        bounds.center = itemObject.GetTransform().Position();
    GameObject& menu = App().Instantiate(ContextMenuTemplate, &UICanvas->GetTransform());
    currentContextMenu_ = &menu;
    auto* rect = menu.GetComponent<EngineUI::RectTransform>();
    if (rect)
        rect->SetAnchoredPosition(CanvasPointOf({bounds.Max().x, bounds.center.y, 0}));
    auto* buttons = menu.GetComponent<ContextMenuButtons>();
    if (buttons) {
        buttons->ItemInfo = itemInfo;
        buttons->ItemPlacementConfirmedCallback = std::move(itemConfirmCallback);
        buttons->DecorationMenu = LoadDecorationMenuItems::instance;
    }

    // Row 0: forward, backward. Row 1: confirm, flip, information.
    GameObject* layerRow = DecorationChildAt(menu, 0);
    GameObject* actionRow = DecorationChildAt(menu, 1);
    if (actionRow) {
        if (!itemInfo || itemInfo->PlayerName.empty())
            DecorationRemoveElement(DecorationChildAt(*actionRow, 2));
        if (itemInfo && itemInfo->Type == DecorationItemType::GreenhousePlantBenchItem) {
            DecorationRemoveElement(DecorationChildAt(*actionRow, 1));
            if (buttons)
                buttons->FlipButton.Reset();
        }
    }
    if (!collisionState) {
        DecorationRemoveElement(layerRow);
    } else {
        const std::string layer = Platform::Engine::Layers::LayerToName(itemObject.Layer());
        if (layerRow) {
            if (layer.find("Front") != std::string::npos)
                DecorationDisableButton(DecorationChildAt(*layerRow, 0));
            else if (layer.find("Back") != std::string::npos)
                DecorationDisableButton(DecorationChildAt(*layerRow, 1));
        }
        if (actionRow) {
            DecorationDisableButton(DecorationChildAt(*actionRow, 0));
            DecorationDisableButton(DecorationChildAt(*actionRow, 1));
        }
    }

    // Staying on screen: a menu that would end past the canvas's right edge opens to the item's left.
    auto* canvasRect = UICanvas->GetComponent<EngineUI::RectTransform>();
    if (rect)
        EngineUI::LayoutRebuilder::ForceRebuild(*rect); // its size without the buttons it lost
    if (rect && canvasRect) {
        const float canvasRight = canvasRect->GetWorldCorners()[3].x;
        const float menuRight = rect->GetWorldCorners()[3].x;
        if (canvasRight < menuRight + ContextMenuEdgeMargin) {
            rect->SetPivot({1, 0.5f});
            rect->SetAnchoredPosition(CanvasPointOf({bounds.Min().x, bounds.center.y, 0}));
        }
    }
}

// --- information ---

void DecorationUIManager::CreateInfoDialoguePopUp(const DecorationItemPtr& itemInfo) {
    if (!InfoDialogueTemplate.IsValid() || !OverlayCanvas || !itemInfo)
        return;
    if (GameObject* open = currentInfoDialogue_.Get())
        open->Destroy();
    GameObject& dialogue = App().Instantiate(InfoDialogueTemplate, &OverlayCanvas->GetTransform());
    currentInfoDialogue_ = &dialogue;
    if (auto* info = dialogue.GetComponent<LoadInfoDialogue>())
        info->ItemInfo = itemInfo;
    if (GameObject* menu = currentContextMenu_.Get())
        menu->SetActive(false);
}

void DecorationUIManager::CloseInfoDialoguePopUp() {
    if (GameObject* dialogue = currentInfoDialogue_.Get())
        DecorationRemoveElement(dialogue);
    currentInfoDialogue_.Reset();
    if (GameObject* menu = currentContextMenu_.Get())
        menu->SetActive(true);
}

// --- scene changes ---

void DecorationUIManager::FadeOutTo(const std::string& scene) {
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (helper && BlackPanelTemplate.IsValid() && OverlayCanvas) {
        helper->SceneFadeout(App().Instantiate(BlackPanelTemplate, &OverlayCanvas->GetTransform()), scene);
        return;
    }
    if (App().Scenes().IsRegistered(scene))
        App().Scenes().LoadScene(scene);
    else
        Console::Error("Decoration: the scene " + scene + " is not registered");
}

void DecorationUIManager::BacktoHouseButtonPressed() {
    if (gameManager_ && gameManager_->UIModel)
        if (const auto& rooms = gameManager_->UIModel->Rooms())
            rooms->Save();
    FadeOutTo(HouseSceneName);
}

void DecorationUIManager::SwitchToGreenhouseButtonPressed() {
    if (gameManager_)
        gameManager_->PreviousScreens.AddToPreviousScreens(SceneName);
    FadeOutTo(GreenhouseSceneName);
}

// --- LoadInfoDialogue ---

namespace {

Platform::Async::Task<void> LoadInfoPicture(std::weak_ptr<Platform::Assets::Loader> loader, std::string key,
                                            Ref<EngineUI::Image> image,
                                            Platform::Async::CancellationToken token) {
    if (co_await DecorationSpriteLoads(std::move(loader), key, token))
        if (EngineUI::Image* target = image.Get())
            target->SetSprite(key, target->Rect().Size());
}

} // namespace

void LoadInfoDialogue::Start() {
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && BlackPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(DialogueBox ? *DialogueBox : GetGameObject(), *BlackPanel);
    if (!ItemInfo)
        return;
    if (ItemImage && !ItemInfo->SpritePath.empty())
        if (auto container = App().ProjectContainer())
            if (auto loader = container->TryResolve<Platform::Assets::Loader>())
                LoadInfoPicture(loader, ItemInfo->SpritePath, ItemImage, DestroyToken()).Forget();
    // Texts a player wrote (the requester's name) are shown as they are, never as markup.
    for (auto* text : {PlayerNameText.Get(), ItemNameText.Get(), ItemDescText.Get()})
        if (text)
            text->SetRichText(false);
    if (auto* name = PlayerNameText.Get())
        name->SetText(name->GetText() + " " + ItemInfo->PlayerName);
    if (auto* name = ItemNameText.Get())
        name->SetText(ItemInfo->ItemName);
    if (auto* desc = ItemDescText.Get())
        desc->SetText(ItemInfo->ItemDesc);
}

void LoadInfoDialogue::CloseButtonPressed() {
    if (auto* screen = DecorationUIManager::instance.Get())
        screen->CloseInfoDialoguePopUp();
}

void PlayerRequestMenuItem::PlayeRequestItemPressed() {
    if (auto* screen = DecorationUIManager::instance.Get())
        screen->OpenPlayerRequestForm();
}
