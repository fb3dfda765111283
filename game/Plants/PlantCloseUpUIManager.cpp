/*
 * Leads the player through watering a plant: a bottom panel rises with the water choice, the can
 * is lifted and dragged, and a finished watering grows the plant and shows what it unlocked.
 * TrackWaterCanStatus decides whether a tap on the can counts, and the open panels, chooser and
 * black panel are held as Refs that are cleared when a step ends, so the next step makes new ones.
 * Dependencies have to be injected before Start, which notifies through the game manager and then
 * resumes the step that the previous screen calls for. Enriched water takes a detour through the
 * chooser or the gratitude steps before it joins the same pouring panel.
 */
#include "game/Plants/PlantCloseUpUIManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/IDogTreat.h"
#include "game/Hub/IPlantCardRepository.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/Item/NPCLetterUnlockController.h"
#include "game/Kindness/GratitudeDisplayManager.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/Plants/GratitudeCloseUp.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/LoadSelectPotScreen.h"
#include "game/Plants/MoveWatercan.h"
#include "game/Plants/PlantSelectionManager.h"
#include "game/Plants/WateringPanel.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/Ease.h"
#include "platform/Tween/TransformTweens.h"

using Platform::Engine::GameObject;
using Platform::Engine::Ref;
namespace UI = Platform::Engine::UI;

Ref<PlantCloseUpUIManager> PlantCloseUpUIManager::instance;

// Compares whole names, so an unknown screen or an empty name gives Nothing.
CloseUpHandOff HandOffForScreen(const std::string& previousScreen) {
    if (previousScreen == "EmotionalNamingWordSelectionScene" || previousScreen == "BreathingSceneCompleted")
        return CloseUpHandOff::PouringStep;
    if (previousScreen == "EmotionalNamingCategorySelectionScene" || previousScreen == "BreathingScene")
        return CloseUpHandOff::KindnessChooser;
    return CloseUpHandOff::Nothing;
}

namespace {

void ReplayParticles(GameObject& effect) {
    for (auto* particles : effect.GetComponentsInChildren<Platform::Render::ParticleSystem>(true))
        particles->Play(false);
}

// Accepts null because the plant's effect exists only after a first enriched watering.
void StopParticles(GameObject* effect) {
    if (!effect)
        return;
    for (auto* particles : effect->GetComponentsInChildren<Platform::Render::ParticleSystem>(true))
        particles->Stop(false);
}

} // namespace

// The resolved objects may be null, and later uses check for that. References that are already set
// win over those of the game manager.
void PlantCloseUpUIManager::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    gameManager_ = container->TryResolve<GameManager>();
    factory_ = container->TryResolve<SceneObjectFactory>();
    strings_ = container->TryResolve<Platform::Localization::StringTables>();
    if (!gameManager_)
        return;
    // What the scene did not set comes from the game manager.
    if (!CardUnlocks)
        CardUnlocks = gameManager_->PlantUnlockController;
    if (!LetterUnlocks)
        LetterUnlocks = gameManager_->LetterUnlockController;
    if (!TreatRewards)
        TreatRewards = gameManager_->DogTreatController;
    // The tracker is a member of the game manager, so this pointer shares the manager's ownership
    // while pointing at the member; the tracker cannot go away while the close-up holds it.
    if (!PreviousScreens)
        PreviousScreens =
            std::shared_ptr<PreviousScreenTracker>(gameManager_, &gameManager_->PreviousScreens);
    // The scene's plant is the player's current plant (the display finds no model of its own).
    if (auto* display = PlantDisplay.Get(); display && !display->Model() && gameManager_->LSystemModel)
        display->SetModel(gameManager_->LSystemModel.get());
    // Without game state the flag keeps the value it had, which also decides whether the hand
    // swings and whether the back button returns.
    if (gameManager_->GameStateData)
        TutorialFinished =
            gameManager_->GameStateData->CurrentTutorialState == TutorialState::TutorialFinished;
}

void PlantCloseUpUIManager::Start() {
    // The first close-up to start keeps the place; a later one does not take it over while the
    // first exists.
    if (!instance)
        instance = this;
    InstallGratitudeCloseUpFinder();
    if (gameManager_)
        gameManager_->NotifyObservers(GameEventType::SceneEntered);
#if TESSARY_DEV_TOOLS
    SetActive(DebugButton, DebugState);
#else
    SetActive(DebugButton, false);
#endif
    InitialiseUI();
}

// The tween is killed because it would otherwise go on moving the hand. The shared instance is
// cleared only by its holder, so the end of a second close-up leaves the first one registered.
void PlantCloseUpUIManager::OnDestroy() {
    handTween_.Kill();
    if (instance.Get() == this)
        instance = nullptr;
}

void PlantCloseUpUIManager::InitialiseUI() {
    // The panel starts opaque, so the scene appears out of black instead of showing for a moment
    // first.
    if (auto* helper = AnimationHelper::instance.Get(); helper && helper->NeedSceneFadeIn) {
        if (auto* panel = MakeBlackPanel(Platform::Core::Color::Black()))
            helper->SceneFadeIn(*panel);
    }
    if (auto* display = PlantDisplay.Get())
        display->DisplayPotStatusAndPlants(PlantStatus::Content, false);
    const std::string previous = PreviousScreens ? PreviousScreens->LastScreen() : std::string();
    ApplyHandOff(previous);
}

// Sets up the step that continues from the previous screen and returns the choice made. For
// pouring, the bottom panel must exist before StartEnrichWatering, because the pouring panel is
// placed inside it and is not made without it.
CloseUpHandOff PlantCloseUpUIManager::ApplyHandOff(const std::string& previousScreen) {
    const CloseUpHandOff handOff = HandOffForScreen(previousScreen);
    if (handOff == CloseUpHandOff::PouringStep) {
        IsEnrichedWater = true;
        SetSceneReadyForWatering();
        CreateBottomPanel();
        StartEnrichWatering();
    } else if (handOff == CloseUpHandOff::KindnessChooser) {
        DisplayKindnessActivityScreen();
    }
    return handOff;
}

// ------------------------------------------------------------------ objects

GameObject* PlantCloseUpUIManager::Make(const Platform::Engine::Template& original, GameObject* parent) {
    // Callers have to handle null: it is the result for a template that is not set.
    if (!original.IsValid()) {
        Log::Error("The close-up is missing one of its templates");
        return nullptr;
    }
    // The factory is used when one was resolved; otherwise the application makes the object
    // directly.
    if (factory_)
        return parent ? &factory_->Instantiate(original, parent->GetTransform())
                      : &factory_->Instantiate(original);
    return &App().Instantiate(original, parent ? &parent->GetTransform() : nullptr);
}

// Makes a full-screen fade panel in the given colour, opaque black to clear from or transparent to
// darken from. It is remembered in blackPanel_ so that a later step can remove it or move it to
// another screen. Null means that there is no canvas or no template.
GameObject* PlantCloseUpUIManager::MakeBlackPanel(Platform::Core::Color colour) {
    auto* canvas = UICanvas.Get();
    if (!canvas)
        return nullptr;
    auto* panel = Make(BlackPanelTemplate, canvas);
    if (!panel)
        return nullptr;
    if (auto* image = panel->GetComponent<UI::Image>())
        image->SetColor(colour);
    blackPanel_ = panel;
    return panel;
}

// An empty Ref is ignored, so a scene may leave out buttons that it does not have.
void PlantCloseUpUIManager::SetActive(const Ref<GameObject>& object, bool active) {
    if (auto* o = object.Get())
        o->SetActive(active);
}

// The fallback serves only when there are no string tables at all. With tables but no such entry,
// the result is whatever GetLocalizedString gives for a missing key.
std::string PlantCloseUpUIManager::Localized(const char* key, const char* fallback) const {
    if (!strings_)
        return fallback;
    if (auto text = strings_->Find(StringTable, key))
        return *text;
    return strings_->GetLocalizedString(StringTable, key);
}

// ------------------------------------------------------------------ the bottom panel

GameObject* PlantCloseUpUIManager::CreateBottomPanel() {
    // An open panel is returned as it is, so the pouring, gratitude and tutorial steps can each
    // ask for one without stacking a second on top.
    if (auto* open = bottomPanel_.Get())
        return open;
    auto* canvas = UICanvas.Get();
    if (!canvas)
        return nullptr;
    auto* panel = Make(BottomPanelTemplate, canvas);
    if (!panel)
        return nullptr;
    bottomPanel_ = panel;
    SlideBottomPanel(*panel, true);
    // The pot button stays hidden while the panel is up; CloseBottomUIPanel shows it again.
    SetActive(PotButton, false);
    return panel;
}

// The target is half the panel's height above or below its anchor: a panel 600 high rises to y 300
// and sinks to y -300, keeping its x. Sinking also ends the panel's life, since the tween destroys
// it on completion.
void PlantCloseUpUIManager::SlideBottomPanel(GameObject& panel, bool in) {
    auto* rect = panel.GetComponent<UI::RectTransform>();
    if (!rect)
        return;
    const float half = rect->SizeDelta().y / 2;
    const Platform::Core::Vector2 at = rect->AnchoredPosition();
    auto tween = UI::AnchorPosTo(App().Tweens(), *rect, {at.x, in ? half : -half}, BottomPanelSlideSeconds);
    tween.SetEase(Platform::Tween::Ease::OutCirc);
    if (!in) {
        // A Ref, because the panel may already have been destroyed with its canvas when the tween
        // completes.
        Ref<GameObject> gone = &panel;
        tween.OnComplete([gone] {
            if (auto* o = gone.Get())
                o->Destroy();
        });
    }
}

void PlantCloseUpUIManager::ShowPlantTexts(bool shown) {
    if (auto* name = PlantNameTextImage.Get())
        name->GetGameObject().SetActive(shown);
    if (auto* status = PlantStatusTextImage.Get())
        status->GetGameObject().SetActive(shown);
}

// Clears away the plant's name, status and selection icon so that the panel and the can have the
// screen to themselves.
void PlantCloseUpUIManager::SetSceneReadyForWatering() {
    ShowPlantTexts(false);
    if (auto* icon = PlantStatusIcon.Get())
        icon->GetGameObject().SetActive(false);
    if (auto* plantSelection = PlantSelectionManager::instance.Get())
        plantSelection->RemovePlantSelectionIcon();
}

// The entry for a tap on the can. Only a resting can opens the panel; one that is lifted or
// standing in for the pot is ignored.
void PlantCloseUpUIManager::DisplayBottomUIPanel() {
    if (TrackWaterCanStatus != WaterCanState::Pressable)
        return;
    SetSceneReadyForWatering();
    CreateBottomPanel();
    DisplayWateringButtonUI();
}

void PlantCloseUpUIManager::DisplayWateringButtonUI() {
    // The water choice is made once per bottom panel, so a repeated call does not add another.
    if (auto* panel = bottomPanel_.Get(); panel && !firstWateringPanel_)
        firstWateringPanel_ = Make(FirstWateringPanelTemplate, panel);
    SetActive(BackButton, false);
}

// Turns the open bottom panel from the water choice into the pouring step. The can is lifted even
// when no bottom panel is open; the text and the pouring panel need one.
void PlantCloseUpUIManager::DisplaySecondWateringUI() {
    MoveWaterCanPositionToWatering();
    if (auto* panel = bottomPanel_.Get()) {
        UI::Text* context = nullptr;
        // Only the first child is searched, so the template has to keep its text there. Otherwise
        // context stays null and the text is left alone.
        if (const auto& children = panel->GetTransform().Children(); !children.empty())
            context = children.front()->GetGameObject().GetComponentInChildren<UI::Text>(true);
        if (context) {
            // The panel's own text no longer follows its string table entry.
            if (auto* localized = context->GetGameObject().GetComponent<UI::LocalizedText>())
                localized->SetEnabled(false);
            context->SetText(Localized(WateringTextKey, "Watering!"));
        }
        // A pouring panel that is already there is kept, along with the progress of its bar.
        if (!secondWateringPanel_) {
            if (auto* pouring = Make(SecondWateringPanelTemplate, panel)) {
                secondWateringPanel_ = pouring;
                auto* bar = pouring->GetComponentInChildren<UpdateWateringProgressBar>(true);
                auto* finish = pouring->GetComponentInChildren<FinishWatering>(true);
                // A text set in the template itself takes precedence over the panel's.
                if (bar && !bar->ContextText)
                    bar->ContextText = context;
                if (bar && finish)
                    ConnectPouringPanel(*bar, *finish);
            }
        }
    }
    if (auto* first = firstWateringPanel_.Get())
        first->Destroy();
    firstWateringPanel_ = nullptr;
}

// Lifts the can and makes it draggable, which also stops further taps from opening the panel.
// During the first-time tutorial the hand then shows the movement.
void PlantCloseUpUIManager::MoveWaterCanPositionToWatering() {
    if (auto* can = Watercan.Get()) {
        can->SetToPosition(WaterCanYPosition);
        can->SetGlowParticles(true);
    }
    TrackWaterCanStatus = WaterCanState::Draggable;
    if (!TutorialFinished)
        SwingTutorialHand();
}

void PlantCloseUpUIManager::SwingTutorialHand() {
    auto* hand = DraggingHand.Get();
    if (!hand)
        return;
    hand->SetActive(true);
    // An earlier swing is stopped first, so that two tweens never move the hand at once.
    handTween_.Kill();
    auto& transform = hand->GetTransform();
    Platform::Core::Vector3 end = transform.LocalPosition();
    // Only x changes, so the hand moves sideways at its own height and depth.
    end.x = TutorialHandX;
    // One swing is two legs, out and back, hence the doubled count. Being even, it brings the hand
    // back to where it started: three swings are six legs.
    handTween_ = Platform::Tween::LocalMoveTo(App().Tweens(), transform, end, TutorialHandLegSeconds)
                     .SetEase(Platform::Tween::Ease::InOutSine)
                     .SetLoops(TutorialHandSwings * 2, Platform::Tween::LoopType::Yoyo);
}

// Darkens the screen and then opens the chooser, which removes the black panel. If there is no
// panel or it has no image, the chooser opens at once, so the step is not lost.
void PlantCloseUpUIManager::ShowEnrichWaterScreen() {
    auto* panel = MakeBlackPanel({0, 0, 0, 0});
    auto* image = panel ? panel->GetComponent<UI::Image>() : nullptr;
    if (!image) {
        DisplayKindnessActivityScreen();
        return;
    }
    // The fade can outlast the close-up, so its completion checks a Ref instead of using this
    // directly.
    Ref<PlantCloseUpUIManager> self = this;
    UI::FadeGraphic(App().Tweens(), *image, 1, EnrichFadeSeconds)
        .SetEase(Platform::Tween::Ease::OutCirc)
        .OnComplete([self] {
            if (auto* closeUp = self.Get())
                closeUp->DisplayKindnessActivityScreen();
        });
}

// Ties a new pouring panel to this close-up. A full bar only marks the plant as being watered;
// growth waits for the finish button.
void PlantCloseUpUIManager::ConnectPouringPanel(UpdateWateringProgressBar& bar, FinishWatering& finish) {
    Ref<PlantCloseUpUIManager> self = this;
    bar.CloseUp = this;
    // The bar's present text is the fallback. Localized returns a string of its own, so reading
    // the old text and then replacing it is in order.
    bar.FinishedWateringText = Localized(WateringFinishedTextKey, bar.FinishedWateringText.c_str());
    bar.WateringFinishedCallback = [self] {
        if (self && self->PlantDisplay)
            self->PlantDisplay->SetPlantStatus(PlantStatus::Watering);
    };
    finish.CloseUp = this;
    finish.FinishWateringCallback = [self] {
        if (self)
            self->GrowPlant();
    };
}

// Returns the close-up to rest from any watering or gratitude step: texts, can, pot, icons and
// buttons go back, and the gratitude UI at the top is removed.
void PlantCloseUpUIManager::CloseBottomUIPanel() {
    ShowPlantTexts(true);
    if (auto* can = Watercan.Get()) {
        can->SetToPosition(WaterCanOriginalYPosition);
        can->SetGlowParticles(false);
    }
    TrackWaterCanStatus = WaterCanState::Pressable;
    // The pot is hidden while the can stands in its place, so leaving from that step has to show
    // it again.
    if (auto* pot = PotSprite.Get())
        pot->GetGameObject().SetActive(true);
    if (auto* gratitude = GratitudeDisplayManager::instance.Get())
        gratitude->DestroyTopGratitudeUI();
    if (auto* plantSelection = PlantSelectionManager::instance.Get())
        plantSelection->ShowPlantSelectionIcon();
    if (auto* panel = bottomPanel_.Get())
        SlideBottomPanel(*panel, false);
    // The sinking panel is no longer the open one: the next tap makes a new one.
    bottomPanel_ = nullptr;
    // Both inner panels are children of the sinking one and go with it. Clearing them now keeps
    // the next panel from taking them for its own.
    firstWateringPanel_ = nullptr;
    secondWateringPanel_ = nullptr;
    SetActive(BackToKindnessButton, false);
    SetActive(PotButton, true);
    // During the first-time tutorial the back button is left as it is, so closing the panel does
    // not offer a way out.
    if (TutorialFinished)
        SetActive(BackButton, true);
}

// ------------------------------------------------------------------ growth and follow-ups

bool PlantCloseUpUIManager::GrowPlant() {
    // Returns whether the plant grew, and false when there is no display. The follow-ups are
    // checked in either case, and only after the growth, so that a plant completed by this very
    // watering is seen as fully grown.
    auto* display = PlantDisplay.Get();
    if (!display)
        return false;
    const bool grown = display->GrowPlant();
    auto* controller = display->DisplayController();
    LSystemPlant* plant = controller ? controller->CurrentPlant() : nullptr;
    // Waterings in the first-time tutorial are not logged. The result of the growth doubles as the
    // record of whether the plant was thirsty.
    if (TutorialFinished && plant) {
        MetricsLog::Event("WaterPlant", {{"PlantType", std::string(PlantTypes::Name(plant->TypeOfPlant))},
                                         {"IsEnrichedWater", IsEnrichedWater},
                                         {"WasPlantThirsty", grown},
                                         {"WasPlantFullyGrown", plant->FullyGrown}});
    }
    TriggerUnlockIfAvailable();
    return grown;
}

// Shows at most one popup per call, in a fixed order: a new card, then a new letter, then the
// plant selection for a fully grown plant. A dog treat comes before the plant selection but does
// not end the search.
void PlantCloseUpUIManager::TriggerUnlockIfAvailable() {
    if (!FollowUps)
        return;
    if (CardUnlocks && CardUnlocks->HasNewUnlock()) {
        FollowUps->ShowStarPopup();
    } else if (LetterUnlocks && LetterUnlocks->HasNewUnlock()) {
        FollowUps->ShowStoryPopup();
    } else if (TreatRewards && TreatRewards->HasNewTreat()) {
        FollowUps->UpdateDogTreat(TreatRewards->AddedDogTreatAmount());
        // Looks again for what comes after the treat. This needs HasNewTreat to be false by now,
        // or the call would repeat without end.
        TriggerUnlockIfAvailable();
    } else if (auto* display = PlantDisplay.Get(); display && display->DisplayController() &&
                                                   display->DisplayController()->IsCurrentPlantFullyGrown()) {
        FollowUps->PlantSelectionFlowStart();
    }
}

// Runs the whole check again, so a second pending unlock follows the first. It relies on the popup
// just closed no longer being reported as new.
void PlantCloseUpUIManager::CloseAndTriggerNextUnlock() {
    TriggerUnlockIfAvailable();
}

#if TESSARY_DEV_TOOLS
void PlantCloseUpUIManager::Debug_SetStatusButtonPressed() {
    if (auto* display = PlantDisplay.Get())
        display->SetPlantStatus(PlantStatus::Thirsty);
}
#endif

// ------------------------------------------------------------------ gratitude, chooser, tutorial

void PlantCloseUpUIManager::StartGratitudeFlow() {
    // A visible name means that the scene has not yet been cleared for watering, so the step can
    // be entered from the resting view as well as from an open panel.
    if (auto* name = PlantNameTextImage.Get(); name && name->GetGameObject().ActiveInHierarchy())
        SetSceneReadyForWatering();
    MoveWaterCanToReplacePot();
    auto* panel = CreateBottomPanel();
    if (auto* gratitude = GratitudeDisplayManager::instance.Get(); gratitude && panel)
        gratitude->OpenGratitudeExplanationUI(*panel);
    ShowBackToKindnessActivityButton();
    // The gratitude explanation uses the same bottom panel, so the water choice has to leave it.
    if (auto* first = firstWateringPanel_.Get())
        first->Destroy();
    firstWateringPanel_ = nullptr;
}

// Works in world positions, because the can and the pot may have different parents. With an offset
// of 0.73, a pot at height 2 puts the can at 2.73; without a pot the height counts as 0.
void PlantCloseUpUIManager::MoveWaterCanToReplacePot() {
    if (auto* can = Watercan.Get()) {
        const float potHeight = PotSprite ? PotSprite->GetTransform().Position().y : 0;
        auto& transform = can->GetTransform();
        auto at = transform.Position();
        at.y = potHeight + CanOverPotHeight;
        transform.SetPosition(at);
        can->SetGlowParticles(false);
    }
    // Neither a tap nor a drag counts in this state, so the can is only on show until the enriched
    // watering starts.
    TrackWaterCanStatus = WaterCanState::NotInteractable;
    if (auto* pot = PotSprite.Get())
        pot->GetGameObject().SetActive(false);
}

void PlantCloseUpUIManager::OpenGratitudeInputUI() {
    if (auto* gratitude = GratitudeDisplayManager::instance.Get(); gratitude && UICanvas)
        gratitude->OpenGratitudeTopUI(*UICanvas);
    // The community message hides these elements, so they are shown again in case the player comes
    // from there.
    SetActive(GameElements, true);
    SetWatercanBackgroundGlow(false);
    if (auto* effect = enrichedCanEffect_.Get())
        effect->Destroy();
    enrichedCanEffect_ = nullptr;
    if (auto* panel = bottomPanel_.Get())
        SlideBottomPanel(*panel, false);
    // Letting go of the sinking panel also matters for FinishEnteringGratitudeMessage, which does
    // nothing while a bottom panel is open.
    bottomPanel_ = nullptr;
    SetActive(BackButton, false);
}

// The glow is the sprite of the can's parent object, not of the can itself; a can without such a
// parent has nothing to switch.
void PlantCloseUpUIManager::SetWatercanBackgroundGlow(bool on) {
    auto* can = Watercan.Get();
    auto* parent = can ? can->GetGameObject().Parent() : nullptr;
    if (auto* glow = parent ? parent->GetComponent<Platform::Render::SpriteRenderer>() : nullptr)
        glow->SetEnabled(on);
}

// Runs only while the saved state still asks for the community message tutorial; a missing game
// state counts as no.
void PlantCloseUpUIManager::OpenGratitudeBottomTutorialUI() {
    if (!gameManager_ || !gameManager_->GameStateData ||
        !gameManager_->GameStateData->OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage)
        return;
    auto* panel = CreateBottomPanel();
    if (auto* gratitude = GratitudeDisplayManager::instance.Get(); gratitude && panel && UICanvas)
        gratitude->OpenGratitudeCommunityTutorialUI(*panel, *UICanvas);
}

void PlantCloseUpUIManager::OpenGratitudeCommunityMessageUI() {
    SetActive(GameElements, false);
    SetActive(BackButton, false);
    if (auto* gratitude = GratitudeDisplayManager::instance.Get(); gratitude && UICanvas)
        gratitude->OpenGratitudeCommunityMessageUI(*UICanvas);
    const bool tutorial =
        gameManager_ && gameManager_->GameStateData &&
        gameManager_->GameStateData->OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage;
    // In the tutorial the bottom panel stays, because it carries the tutorial text opened by
    // OpenGratitudeBottomTutorialUI.
    if (!tutorial) {
        if (auto* panel = bottomPanel_.Get())
            SlideBottomPanel(*panel, false);
        bottomPanel_ = nullptr;
    }
    SetActive(BackToKindnessButton, false);
}

void PlantCloseUpUIManager::FinishEnteringGratitudeMessage(const std::string&) {
    // An open panel means that this step, or another one using the panel, is already showing, so a
    // repeated call adds nothing.
    if (bottomPanel_)
        return;
    SetActive(BackToKindnessButton, false);
    auto* panel = CreateBottomPanel();
    if (auto* gratitude = GratitudeDisplayManager::instance.Get(); gratitude && panel)
        gratitude->OpenGratitudeFinishWateringUI(*panel);
}

// The can's effect is made once and replayed after that, until OpenGratitudeInputUI removes it.
void PlantCloseUpUIManager::EnrichWater() {
    if (auto* effect = enrichedCanEffect_.Get()) {
        ReplayParticles(*effect);
        return;
    }
    if (auto* can = Watercan.Get())
        enrichedCanEffect_ = Make(EnrichedCanEffectTemplate, &can->GetGameObject());
}

void PlantCloseUpUIManager::FinishWithGratitude() {
    if (auto* gratitude = GratitudeDisplayManager::instance.Get()) {
        // Saving comes first, while the gratitude UI still exists.
        gratitude->SaveGratitudeMessage();
        gratitude->DestroyAllGratitudeUI();
    }
}

// Expects the bottom panel to be open already; without one the can is lifted but no pouring panel
// appears. StartEnrichWateringDirectly is the variant that opens the panel itself.
void PlantCloseUpUIManager::StartEnrichWatering() {
    if (auto* pot = PotSprite.Get())
        pot->GetGameObject().SetActive(true);
    // The sparkle of an earlier enriched watering would otherwise run on into this one.
    StopParticles(enrichedPlantEffect_.Get());
    DisplaySecondWateringUI();
    SetWatercanBackgroundGlow(true);
}

void PlantCloseUpUIManager::StartEnrichWateringDirectly() {
    if (auto* pot = PotSprite.Get())
        pot->GetGameObject().SetActive(true);
    StopParticles(enrichedPlantEffect_.Get());
    MoveWaterCanPositionToWatering();
    // Has to come before DisplaySecondWateringUI, which fills the open panel but does not make
    // one.
    CreateBottomPanel();
    DisplaySecondWateringUI();
    SetWatercanBackgroundGlow(true);
}

// Normal water gets no sparkle. The first enriched watering makes the effect under the pot, and
// later ones replay it.
void PlantCloseUpUIManager::FinishEnrichWateringEffect() {
    if (IsEnrichedWater) {
        if (auto* effect = enrichedPlantEffect_.Get())
            ReplayParticles(*effect);
        else if (auto* pot = PotSprite.Get())
            enrichedPlantEffect_ = Make(EnrichedPlantEffectTemplate, &pot->GetGameObject());
    }
#if TESSARY_DEV_TOOLS
    if (DebugState)
        SetActive(DebugButton, true);
#endif
}

void PlantCloseUpUIManager::ShowBackToKindnessActivityButton() {
    SetActive(BackToKindnessButton, true);
}

void PlantCloseUpUIManager::BackToKindnessButtonPressed() {
    SetActive(BackToKindnessButton, false);
    DisplayKindnessActivityScreen();
}

// Opens the chooser, or keeps the one that is open, and removes a black panel left from the
// darkening. Without a canvas nothing changes.
void PlantCloseUpUIManager::DisplayKindnessActivityScreen() {
    auto* canvas = UICanvas.Get();
    if (!canvas)
        return;
    if (!kindnessScreen_)
        kindnessScreen_ = Make(KindnessActivityScreenTemplate, canvas);
    if (auto* panel = blackPanel_.Get())
        panel->Destroy();
    blackPanel_ = nullptr;
}

void PlantCloseUpUIManager::CloseKindnessActivityScreen() {
    // The opaque panel covers the change from the chooser back to the resting close-up and then
    // clears.
    auto* panel = MakeBlackPanel(Platform::Core::Color::Black());
    if (auto* screen = kindnessScreen_.Get())
        screen->Destroy();
    kindnessScreen_ = nullptr;
    CloseBottomUIPanel();
    if (!panel)
        return;
    if (auto* helper = AnimationHelper::instance.Get())
        helper->SceneFadeIn(*panel);
    else
        panel->Destroy();
}

void PlantCloseUpUIManager::ShowBackButton() {
    SetActive(BackButton, true);
}

void PlantCloseUpUIManager::LoadSceneAnimation(const std::string& sceneName) {
    auto* panel = MakeBlackPanel({0, 0, 0, 0});
    auto* helper = AnimationHelper::instance.Get();
    // Without a panel or a helper the scene change does not happen; the error names the scene that
    // was asked for.
    if (!panel || !helper) {
        Log::Error("The close-up cannot fade out to '" + sceneName + "'");
        return;
    }
    helper->SceneFadeout(*panel, sceneName);
}

// ------------------------------------------------------------------ pot selection

void PlantCloseUpUIManager::PotSelectionButtonPressed() {
    // One pot screen at a time: further presses are ignored until PotSelectionClosed clears the
    // reference.
    if (!UICanvas || potSelectionScreen_)
        return;
    Ref<PlantCloseUpUIManager> self = this;
    auto open = [self] {
        if (auto* closeUp = self.Get())
            closeUp->OpenPotSelectionScreen();
    };
    // A black panel that is still around is used again, so a press during a running fade does not
    // lay a second one over it.
    auto* panel = blackPanel_ ? blackPanel_.Get() : MakeBlackPanel({0, 0, 0, 0});
    if (auto* helper = AnimationHelper::instance.Get(); helper && panel)
        helper->ObjectFadeout(*panel, open);
    else
        open();
}

void PlantCloseUpUIManager::OpenPotSelectionScreen() {
    // A screen with a canvas of its own: hiding the close-up's canvas leaves it showing.
    auto* screen = Make(PotSelectionScreenTemplate, nullptr);
    if (!screen)
        return;
    potSelectionScreen_ = screen;
    if (auto* select = screen->GetComponent<LoadSelectPotScreen>()) {
        // The pot screen works on the same model as the display, so a pot chosen there appears at
        // the redraw on return.
        select->plantDisplayModel = PlantDisplay ? PlantDisplay->Model() : nullptr;
        Ref<PlantCloseUpUIManager> self = this;
        select->BackToSceneCallback = [self](GameObject& screen, GameObject& blackPanel) {
            if (auto* closeUp = self.Get())
                closeUp->PotSelectionClosed(screen, blackPanel);
        };
    }
    SetActive(GameElements, false);
    SetActive(UICanvas, false);
    // The black panel is a child of the canvas just hidden, so it has to move to the pot screen to
    // be seen clearing.
    FadeInWith(blackPanel_.Get(), *screen);
    blackPanel_ = nullptr;
}

// Called by the pot screen when the player leaves it. The close-up is shown again before the plant
// is redrawn, so the new pot is in place while the black panel clears.
void PlantCloseUpUIManager::PotSelectionClosed(GameObject& screen, GameObject& blackPanel) {
    SetActive(GameElements, true);
    SetActive(UICanvas, true);
    if (auto* display = PlantDisplay.Get())
        display->DisplayPotStatusAndPlants(PlantStatus::Content, false);
    // The panel moves to the canvas before the pot screen is destroyed; as a child of that screen
    // it would be destroyed with it.
    if (auto* canvas = UICanvas.Get())
        FadeInWith(&blackPanel, *canvas);
    else
        blackPanel.Destroy();
    screen.Destroy();
    potSelectionScreen_ = nullptr;
}

// Puts the panel over the object that now shows and lets it clear. Without an animation helper the
// panel is destroyed at once, since nothing else would take the black away.
void PlantCloseUpUIManager::FadeInWith(GameObject* blackPanel, GameObject& over) {
    if (!blackPanel)
        return;
    // The panel stays on top of what now shows while it clears.
    blackPanel->GetTransform().SetParent(&over.GetTransform(), false);
    if (auto* helper = AnimationHelper::instance.Get())
        helper->SceneFadeIn(*blackPanel);
    else
        blackPanel->Destroy();
}
