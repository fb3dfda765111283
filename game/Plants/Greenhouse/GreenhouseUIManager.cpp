#include "game/Plants/Greenhouse/GreenhouseUIManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Plants/Greenhouse/GreenhousePlantActions.h"
#include "game/Plants/Greenhouse/PlantDragAndDrop.h"
#include "game/Plants/LSystemFullyGrownPlantModel.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/NewPlant/GreenhouseCollection.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "platform/Async/Scheduler.h"
#include "platform/Async/Task.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/TransformTweens.h"

#include <algorithm>

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
namespace Tween = Platform::Tween;
using Platform::Core::Color;
using Platform::Core::Vector3;
using Tween::Ease;

namespace {

constexpr const char* HandIconName = "HandIcon";

Platform::Render::SpriteRenderer* SpriteOf(Engine::GameObject* o) {
    return o ? o->GetComponent<Platform::Render::SpriteRenderer>() : nullptr;
}

Tween::TweenHandle FadeSprite(Platform::Render::SpriteRenderer& sprite, float alpha, double seconds) {
    Engine::Ref<Platform::Render::SpriteRenderer> ref(&sprite);
    return sprite.App()
        .Tweens()
        .To<float>([ref] { return ref ? ref->Color().a : 0.0f; },
                   [ref](float a) {
                       if (ref)
                           ref->SetColor(ref->Color().WithAlpha(a));
                   },
                   alpha, seconds)
        .SetTarget(&sprite.GetGameObject())
        .SetLink([ref] { return static_cast<bool>(ref); });
}

Platform::Async::Task<void> FinishSlotMoveAfter(Engine::Ref<GreenhouseUIManager> self, double seconds,
                                                int from, int to, std::function<void(int, int)> finish) {
    co_await Platform::Async::Delay(seconds);
    if (self)
        finish(from, to);
}

} // namespace

void GreenhouseUIManager::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    gameManager_ = container->TryResolve<GameManager>();
    factory_ = std::move(factory);
}

LSystemPlantCollection* GreenhouseUIManager::Collection() const {
    return GreenhouseCollection(gameManager_.get());
}

Engine::GameObject* GreenhouseUIManager::Spotlight(int index) const {
    if (!SpotlightGroup || index < 0 ||
        static_cast<size_t>(index) >= SpotlightGroup->GetTransform().ChildCount())
        return nullptr;
    return &SpotlightGroup->GetTransform().GetChild(static_cast<size_t>(index)).GetGameObject();
}

LSystemFullyGrownPlantModel* GreenhouseUIManager::ModelOf(const Engine::GameObject& plant) const {
    auto it = models_.find(&plant);
    return it == models_.end() ? nullptr : it->second.get();
}

void GreenhouseUIManager::OnDestroy() {
    CancelTweens();
}

void GreenhouseUIManager::Start() {
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (helper && helper->NeedSceneFadeIn && factory_ && BlackPanelTemplate.IsValid() && InterfaceCanvas)
        helper->SceneFadeIn(factory_->Instantiate(BlackPanelTemplate, InterfaceCanvas->GetTransform()));

    LSystemPlantCollection* collection = Collection();
    if (!collection)
        Log::Error("Greenhouse: no plant collection to show");
    slots_.clear();
    for (int index = 0; index < LSystemPlantCollection::SlotCount; ++index) {
        GreenhouseSlot slot;
        slot.Index = index;
        slot.PlantParentObject = PlantGroups[static_cast<size_t>(index / 3)];
        slot.NamePlateParentObject = NameGroups[static_cast<size_t>(index / 3)];
        slots_.push_back(slot);
    }
    for (GreenhouseSlot& slot : slots_) {
        auto plant = collection ? collection->GetGreenhousePlantByIndex(slot.Index) : nullptr;
        if (plant)
            CreatePlantObject(slot, plant);
        else
            EnsureDropTarget(slot.Index);
    }

    if (gameManager_ && gameManager_->PreviousScreens.LastScreen() == DecorationScene) {
        decorationPick_ = true;
        if (BottomPanel)
            BottomPanel->SetActive(false);
        if (factory_ && PlantForDecorationPanelTemplate.IsValid() && InterfaceCanvas) {
            Engine::GameObject& panel =
                factory_->Instantiate(PlantForDecorationPanelTemplate, InterfaceCanvas->GetTransform());
            decorationPanel_ = &panel;
            for (auto* button : panel.GetComponentsInChildren<EngineUI::Button>(true)) {
                if (button->GetGameObject().CompareTag(BackButtonTag)) {
                    subscriptions_.push_back(button->OnClick.Add([this] { ReturnToDecorationScene(); }));
                } else {
                    // Off until a plant is tapped; one press then takes the plant tapped last.
                    button->SetInteractable(false);
                    subscriptions_.push_back(button->OnClick.Add([this] {
                        if (!lastTappedPlantId_.empty())
                            SelectPlantForDecoration(lastTappedPlantId_);
                    }));
                }
            }
        }
    }
}

void GreenhouseUIManager::EnsureDropTarget(int index) {
    Engine::GameObject* spotlight = Spotlight(index);
    if (spotlight && !spotlight->GetComponent<Engine::BoxCollider2D>()) {
        auto& box = spotlight->AddComponent<Engine::BoxCollider2D>();
        if (auto* sprite = SpriteOf(spotlight); sprite && sprite->Sprite())
            box.size = sprite->Sprite()->WorldSize();
    }
}

void GreenhouseUIManager::CreatePlantObject(GreenhouseSlot& slot,
                                            const std::shared_ptr<LSystemFullyGrownPlant>& plant) {
    if (!factory_ || !PlantTemplate.IsValid() || !slot.PlantParentObject) {
        Log::Error("Greenhouse: nowhere to show " + plant->Name);
        return;
    }
    Engine::GameObject& object = factory_->Instantiate(PlantTemplate, slot.PlantParentObject->GetTransform());
    slot.PlantData = plant;
    slot.PlantObject = &object;
    slot.AdjustPlantPositionBasedOnIndex(false);
    DrawPlant(object);
    if (auto* drag = object.GetComponent<PlantDragAndDrop>()) {
        if (!drag->Body)
            drag->Body = object.GetComponent<Engine::Rigidbody2D>();
        drag->AddCallbackOnDragBegan([this](Engine::GameObject& o) { PlantDragStartedCallback(o); });
        drag->AddCallbackOnDragEnded(
            [this](Engine::GameObject& o, int index, bool move) { PlantDragEndedCallback(o, index, move); });
        drag->AddCallbackOnClick([this](Engine::GameObject& o) { PlantClickCallback(o); });
    }
    if (NamePlateTemplate.IsValid() && slot.NamePlateParentObject) {
        Engine::GameObject& plate =
            factory_->Instantiate(NamePlateTemplate, slot.NamePlateParentObject->GetTransform());
        slot.NamePlateObject = &plate;
        if (auto* p = plate.GetComponent<GreenhouseNamePlate>()) {
            p->PlantData = plant;
            p->ShowName();
        }
        slot.AdjustNamePlatePositionBasedOnIndex();
    }
}

void GreenhouseUIManager::DrawPlant(Engine::GameObject& object) {
    const int index = GetIndexFromPlantObject(object);
    if (index < 0 || !slots_[static_cast<size_t>(index)].PlantData)
        return;
    auto model =
        DrawStoredPlant(object, object, *slots_[static_cast<size_t>(index)].PlantData, gameManager_.get());
    if (!model)
        return;
    models_[&object] = model;
    if (auto* display = object.GetComponent<LSystemPlantDisplayManager>()) {
        Engine::Ref<Engine::GameObject> drawn = &object;
        display->PostPlantDisplayCallback = [drawn] {
            if (Engine::GameObject* o = drawn.Get())
                GreenhouseSlot::FitPlantToPlace(*o);
        };
        // A display that finished while being set up has drawn already.
        GreenhouseSlot::FitPlantToPlace(object);
    }
    // The plant takes its trigger once drawn, so that it meets the spotlights.
    if (!object.GetComponent<Engine::BoxCollider2D>()) {
        auto& box = object.AddComponent<Engine::BoxCollider2D>();
        box.isTrigger = true;
        if (auto* sprite = SpriteOf(&object); sprite && sprite->Sprite())
            box.size = sprite->Sprite()->WorldSize();
    }
}

int GreenhouseUIManager::GetIndexFromPlantObject(const Engine::GameObject& plant) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].PlantObject.Get() == &plant)
            return static_cast<int>(i);
    return -1;
}

std::vector<Engine::GameObject*> GreenhouseUIManager::PlantObjects() const {
    std::vector<Engine::GameObject*> plants;
    for (const GreenhouseSlot& slot : slots_)
        if (Engine::GameObject* o = slot.PlantObject.Get(); o && !o->IsDestroyPending())
            plants.push_back(o);
    return plants;
}

void GreenhouseUIManager::HomeButtonPressed() {
    FadeOutTo(RoomScene);
}

void GreenhouseUIManager::FadeOutTo(const std::string& scene) {
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (helper && factory_ && BlackPanelTemplate.IsValid() && InterfaceCanvas) {
        helper->SceneFadeout(factory_->Instantiate(BlackPanelTemplate, InterfaceCanvas->GetTransform()),
                             scene);
        return;
    }
    if (App().Scenes().IsRegistered(scene))
        App().Scenes().LoadScene(scene);
    else
        Log::Error("Greenhouse: the scene " + scene + " is not registered");
}

void GreenhouseUIManager::ToggleNameButtonPressed(bool on) {
    if (NamesToggle)
        if (auto* image = dynamic_cast<EngineUI::Image*>(NamesToggle->targetGraphic.Get()))
            image->spriteKey = on ? EyeOnSprite : EyeOffSprite;
    for (auto& group : NameGroups)
        if (group)
            group->SetActive(on);
}

void GreenhouseUIManager::CancelTweens() {
    for (Tween::TweenHandle& t : tweens_)
        t.Kill();
    tweens_.clear();
}

void GreenhouseUIManager::ShowHandIcons() {
    for (Engine::GameObject* plant : PlantObjects()) {
        Engine::Transform* icon = plant->GetTransform().Find(HandIconName);
        if (!icon && factory_ && HandIconTemplate.IsValid()) {
            Engine::GameObject& copy = factory_->Instantiate(HandIconTemplate, plant->GetTransform());
            copy.SetName(HandIconName);
            GreenhouseSlot::PlaceHandIcon(copy.GetTransform());
            icon = &copy.GetTransform();
        }
        if (!icon)
            continue;
        if (auto* sprite = SpriteOf(&icon->GetGameObject()))
            sprite->SetSprite(Platform::Render::Sprite::FromKey(HandSprite));
        Vector3 rest = icon->LocalPosition();
        rest.y = 0;
        icon->SetLocalPosition(rest);
        Vector3 up = rest;
        up.y = HandBob;
        tweens_.push_back(Tween::LocalMoveTo(App().Tweens(), *icon, up, HandBobSeconds)
                              .SetEase(Ease::InOutSine)
                              .SetLoops(-1, Tween::LoopType::Yoyo));
    }
}

void GreenhouseUIManager::RearrangeButtonPressed() {
    if (BottomPanel)
        BottomPanel->SetActive(false);
    if (SpotlightGroup) {
        SpotlightGroup->SetActive(true);
        for (int i = 0; i < LSystemPlantCollection::SlotCount; ++i)
            if (Engine::GameObject* spotlight = Spotlight(i)) {
                spotlight->SetActive(true);
                if (auto* sprite = SpriteOf(spotlight))
                    sprite->SetColor(Color::White());
                EnsureDropTarget(i);
            }
    }
    for (Engine::GameObject* plant : PlantObjects())
        if (auto* drag = plant->GetComponent<PlantDragAndDrop>())
            drag->RearrangeMode = true;
    ShowHandIcons();
    if (factory_ && RearrangeBottomPanelTemplate.IsValid() && InterfaceCanvas && !rearrangePanel_) {
        Engine::GameObject& panel =
            factory_->Instantiate(RearrangeBottomPanelTemplate, InterfaceCanvas->GetTransform());
        rearrangePanel_ = &panel;
        if (auto* button = panel.GetComponentInChildren<EngineUI::Button>(true))
            subscriptions_.push_back(
                button->OnClick.Add([this] { FinishPlantRearragement(rearrangePanel_.Get()); }));
    }
}

void GreenhouseUIManager::FinishPlantRearragement(Engine::GameObject* panel) {
    CancelTweens();
    if (BottomPanel)
        BottomPanel->SetActive(true);
    HideSpotlights();
    for (Engine::GameObject* plant : PlantObjects()) {
        if (auto* drag = plant->GetComponent<PlantDragAndDrop>())
            drag->RearrangeMode = false;
        if (Engine::Transform* icon = plant->GetTransform().Find(HandIconName))
            icon->GetGameObject().Destroy();
    }
    if (panel)
        panel->Destroy();
    rearrangePanel_ = nullptr;
}

void GreenhouseUIManager::PlantDragStartedCallback(Engine::GameObject& plant) {
    CancelTweens();
    for (Engine::GameObject* other : PlantObjects()) {
        if (other == &plant)
            continue;
        if (Engine::Transform* icon = other->GetTransform().Find(HandIconName)) {
            if (auto* sprite = SpriteOf(&icon->GetGameObject()))
                sprite->SetSprite(Platform::Render::Sprite::FromKey(SwapSprite));
            Vector3 rest = icon->LocalPosition();
            rest.y = 0;
            icon->SetLocalPosition(rest);
        }
    }
    for (int i = 0; i < LSystemPlantCollection::SlotCount; ++i)
        if (auto* sprite = SpriteOf(Spotlight(i))) {
            sprite->SetColor(sprite->Color().WithAlpha(1));
            tweens_.push_back(FadeSprite(*sprite, 0.5f, SpotlightPulseSeconds)
                                  .SetEase(Ease::InOutSine)
                                  .SetLoops(-1, Tween::LoopType::Yoyo));
        }
}

void GreenhouseUIManager::PlantDragEndedCallback(Engine::GameObject& plant, int newIndex, bool swap) {
    CancelTweens();
    for (int i = 0; i < LSystemPlantCollection::SlotCount; ++i)
        if (auto* sprite = SpriteOf(Spotlight(i)))
            sprite->SetColor(sprite->Color().WithAlpha(1));
    const int from = GetIndexFromPlantObject(plant);
    if (!swap || newIndex < 0 || newIndex >= LSystemPlantCollection::SlotCount || from < 0 ||
        from == newIndex) {
        // No move: a drop outside the spotlights or back on the plant's own slot.
        if (from >= 0)
            slots_[static_cast<size_t>(from)].AdjustPlantPositionBasedOnIndex(false);
        ShowHandIcons();
        return;
    }
    MoveSlot(plant, newIndex);
}

void GreenhouseUIManager::MoveSlot(Engine::GameObject& plant, int newIndex) {
    const int from = GetIndexFromPlantObject(plant);
    if (from < 0) {
        ShowHandIcons();
        return;
    }
    GreenhouseSlot& dragged = slots_[static_cast<size_t>(from)];
    GreenhouseSlot& target = slots_[static_cast<size_t>(newIndex)];
    const bool otherMoving = dragged.MovePlantToIndex(target);
    if (otherMoving) {
        FinishSlotMoveAfter(Engine::Ref<GreenhouseUIManager>(this), GreenhouseSlot::MoveSeconds, from,
                            newIndex, [this](int a, int b) { FinishSlotMove(a, b); })
            .Forget();
        return;
    }
    FinishSlotMove(from, newIndex);
}

void GreenhouseUIManager::FinishSlotMove(int from, int to) {
    std::swap(slots_[static_cast<size_t>(from)], slots_[static_cast<size_t>(to)]);
    if (LSystemPlantCollection* collection = Collection())
        collection->SwapGreenhousePlantPosition(from, to);
    ShowHandIcons();
}

void GreenhouseUIManager::HideSpotlights() {
    if (SpotlightGroup)
        SpotlightGroup->SetActive(false);
    lastSpotlight_ = nullptr;
}

void GreenhouseUIManager::LightSpotlight(int index) {
    if (!SpotlightGroup)
        return;
    SpotlightGroup->SetActive(true);
    Engine::GameObject* lit = Spotlight(index);
    Engine::GameObject* previous = lastSpotlight_.Get();
    for (int i = 0; i < LSystemPlantCollection::SlotCount; ++i)
        if (Engine::GameObject* s = Spotlight(i))
            s->SetActive(s == lit || (s == previous && previous != lit));
    if (previous && previous != lit)
        if (auto* sprite = SpriteOf(previous)) {
            Engine::Ref<Engine::GameObject> ref(previous);
            FadeSprite(*sprite, 0, SpotlightOffSeconds).OnComplete([ref] {
                if (ref)
                    ref->SetActive(false);
            });
        }
    if (auto* sprite = SpriteOf(lit)) {
        sprite->SetColor(Color::White().WithAlpha(0));
        FadeSprite(*sprite, 1, SpotlightOnSeconds);
    }
    lastSpotlight_ = lit;
}

void GreenhouseUIManager::PlantClickCallback(Engine::GameObject& plant) {
    const int index = GetIndexFromPlantObject(plant);
    if (index < 0)
        return;
    GreenhouseSlot& slot = slots_[static_cast<size_t>(index)];
    if (BottomPanel)
        BottomPanel->SetActive(false);
    LightSpotlight(index);
    if (decorationPick_) {
        lastTappedPlantId_ = slot.PlantData && slot.PlantData->Id ? *slot.PlantData->Id : std::string();
        if (Engine::GameObject* panel = decorationPanel_.Get())
            for (auto* button : panel->GetComponentsInChildren<EngineUI::Button>(true))
                if (!button->GetGameObject().CompareTag(BackButtonTag))
                    button->SetInteractable(true);
        return;
    }
    if (actionPanel_ || !factory_ || !PlantActionPanelTemplate.IsValid() || !InterfaceCanvas)
        return;
    Engine::GameObject& panel =
        factory_->Instantiate(PlantActionPanelTemplate, InterfaceCanvas->GetTransform());
    actionPanel_ = &panel;
    if (auto* rect = panel.GetComponent<EngineUI::RectTransform>()) {
        actionPanelRestY_ = rect->AnchoredPosition().y;
        EngineUI::AnchorPosTo(App().Tweens(), *rect, {rect->AnchoredPosition().x, ActionPanelRaisedY},
                              ActionPanelRaiseSeconds)
            .SetEase(Ease::OutCirc);
    }
    auto* actions = panel.GetComponentInChildren<PlantActionUIManager>(true);
    if (!actions)
        return;
    actions->PlantData = slot.PlantData;
    actions->plantDisplayModel = ModelOf(plant);
    Engine::Ref<GreenhouseUIManager> self(this);
    Engine::Ref<Engine::GameObject> plantRef(&plant);
    actions->DisplayCloseupCallback = [self] {
        if (self)
            self->DisplayPlantCloseupCallback();
    };
    actions->ClosePlantCloseupCallback = [self] {
        if (self)
            self->ClosePlantCloseupCallback();
    };
    actions->ClosePanelCallback = [self] {
        if (self)
            self->ClosePlantActionPanelCallback();
    };
    actions->SendawayPlantCallback = [self, plantRef] {
        if (self && plantRef)
            self->SendawayPlantCallback(*plantRef);
    };
    actions->DisplayPotSelectionSceneCallback = [self] {
        if (self)
            self->DisplayPotSelectionSceneCallback();
    };
    actions->ClosePotSelectionSceneCallback = [self, plantRef] {
        if (self && plantRef)
            self->ClosePotSelectionSceneCallback(*plantRef);
    };
    actions->DisplayPlantName();
}

void GreenhouseUIManager::SetGreenhouseShown(bool shown) {
    if (GreenhouseBackground)
        GreenhouseBackground->SetActive(shown);
    if (GreenhouseSceneGroup)
        GreenhouseSceneGroup->SetActive(shown);
}

void GreenhouseUIManager::SetOverShelvesShown(bool shown) {
    if (TitleObject)
        TitleObject->SetActive(shown);
    const bool names = shown && (!NamesToggle || NamesToggle->IsOn());
    for (auto& group : NameGroups)
        if (group)
            group->SetActive(names);
    // The panel stays alive (its close-up flow runs on), only unseen and untouchable.
    if (Engine::GameObject* panel = actionPanel_.Get()) {
        auto* group = panel->GetComponent<EngineUI::CanvasGroup>();
        if (!group)
            group = &panel->AddComponent<EngineUI::CanvasGroup>();
        group->alpha = shown ? 1.0f : 0.0f;
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
}

void GreenhouseUIManager::DisplayPlantCloseupCallback() {
    SetGreenhouseShown(false);
    SetOverShelvesShown(false);
    if (CloseupBackground)
        CloseupBackground->SetActive(true);
}

void GreenhouseUIManager::ClosePlantCloseupCallback() {
    SetGreenhouseShown(true);
    SetOverShelvesShown(true);
    if (CloseupBackground)
        CloseupBackground->SetActive(false);
    if (BottomPanel)
        BottomPanel->SetActive(true);
}

void GreenhouseUIManager::DisplayPotSelectionSceneCallback() {
    // Nothing of the greenhouse shows through the pot screen.
    SetGreenhouseShown(false);
    SetOverShelvesShown(false);
}

void GreenhouseUIManager::ClosePotSelectionSceneCallback(Engine::GameObject& plant) {
    SetGreenhouseShown(true);
    SetOverShelvesShown(true);
    const int index = GetIndexFromPlantObject(plant);
    if (index < 0)
        return;
    GreenhouseSlot& slot = slots_[static_cast<size_t>(index)];
    // The pot may have changed: the stored plant and its drawing take the one now equipped.
    if (LSystemFullyGrownPlantModel* model = ModelOf(plant); model && slot.PlantData && model->CurrentPlant())
        slot.PlantData->EquippedPotID = model->CurrentPlant()->EquippedPotID;
    if (auto* display = plant.GetComponent<LSystemPlantDisplayManager>())
        display->DisplayPotStatusAndPlants(PlantStatus::Content, true);
}

void GreenhouseUIManager::ClosePlantActionPanelCallback() {
    HideSpotlights();
    Engine::GameObject* panel = actionPanel_.Get();
    if (!panel)
        return;
    Engine::Ref<GreenhouseUIManager> self(this);
    Engine::Ref<Engine::GameObject> panelRef(panel);
    auto finish = [self, panelRef] {
        if (panelRef)
            panelRef->Destroy();
        if (self && self->BottomPanel)
            self->BottomPanel->SetActive(true);
    };
    if (auto* rect = panel->GetComponent<EngineUI::RectTransform>()) {
        EngineUI::AnchorPosTo(App().Tweens(), *rect, {rect->AnchoredPosition().x, actionPanelRestY_},
                              ActionPanelLowerSeconds)
            .SetEase(Ease::OutCirc)
            .OnComplete(finish);
        return;
    }
    finish();
}

void GreenhouseUIManager::SendawayPlantCallback(Engine::GameObject& plant) {
    const int index = GetIndexFromPlantObject(plant);
    if (index < 0)
        return;
    GreenhouseSlot& slot = slots_[static_cast<size_t>(index)];
    std::shared_ptr<LSystemFullyGrownPlant> stored = slot.PlantData;
    models_.erase(&plant);
    plant.Destroy();
    if (Engine::GameObject* plate = slot.NamePlateObject.Get())
        plate->Destroy();
    if (stored) {
        if (gameManager_ && gameManager_->UIModel)
            gameManager_->UIModel->UnequipPot(stored->EquippedPotID, stored->Id.value_or(""), false);
        if (LSystemPlantCollection* collection = Collection())
            collection->RemovePlant(stored);
    }
    slot.SetEmptyPlant();
    EnsureDropTarget(index);
    HideSpotlights();
}

void GreenhouseUIManager::SelectPlantForDecoration(const std::string& plantId) {
    if (decorationChosen_)
        return;
    decorationChosen_ = true;
    if (LSystemPlantCollection* collection = Collection())
        collection->PlantToMoveGuid = plantId;
    ReturnToDecorationScene();
}

void GreenhouseUIManager::ReturnToDecorationScene() {
    if (gameManager_)
        gameManager_->PreviousScreens.AddToPreviousScreens(SceneName);
    FadeOutTo(DecorationScene);
}
