#include "game/Plants/PlantCollectionUIManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardDetailedPanelDisplayView.h"
#include "game/Plants/PlantCardDisplayView.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/PlayerState/IExperiments.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/ModalClassic/IManager.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/UITweens.h"

#include <algorithm>

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

Engine::Ref<PlantCollectionUIManager> PlantCollectionUIManager::instance;

namespace {
constexpr const char* BadgeName = "AlertBadge";
} // namespace

void PlantCollectionUIManager::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Orvane::Tessary::PlayerState::IExperiments> experiments,
    Platform::DI::Optional<Orvane::Tessary::UI::ModalClassic::IManager> dialogs) {
    gameManager_ = container->TryResolve<GameManager>();
    factory_ = std::move(factory);
    experiments_ = experiments.Ptr();
    dialogs_ = dialogs.Ptr();
}

void PlantCollectionUIManager::Awake() {
    if (!instance)
        instance = this;
}

void PlantCollectionUIManager::OnDestroy() {
    if (instance.Get() == this)
        instance = nullptr;
}

void PlantCollectionUIManager::OnEnable() {
    if (showObtainableCards_ || !experiments_)
        return;
    if (experiments_->Ready()) {
        showObtainableCards_ = experiments_->GroupForVariable(ShowLockedPlantsVariable) != 0;
        return;
    }
    experimentsReady_ = experiments_->OnExperimentsReady([this] { OnExperimentsReady(); });
    subscribedToExperimentReady_ = true;
}

void PlantCollectionUIManager::OnDisable() {
    if (subscribedToExperimentReady_) {
        experimentsReady_ = {};
        subscribedToExperimentReady_ = false;
    }
}

void PlantCollectionUIManager::OnExperimentsReady() {
    showObtainableCards_ = experiments_ && experiments_->GroupForVariable(ShowLockedPlantsVariable) != 0;
    experimentsReady_ = {};
    subscribedToExperimentReady_ = false;
    if (initialized_ && showObtainableCards_)
        if (PlantCardRepository* repository = Repository())
            AddPlantCards(repository->GetLockedCards(true));
}

PlantCardRepository* PlantCollectionUIManager::Repository() const {
    return gameManager_ ? dynamic_cast<PlantCardRepository*>(gameManager_->plantCardRepository.get())
                        : nullptr;
}

void PlantCollectionUIManager::Start() {
    if (gameManager_)
        gameManager_->NotifyObservers(GameEventType::SceneEntered);
    InitialiseUI();
    PlantCardRepository* repository = Repository();
    if (repository) {
        AddPlantCards(repository->GetUnlockedCards());
        if (showObtainableCards_)
            AddPlantCards(repository->GetLockedCards(true));
    }
    if (gameManager_ && gameManager_->GameStateData &&
        !gameManager_->GameStateData->OtherTutorialElementState.FirstCardStarDisplayed) {
        const std::string previous = gameManager_->PreviousScreens.LastScreen();
        const auto tiles = Tiles();
        if (previous == CloseupScene && repository && !tiles.empty()) {
            if (auto monstera = repository->FindCardByPlantType(PlantType::Monstera))
                OpenPlantCardCallback(monstera, *tiles.front());
            gameManager_->GameStateData->SetGameStateValue("FirstCardStarDisplayed", true, true);
        }
    }
    initialized_ = true;
}

void PlantCollectionUIManager::InitialiseUI() {
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (!helper || !helper->NeedSceneFadeIn || !factory_ || !blackPanelTemplate.IsValid() || !canvas)
        return;
    helper->SceneFadeIn(factory_->Instantiate(blackPanelTemplate, canvas->GetTransform()));
}

void PlantCollectionUIManager::AddPlantCards(const std::vector<std::shared_ptr<PlantCard>>& cards) {
    for (const auto& card : cards)
        CreateNewCard(card);
}

Engine::GameObject* PlantCollectionUIManager::CreateNewCard(const std::shared_ptr<PlantCard>& card) {
    if (!card || !factory_ || !tileTemplate.IsValid() || !gridContent || !gameManager_)
        return nullptr;
    Engine::GameObject& tile = factory_->Instantiate(tileTemplate, gridContent->GetTransform());
    if (auto* view = tile.GetComponentInChildren<PlantCardDisplayView>(true))
        view->controller =
            std::make_shared<PlantCardDisplayController>(card, *view, *gameManager_, Repository());
    const bool unclaimed = card->CountStages(CardStageType::UnlockedButUnclaimed) > 0;
    if ((unclaimed || card->JustUnlocked) && alertBadgeTemplate.IsValid()) {
        Engine::GameObject& badge = factory_->Instantiate(alertBadgeTemplate, tile.GetTransform());
        badge.SetName(BadgeName);
        badge.GetTransform().SetLocalPosition({101, 167, 0});
        // An interface badge's local position is its anchored position (the layout would undo the other).
        if (auto* rect = badge.GetComponent<EngineUI::RectTransform>()) {
            rect->SetAnchoredPosition({101, 167});
            rect->SetSizeDelta({55, 55});
        }
    }
    if (auto* button = tile.GetComponent<EngineUI::Button>())
        taps_.push_back(button->OnClick.Add([this, card, self = Engine::Ref<Engine::GameObject>(&tile)] {
            if (self)
                OpenPlantCardCallback(card, *self);
        }));
    return &tile;
}

void PlantCollectionUIManager::OpenPlantCardCallback(const std::shared_ptr<PlantCard>& card,
                                                     Engine::GameObject& tile) {
    // One card at a time: taps while a card opens or is open change nothing.
    if (opening_ || !card)
        return;
    PlantCardRepository* repository = Repository();
    if (!repository || !repository->HasPlantCardBeenUnlocked(card->GetPlantID())) {
        if (dialogs_)
            dialogs_->ShowGenericSimple(lockedPlantMessage);
        return;
    }
    opening_ = true;
    if (auto* unlocks = dynamic_cast<PlantCardUnlockController*>(gameManager_->PlantUnlockController.get()))
        unlocks->ResetCardUnlockByPlantType(card->GetTypeOfPlantCard());
    Engine::Ref<PlantCollectionUIManager> self(this);
    auto open = [self, card, tileRef = Engine::Ref<Engine::GameObject>(&tile)] {
        if (self && tileRef)
            self->OpenCard(card, *tileRef);
        else if (self)
            self->opening_ = false;
    };
    auto turn =
        EngineUI::RotateAxisTo(App().Tweens(), tile.GetTransform(), EngineUI::Axis::Y, 90, TurnSeconds)
            .SetEase(Ease::OutQuart)
            .SetDelay(TurnDelaySeconds);
    auto headerFade = FadeScreen(0, FadeOutSeconds, TurnDelaySeconds + FadeOutDelaySeconds, &tile);
    (headerFade.IsValid() ? headerFade : turn).OnComplete(open);
}

Platform::Tween::TweenHandle PlantCollectionUIManager::FadeScreen(float alpha, double seconds, double delay,
                                                                  const Engine::GameObject* except) {
    auto fade = [&](Engine::GameObject& o) {
        auto* group = o.GetComponent<EngineUI::CanvasGroup>();
        if (!group)
            group = &o.AddComponent<EngineUI::CanvasGroup>();
        return EngineUI::FadeCanvasGroup(App().Tweens(), *group, alpha, seconds)
            .SetEase(Ease::OutQuart)
            .SetDelay(delay);
    };
    for (Engine::GameObject* tile : Tiles())
        if (tile != except)
            fade(*tile);
    if (auto* bottom = bottomPanel.Get())
        fade(*bottom);
    if (auto* top = header.Get())
        return fade(*top);
    return {};
}

void PlantCollectionUIManager::OpenCard(const std::shared_ptr<PlantCard>& card, Engine::GameObject& tile) {
    if (!factory_ || !detailPanelTemplate.IsValid() || !canvas) {
        opening_ = false;
        return;
    }
    if (auto* bottom = bottomPanel.Get())
        bottom->SetActive(false);
    if (auto* dialogue = collectionDialogue.Get())
        dialogue->SetActive(false);
    Engine::GameObject& panel = factory_->Instantiate(detailPanelTemplate, canvas->GetTransform());
    detailPanel_ = &panel;
    Engine::Transform& t = panel.GetTransform();
    if (t.ChildCount() > 1 && t.GetChild(1).ChildCount() > 1)
        if (auto* close = t.GetChild(1).GetChild(1).GetGameObject().GetComponent<EngineUI::Button>())
            taps_.push_back(
                close->OnClick.Add([this, card, tileRef = Engine::Ref<Engine::GameObject>(&tile)] {
                    if (tileRef)
                        ClosePlantCardCallback(card, *tileRef);
                }));
    auto* detail = panel.GetComponentInChildren<PlantCardDetailedPanelDisplayView>(true);
    auto* view = panel.GetComponentInChildren<PlantCardDisplayView>(true);
    if (detail && view) {
        detail->controller =
            std::make_shared<PlantCardDisplayController>(card, *detail, *gameManager_, Repository());
        view->controller = detail->controller;
        detail->baseViewObject = view;
        view->OriginalPlantCardWidth = OriginalPlantCardWidth;
        view->OriginalPlantCardHeight = OriginalPlantCardHeight;
    }
    tile.GetTransform().SetLocalEulerAngles({0, 0, 0});
    for (auto* graphic : tile.GetComponentsInChildren<EngineUI::Graphic>(true))
        graphic->SetAlpha(0);
}

void PlantCollectionUIManager::ClosePlantCardCallback(const std::shared_ptr<PlantCard>& card,
                                                      Engine::GameObject& tile) {
    // Once per open panel: a second tap while it fades out must not make a second fresh tile.
    Engine::GameObject* panel = detailPanel_.Get();
    if (closing_ || !panel)
        return;
    closing_ = true;
    std::vector<Platform::Tween::TweenHandle> fades;
    for (auto* group : panel->GetComponentsInChildren<EngineUI::CanvasGroup>(true))
        fades.push_back(
            EngineUI::FadeCanvasGroup(App().Tweens(), *group, 0, PanelFadeSeconds).SetEase(Ease::OutQuart));
    Engine::Transform& t = panel->GetTransform();
    if (t.ChildCount() > 1) {
        Engine::GameObject& second = t.GetChild(1).GetGameObject();
        auto* group = second.GetComponent<EngineUI::CanvasGroup>();
        if (!group)
            group = &second.AddComponent<EngineUI::CanvasGroup>();
        fades.push_back(
            EngineUI::FadeCanvasGroup(App().Tweens(), *group, 0, PanelFadeSeconds).SetEase(Ease::OutQuart));
    }
    Engine::Ref<PlantCollectionUIManager> self(this);
    auto done = [self, card, tileRef = Engine::Ref<Engine::GameObject>(&tile)] {
        if (!self)
            return;
        self->closing_ = false;
        if (tileRef)
            self->ReplaceTile(card, *tileRef);
        else
            self->opening_ = false;
    };
    if (fades.empty())
        done();
    else
        fades.back().OnComplete(done);
}

void PlantCollectionUIManager::ReplaceTile(const std::shared_ptr<PlantCard>& card, Engine::GameObject& tile) {
    if (auto* panel = detailPanel_.Get())
        panel->Destroy();
    detailPanel_ = nullptr;
    if (auto* bottom = bottomPanel.Get())
        bottom->SetActive(true);
    if (auto* dialogue = collectionDialogue.Get())
        dialogue->SetActive(true);
    const size_t place = tile.GetTransform().GetSiblingIndex();
    tile.Destroy();
    if (Engine::GameObject* fresh = CreateNewCard(card)) {
        fresh->GetTransform().SetSiblingIndex(place);
        auto* group = fresh->GetComponent<EngineUI::CanvasGroup>();
        if (!group)
            group = &fresh->AddComponent<EngineUI::CanvasGroup>();
        group->alpha = 0;
    }
    FadeScreen(1, FadeInSeconds, 0, nullptr);
    opening_ = false;
}

void PlantCollectionUIManager::BackButtonPressed() {
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (!helper || !factory_ || !blackPanelTemplate.IsValid() || !canvas) {
        Log::Error("The collection screen cannot fade back to the room");
        return;
    }
    helper->SceneFadeout(factory_->Instantiate(blackPanelTemplate, canvas->GetTransform()), RoomScene);
}

std::vector<Engine::GameObject*> PlantCollectionUIManager::Tiles() const {
    std::vector<Engine::GameObject*> tiles;
    if (Engine::GameObject* grid = gridContent.Get())
        for (Engine::Transform* child : grid->GetTransform().Children())
            if (!child->GetGameObject().IsDestroyPending())
                tiles.push_back(&child->GetGameObject());
    return tiles;
}

bool PlantCollectionUIManager::HasBadge(const Engine::GameObject& tile) {
    for (Engine::Transform* child : tile.GetTransform().Children())
        if (child->GetGameObject().Name() == BadgeName)
            return true;
    return false;
}
