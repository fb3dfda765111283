/*
 * Runs what follows a watering: popups, a one-time tutorial, the dog treat update and the start of
 * plant selection. Both popups open at the end of the frame, and a press on their button normally
 * destroys the popup and lets the close-up trigger its next unlock. For the star popup, saved
 * state may instead lead to a tutorial dialogue on this screen or a fade to another scene. The
 * dialogue waits for an icon to load, and dialoguePanel_ and icon_ carry it across that wait.
 */
#include "game/Plants/PostWateringFollowUps.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/INPCDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/Plants/FollowUpPopups.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/Plants/PlantSelectionManager.h"
#include "game/Plants/VorAdiviFlight.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Async/Scheduler.h"
#include "platform/Async/Task.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/SpriteRenderer.h"

namespace Engine = Platform::Engine;

namespace {

// Runs `then` at the end of this frame, unless `owner` has gone by then.
Platform::Async::Task<void> AtEndOfFrame(Engine::Ref<PostWateringFollowUps> owner,
                                         std::function<void(PostWateringFollowUps&)> then) {
    // Both parameters are taken by value, so the coroutine keeps its own copies across this wait.
    co_await Platform::Async::WaitForEndOfFrame();
    if (auto* self = owner.Get())
        then(*self);
}

// A button's handler that acts on its first press only: a second tap before the popup is gone (its
// destroy waits for the end of the frame) must not start a second chain.
void OnFirstPress(Engine::UI::Button& button, std::function<void()> pressed) {
    // The flag is on the heap so that it outlives this call and copies of the handler share one
    // state.
    auto done = std::make_shared<bool>(false);
    button.OnClick
        .Add([done, pressed = std::move(pressed)] {
            // The exchange returns the old value: the first press gets false and goes on, leaving
            // true for the second press to stop at.
            if (std::exchange(*done, true))
                return;
            pressed();
        })
        .Detach();
}

} // namespace

void PostWateringFollowUps::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Assets::Loader> loader,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    // This may end up null; StarPopupButtonPressed then takes the plain closing path.
    gameManager_ = container->TryResolve<GameManager>();
    factory_ = std::move(factory);
    loader_ = loader.Ptr();
    strings_ = strings.Ptr();
}

// Lines set in TutorialDialogueTexts win over the string table, and are also the result when there
// is no table, even if empty.
std::vector<std::string> PostWateringFollowUps::DialogueTexts() const {
    if (!TutorialDialogueTexts.empty() || !strings_)
        return TutorialDialogueTexts;
    std::vector<std::string> lines;
    // Keys run from DogTutorial01 through DogTutorial09 and DogTutorial10 up to DogTutorial99.
    // Reading stops at the first gap: with 01 to 03 present and 04 missing, three lines come back
    // even if 05 exists.
    for (int i = 1; i < 100; ++i) {
        const std::string key = (i < 10 ? "DogTutorial0" : "DogTutorial") + std::to_string(i);
        auto line = strings_->Find("PlantCloseup", key);
        if (!line)
            break;
        lines.push_back(*line);
    }
    return lines;
}

// Returns null after logging when there is no canvas or template, so callers must check the result
// before using it.
Engine::GameObject* PostWateringFollowUps::OpenPopup(const Engine::Template& popup) {
    auto* canvas = UICanvas.Get();
    if (!canvas || !popup.IsValid()) {
        Log::Error("The close-up cannot show a follow-up popup: no canvas or no template");
        return nullptr;
    }
    Engine::GameObject& copy = App().Instantiate(popup, &canvas->GetTransform());
    Engine::Transform& t = copy.GetTransform();
    // The order of children in the template matters: child 1 is passed as the object to scale and
    // child 0 as the background to fade. With no helper or fewer than two children, the popup
    // still opens, without this animation.
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && t.ChildCount() > 1)
        helper->ObjectScaleAndGreyBackgroundFadeIn(t.GetChild(1).GetGameObject(),
                                                   t.GetChild(0).GetGameObject());
    return &copy;
}

void PostWateringFollowUps::ShowStarPopup() {
    // The lambda captures nothing and works on the self it is handed, because AtEndOfFrame has
    // just checked that one.
    AtEndOfFrame(this, [](PostWateringFollowUps& self) {
        Engine::GameObject* copy = self.OpenPopup(self.StarPopup);
        auto* popup = copy ? copy->GetComponent<FollowUpPopup>() : nullptr;
        if (!popup)
            return;
        std::string goal;
        // The callback comes first, then the close-up's unlock controller if it has the expected
        // type. With neither, goal stays empty and the label shows the prefix alone.
        if (self.LastUnlockedStageText)
            goal = self.LastUnlockedStageText();
        else if (auto* unlocks =
                     self.CloseUp ? dynamic_cast<PlantCardUnlockController*>(self.CloseUp->CardUnlocks.get())
                                  : nullptr)
            goal = unlocks->LastUnlockedStageText();
        if (auto* text = popup->GoalText.Get())
            text->SetText(std::string(FollowUpPopup::CompletedPrefix) + goal);
        // The press comes in a later frame, so the handler holds Refs and acts only if both the
        // component and the popup still exist.
        if (auto* button = popup->Button.Get())
            OnFirstPress(*button, [self = Engine::Ref<PostWateringFollowUps>(&self),
                                   popupObject = Engine::Ref<Engine::GameObject>(copy)] {
                if (self && popupObject)
                    self->StarPopupButtonPressed(*popupObject);
            });
    }).Forget();
}

void PostWateringFollowUps::ShowStoryPopup() {
    AtEndOfFrame(this, [](PostWateringFollowUps& self) {
        Engine::GameObject* copy = self.OpenPopup(self.LetterPopup);
        auto* popup = copy ? copy->GetComponent<FollowUpPopup>() : nullptr;
        if (!popup)
            return;
        if (auto* button = popup->Button.Get())
            OnFirstPress(*button, [self = Engine::Ref<PostWateringFollowUps>(&self),
                                   popupObject = Engine::Ref<Engine::GameObject>(copy)] {
                if (self && popupObject)
                    self->CloseAndTriggerNextUnlock(*popupObject);
            });
    }).Forget();
}

void PostWateringFollowUps::CloseAndTriggerNextUnlock(Engine::GameObject& popup) {
    popup.Destroy();
    // Without a close-up the popup still goes away, but no further unlock is triggered.
    if (auto* closeUp = CloseUp.Get())
        closeUp->CloseAndTriggerNextUnlock();
}

void PostWateringFollowUps::StarPopupButtonPressed(Engine::GameObject& popup) {
    GameStateNew* state = gameManager_ ? gameManager_->GameStateData.get() : nullptr;
    // With no saved state, or once the first star has been shown, there is nothing to teach and
    // the normal chain continues.
    if (!state || state->OtherTutorialElementState.FirstCardStarDisplayed) {
        CloseAndTriggerNextUnlock(popup);
        return;
    }
    if (state->SaveFileUpgraded) {
        // The flag is set before the dialogue is attempted, so it stays set even if the panel or
        // its icon turns out to be unavailable.
        state->SetGameStateValue(TutorialFlag, true, true);
        LogFirstCardStarTutorialEvent();
        DisplayCardStarTutorialDialogue();
        popup.Destroy();
        return;
    }
    // The close-up is recorded as a previous screen before the fade begins, as the scene is about
    // to change.
    if (auto* closeUp = CloseUp.Get(); closeUp && closeUp->PreviousScreens)
        closeUp->PreviousScreens->AddToPreviousScreens(PlantCloseUpUIManager::SceneName);
    LogFirstCardStarTutorialEvent();
    Fadeout(CollectionSceneName);
}

// A LoadSceneAnimation callback replaces the whole transition, including the scene load. Otherwise
// the black panel is created under the canvas and handed to the helper with the scene name.
void PostWateringFollowUps::Fadeout(const std::string& sceneName) {
    if (LoadSceneAnimation) {
        LoadSceneAnimation(sceneName);
        return;
    }
    AnimationHelper* helper = AnimationHelper::instance.Get();
    auto* canvas = UICanvas.Get();
    // Missing fade parts cost only the effect: the scene is loaded directly, so the player still
    // gets there.
    if (!helper || !canvas || !helper->GenericBlackPanel().IsValid()) {
        Log::Error("The close-up has no black panel to fade out to " + sceneName);
        App().Scenes().LoadScene(sceneName);
        return;
    }
    Engine::GameObject& panel = App().Instantiate(helper->GenericBlackPanel(), &canvas->GetTransform());
    helper->SceneFadeout(panel, sceneName);
}

void PostWateringFollowUps::LogFirstCardStarTutorialEvent() {
    MetricsLog::Event("OnDemandTutorialTriggered", {{"TutorialName", std::string("FirstCardStarTutorial")}});
}

void PostWateringFollowUps::DisplayCardStarTutorialDialogue() {
    auto* canvas = UICanvas.Get();
    if (!canvas || !factory_ || !DogDialoguePanel.IsValid()) {
        Log::Error("The close-up has no dog dialogue panel for the first card star");
        return;
    }
    Engine::GameObject& panel = factory_->Instantiate(DogDialoguePanel, canvas->GetTransform());
    // Kept as a member because LoadPlantCardSpriteCompleted looks the panel up again when the icon
    // arrives.
    dialoguePanel_ = &panel;
    // The lines are handed over before the load starts; the steps shown on completion refer to
    // them by index only.
    if (auto* manager = panel.GetComponentInChildren<INPCDialogueManager>(true))
        manager->SetDialogueData(NPCDialogueSO{DialogueTexts(), {}});
    if (!loader_ || PlantCardCollectionIcon.empty()) {
        Log::Error("The plant card collection icon cannot be loaded");
        // The panel already exists here, and without an icon load no completion would ever fill
        // it, so it is removed.
        panel.Destroy();
        return;
    }
    // The handle is stored before the callback is attached, since the completion reads its status
    // and result from icon_.
    icon_ = loader_->LoadAssetAsync(PlantCardCollectionIcon);
    icon_.OnCompleted([self = Engine::Ref<PostWateringFollowUps>(this)] {
        if (self)
            self->LoadPlantCardSpriteCompleted();
    });
}

void PostWateringFollowUps::LoadPlantCardSpriteCompleted() {
    Engine::GameObject* panel = dialoguePanel_.Get();
    // The panel may have been destroyed while the icon was loading; there is then nothing left to
    // fill.
    if (!panel)
        return;
    // The result is read only after success, so a failed load and an empty result both end in the
    // branch below.
    auto asset = icon_.GetStatus() == Platform::Assets::Handle::Status::Succeeded ? icon_.Result() : nullptr;
    if (!asset) {
        // Nothing to show: the empty panel goes rather than cover the close-up.
        Log::Error("The plant card collection icon did not load: " + PlantCardCollectionIcon);
        panel->Destroy();
        return;
    }
    auto* manager = panel->GetComponentInChildren<INPCDialogueManager>(true);
    if (!manager)
        return;
    // The callback runs after the first part, by which time the panel may be gone, so it holds a
    // Ref and finds the manager again.
    Engine::Ref<Engine::GameObject> panelRef(panel);
    // The panel stays through the first part: the second part is asked of the same manager.
    manager->DisplayDialogueStep(
        TutorialFirstStep, TutorialIconEnd,
        [panelRef] {
            auto* p = panelRef.Get();
            auto* m = p ? p->GetComponentInChildren<INPCDialogueManager>(true) : nullptr;
            // The second part passes no sprite and an empty callback, which ends the chain.
            if (m)
                m->DisplayDialogueStep(TutorialSecondStep, TutorialEnd, {}, false, true, std::nullopt);
        },
        false, false, Platform::Render::Sprite::FromKey(asset->Key));
}

void PostWateringFollowUps::UpdateDogTreat(int amount) {
    auto* treats = Treats.Get();
    if (!treats)
        return;
    // Fills in only what is unset: a Pot or CloseUpObject assigned earlier is kept. This has to
    // come before the update below, so that the treats have their targets when it runs.
    if (auto* closeUp = CloseUp.Get()) {
        if (!treats->Pot && closeUp->PlantDisplay && closeUp->PlantDisplay->Pot)
            treats->Pot = &closeUp->PlantDisplay->Pot->GetGameObject();
        if (!treats->CloseUpObject)
            treats->CloseUpObject = &closeUp->GetGameObject();
    }
    treats->UpdateDogTreat(amount);
}

// A NewPlantFlow callback takes over completely; otherwise the current selection manager starts
// the flow, and with neither the call does nothing.
void PostWateringFollowUps::PlantSelectionFlowStart() {
    if (NewPlantFlow) {
        NewPlantFlow();
        return;
    }
    if (auto* manager = PlantSelectionManager::instance.Get())
        manager->PlantSelectionFlowStart();
}

// FollowUpSteps is a thin front for PostWateringFollowUps: each call looks the target up afresh
// through steps_ and is dropped if it has gone.
void FollowUpSteps::ShowStarPopup() {
    if (auto* steps = steps_.Get())
        steps->ShowStarPopup();
}

void FollowUpSteps::ShowStoryPopup() {
    if (auto* steps = steps_.Get())
        steps->ShowStoryPopup();
}

void FollowUpSteps::UpdateDogTreat(int amount) {
    if (auto* steps = steps_.Get())
        steps->UpdateDogTreat(amount);
}

void FollowUpSteps::PlantSelectionFlowStart() {
    if (auto* steps = steps_.Get())
        steps->PlantSelectionFlowStart();
}
