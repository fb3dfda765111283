/*
 * Runs the interface of a room scene: it sets badges, locks, rewards and the snap peg from the
 * saved game state, shows tutorials, announcements and popups, and leads to other scenes. Start
 * does the setup after injection, then InitialiseTutorialAndAnnouncement picks a tutorial or falls
 * through to HandleOthers. The tutorials are chained through flags in the game state: one step
 * writes the flag that a later start of the room reads. Popups are created under one canvas by
 * Make, and scene changes go through Load. Callbacks and waits hold a Ref to the room and test it
 * on return, because the room may be gone by then.
 */
#include "game/Rooms/RoomSceneUIManager.h"

#include "game/Backend/FacebookLogin/FacebookLogin.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/Config/IContainer.h"
#include "game/Decoration/DecorationRoomButton.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Dialogue/INPCDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/IDogTreat.h"
#include "game/Hub/UIManagementModel.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Notification/ReminderPopupControls.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/PlayerState/IExperiments.h"
#include "game/Rivivi/Manager.h"
#include "game/Rooms/RoomSyncServerFiles.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Snapshot/OpenPolaroid.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/Animation/LoopingScaleAnimation.h"
#include "game/UI/Modal/IManager.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "game/Woodlands/MilestoneUnlockController.h"
#include "game/Woodlands/RoomPopups.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Tween/Ease.h"

#include <vector>

using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Template;
namespace Modal = Orvane::Tessary::UI::Modal;

Ref<RoomSceneUIManager> RoomSceneUIManager::instance;

namespace {

// Step ranges within TutorialDialogueData, laid end to end: naming 0 to 3, reminder 3 to 5, the
// answer to the reminder 5 to 6, room 6 to 8. An End doubles as the start of the range after it,
// so adding a step to one tutorial shifts the constants behind it.
constexpr int TutorialNamingFirst = 0, TutorialNamingEnd = 3;
constexpr int TutorialReminderFirst = 3, TutorialReminderEnd = 5;
constexpr int TutorialReminderAnswerEnd = 6;
constexpr int TutorialRoomFirst = 6, TutorialRoomEnd = 8;

// An empty reference is skipped, so a scene that leaves a field unset simply lacks that element.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (auto* o = object.Get())
        o->SetActive(active);
}

// The Selectable must sit on the object itself; children are not searched, and without one nothing
// changes.
void SetInteractable(const Ref<GameObject>& object, bool interactable) {
    if (auto* o = object.Get())
        if (auto* button = o->GetComponent<Platform::Engine::UI::Selectable>())
            button->SetInteractable(interactable);
}

// The dialogue's child 1 scales in while its child 0, the grey background, fades in.
void ScaleIn(GameObject& dialogue) {
    auto& transform = dialogue.GetTransform();
    // Without the helper, or with fewer than two children, the dialogue stays as it was
    // instantiated and is still usable.
    if (auto* helper = AnimationHelper::instance.Get(); helper && transform.ChildCount() >= 2)
        helper->ObjectScaleAndGreyBackgroundFadeIn(transform.GetChild(1).GetGameObject(),
                                                   transform.GetChild(0).GetGameObject());
}

} // namespace

void RoomSceneUIManager::InstallBindings(Platform::DI::Container& container) {
    // The empty deleter makes this pointer non-owning: the container must not delete the room when
    // its last shared_ptr goes. It also means that holding the resolved interface does not keep
    // the room alive.
    container.Bind<IRoomSceneUIManager>().FromInstance(
        std::shared_ptr<IRoomSceneUIManager>(static_cast<IRoomSceneUIManager*>(this), [](auto*) {}));
    container.Bind<Orvane::Tessary::Notification::IRoomPostcards>().FromInstance(
        std::shared_ptr<Orvane::Tessary::Notification::IRoomPostcards>(
            static_cast<Orvane::Tessary::Notification::IRoomPostcards*>(this), [](auto*) {}));
}

// Has to run before Start, which tests these members once and skips the work of a service that is
// absent. The Optional parameters may be empty, and the methods check them before use; the game
// manager and the factory are checked for null as well.
void RoomSceneUIManager::InjectDependencies(
    std::shared_ptr<GameManager> gameManager,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Orvane::Tessary::Config::IContainer> config,
    Platform::DI::Optional<Orvane::Tessary::Rivivi::Manager> letters,
    Platform::DI::Optional<Orvane::Tessary::Dialogue::IDialogueManager> dialogue,
    Platform::DI::Optional<Modal::IManager> modals,
    Platform::DI::Optional<Orvane::Tessary::PlayerState::IExperiments> experiments,
    Platform::DI::Optional<Orvane::Tessary::Navigation::ISceneTransition> transition,
    Platform::DI::Optional<Orvane::Tessary::FacebookLogin::IProvider> facebook,
    Platform::DI::Optional<Orvane::Tessary::Woodlands::ISaveData> woodlandsSave,
    Platform::DI::Optional<Orvane::Tessary::Woodlands::IEventProgressSource> woodlandsProgress,
    Platform::DI::Optional<Orvane::Tessary::Woodlands::IResources> woodlandsResources,
    Platform::DI::Optional<Platform::Core::IClock> clock,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    gameManager_ = std::move(gameManager);
    factory_ = std::move(factory);
    config_ = config;
    letters_ = letters;
    dialogue_ = dialogue;
    modals_ = modals;
    experiments_ = experiments;
    transition_ = transition;
    facebook_ = facebook;
    woodlandsSave_ = woodlandsSave;
    woodlandsProgress_ = woodlandsProgress;
    woodlandsResources_ = woodlandsResources;
    clock_ = clock;
    loader_ = loader;
}

// ------------------------------------------------------------------ start

void RoomSceneUIManager::Start() {
    // The first room to start claims the static reference; a later one leaves it alone while it is
    // still set.
    if (!instance)
        instance = this;
    // The lambda reads the reference at call time, so callers get the room as it is then, or null,
    // and not a pointer captured here.
    IRoomSceneUIManager::OpenRoom = []() -> IRoomSceneUIManager* { return instance.Get(); };
    if (experiments_) {
        // The groups may arrive long after Start, so the callback goes through a Ref instead of
        // capturing this. The subscription is kept in a member for OnDestroy to reset.
        Ref<RoomSceneUIManager> self(this);
        experimentsReady_ = experiments_->OnExperimentsReadyOrNow([self] {
            if (auto* room = self.Get())
                room->ExperimentsReady();
        });
    }
    if (gameManager_)
        gameManager_->NotifyObservers(GameEventType::SceneEntered);
    if (facebook_)
        facebook_->InitialiseFacebook();
    if (auto* sync = GetGameObject().GetComponent<Orvane::Tessary::SaveSystem::RoomSyncServerFiles>())
        sync->PlayFabLoginAndSyncFiles();
    InitialiseUI();
    InitialiseReward();
    DisplayPegStatus();
    // Not awaited: the wake-up of the letters below does not wait for a dialogue that the task is
    // still running.
    InitialiseTutorialAndAnnouncement().Forget();
    if (letters_)
        letters_->WakeUp();
}

void RoomSceneUIManager::OnDestroy() {
    // Ends the experiments subscription and gives up a shop sign load that may still be in flight.
    experimentsReady_.Reset();
    shopSignLoad_.Release();
}

void RoomSceneUIManager::ExperimentsReady() {
    if (!experiments_ || !gameManager_ || !gameManager_->GameStateData)
        return;
    // The experiment applies to players in their first session; with a count of 2 or more the flag
    // keeps the value it had.
    if (gameManager_->GameStateData->TotalNumberOfSessions > 1)
        return;
    // Group 0 leaves the flag untouched, group 2 turns the dialogue on, and another group, such as
    // 1, turns it off. HandleOthers reads the result.
    const uint32_t group = experiments_->GroupForVariable(LinearProgressionExperiment);
    if (group != 0)
        showLinearProgressionFTUE = group == 2;
}

void RoomSceneUIManager::InitialiseUI() {
    if (auto* helper = AnimationHelper::instance.Get(); helper && helper->NeedSceneFadeIn && transition_) {
        // The screen is covered first so that the fade starts from opaque rather than from a room
        // already in view.
        transition_->SetScreenOpaque();
        transition_->StartFadeIn();
    }
    if (auto* display = PlantDisplay.Get())
        display->DisplayPotStatusAndPlants(PlantStatus::Content, false);
    const GameStateNew* state = gameManager_ ? gameManager_->GameStateData.get() : nullptr;
    SetActive(PostCardGlow, state && state->ShowPostCardGlow);
    CheckMenuAlertStatus();
    if (auto* text = DogTreatText.Get()) {
        // The model and its currency can each be missing; the counter then shows 0.
        auto model = gameManager_ ? gameManager_->UIModel : nullptr;
        const auto& treats = model ? model->DogTreatCurrency() : nullptr;
        text->SetText(std::to_string(treats ? treats->GetDogTreatAmount() : 0));
    }
    DisableMenuButtonsBasedOnUnlockStatus();
}

// Adds a new icon per badge and does not look for one already there, so it is meant to run once
// per start, as InitialiseUI does.
void RoomSceneUIManager::CheckMenuAlertStatus() {
    if (!gameManager_ || !gameManager_->GameStateData)
        return;
    auto rooms = gameManager_->UIModel ? gameManager_->UIModel->Rooms() : nullptr;
    // Both conditions count: an unopened room earns no badge while the room feature itself is
    // still locked.
    if (auto* icon = RoomMenuIcon.Get();
        icon && gameManager_->GameStateData->RoomUnlocked && rooms && rooms->HasUnlockedButUnopenedRooms())
        AddAlertIcon(*icon);
    // The cast yields null for an absent controller or one of another type, and the button then
    // gets no badge.
    auto* cards = dynamic_cast<PlantCardUnlockController*>(gameManager_->PlantUnlockController.get());
    if (auto* button = PlantCollectionButton.Get();
        button && cards && cards->HasUnclaimedStagesOrUnlockedCards())
        AddAlertIcon(*button);
}

void RoomSceneUIManager::AddAlertIcon(GameObject& under) {
    if (!factory_ || !AlertIconTemplate.IsValid())
        return;
    GameObject& icon = factory_->Instantiate(AlertIconTemplate, under.GetTransform());
    auto* pulse = icon.GetComponent<LoopingScaleAnimation>();
    // The template may or may not carry its own animation. Either way the pulse values below
    // overwrite what it had, so badges from here pulse alike.
    if (!pulse)
        pulse = &icon.AddComponent<LoopingScaleAnimation>();
    pulse->scaleMultiplier = BadgePulse;
    pulse->duration = BadgePulseSeconds;
    pulse->ease = Platform::Tween::Ease::InQuart;
}

// A missing game state counts as locked: both buttons stop responding and the treat counter is
// hidden.
void RoomSceneUIManager::DisableMenuButtonsBasedOnUnlockStatus() {
    const GameStateNew* state = gameManager_ ? gameManager_->GameStateData.get() : nullptr;
    SetInteractable(RoomMenuIcon, state && state->RoomUnlocked);
    SetInteractable(GreenhouseMenuIcon, state && state->GreenhouseUnlocked);
    if (auto* text = DogTreatText.Get())
        if (auto* counter = text->GetTransform().Parent())
            counter->GetGameObject().SetActive(state && state->DogTreatUnlocked);
}

void RoomSceneUIManager::InitialiseReward() {
    const GameStateNew* state = gameManager_ ? gameManager_->GameStateData.get() : nullptr;
    // The reward appears when the saved flag is set; it is instantiated under the window sill
    // instead of the popup canvas, so CloseAllPopUps does not count it among the canvas's
    // children.
    if (!state || !state->MorningGloryReward || !factory_ || !LNYRewardTemplate.IsValid())
        return;
    if (auto* sill = WindowSill.Get())
        factory_->Instantiate(LNYRewardTemplate, sill->GetTransform());
}

// ------------------------------------------------------------------ the peg

void RoomSceneUIManager::DisplayPegStatus() {
    const GameStateNew* state = gameManager_ ? gameManager_->GameStateData.get() : nullptr;
    // Exactly one peg is meant to show. A snap that is filled but not unlocked still gives the
    // empty peg, as filled needs both flags.
    const bool filled = state && state->SnapFilled && state->SnapUnlocked;
    SetActive(FilledPeg, filled);
    SetActive(EmptyPeg, !filled);
    auto* peg = FilledPeg ? FilledPeg->GetComponent<OpenPolaroid>() : nullptr;
    // Reading state here is sound because filled can be true just when state is not null, and the
    // && stops before the read otherwise. The indicator stays until the first snap dialogue has
    // been confirmed.
    if (peg)
        SetActive(peg->TutorialIndicator, filled && !state->OtherTutorialElementState.FirstSnapDisplayed);
}

// The flags are written when the popup's button is pressed, not when the popup appears, so a
// player who leaves without pressing still has the first snap ahead.
void RoomSceneUIManager::DisplayFirstSnapDialogue() {
    Ref<RoomSceneUIManager> self(this);
    ShowPopup(FirstSnapDialogueTemplate, [self] {
        auto* room = self.Get();
        if (!room || !room->gameManager_ || !room->gameManager_->GameStateData)
            return;
        GameStateNew& state = *room->gameManager_->GameStateData;
        // In the calls here, the keys passed with a third argument of true are the ones read back
        // through OtherTutorialElementState; the keys passed without it are read from the state
        // directly.
        state.SetGameStateValue("FirstSnapDisplayed", true, true);
        // Opens the tutorial chain: InitialiseTutorialAndAnnouncement looks for this flag at a
        // later start.
        state.SetGameStateValue("DisplayEmotionalNamingTutorial", true, true);
        room->RecordTutorial("FirstSnapDisplayed");
    });
}

// ------------------------------------------------------------------ tutorials and others

Platform::Async::Task<void> RoomSceneUIManager::InitialiseTutorialAndAnnouncement() {
    // One branch runs per start, in order of priority. A flag alone is not enough: naming also
    // needs a thirsty plant and the reminder a content one. With both flags set and a content
    // plant, naming is passed over and the reminder plays.
    Ref<RoomSceneUIManager> self(this);
    GameStateNew* state = gameManager_ ? gameManager_->GameStateData.get() : nullptr;
    if (state) {
        const auto& tutorial = state->OtherTutorialElementState;
        const LSystemPlant* plant = gameManager_->CurrentPlant.get();
        const bool thirsty = plant && plant->Status == PlantStatus::Thirsty;
        const bool content = plant && plant->Status == PlantStatus::Content;
        if (tutorial.DisplayEmotionalNamingTutorial && thirsty) {
            DisplayEmotionalNamingTutorial();
            // The next step is enabled as soon as naming is shown, while naming's own flag is
            // cleared by its popup's button. Until that press, a thirsty plant brings the naming
            // tutorial back.
            state->SetGameStateValue("DisplayReminderTutorial", true, true);
            RecordTutorial("EmotionalNamingTutorialDone");
        } else if (tutorial.DisplayReminderTutorial && content) {
            DisplayReminderTutorial();
            RecordTutorial("ReminderTutorialDone");
        } else if (tutorial.DisplayDecorationRoomTutorial &&
                   state->RoomTutorialState == GameStateNew::RoomTutorialStates::Started) {
            DisplayDecorationRoomTutorial();
        } else {
            // Only this branch is awaited. The tutorials return once their dialogue is opened and
            // carry on through callbacks.
            co_await HandleOthers();
        }
    }
    // Runs without a game state too, so listeners are not left waiting. The room is looked up
    // again because it may have been destroyed during the wait.
    if (auto* room = self.Get())
        room->TutorialAndAnnouncementDone.Invoke();
}

// Runs in three stages: the dog's dialogue, then the kindness popup, then the button press that
// clears the tutorial and unlocks emotional naming. Each stage looks the room up afresh, since the
// player can leave between them.
void RoomSceneUIManager::DisplayEmotionalNamingTutorial() {
    Ref<RoomSceneUIManager> self(this);
    ShowDogDialogue(TutorialNamingFirst, TutorialNamingEnd, [self] {
        auto* room = self.Get();
        if (!room)
            return;
        room->ShowPopup(room->unlockedKindnessActivityPopup, [self] {
            auto* r = self.Get();
            if (!r || !r->gameManager_ || !r->gameManager_->GameStateData)
                return;
            r->gameManager_->GameStateData->SetGameStateValue("DisplayEmotionalNamingTutorial", false, true);
            r->gameManager_->GameStateData->SetGameStateValue("EmotionalNamingUnlocked", true);
        });
    });
}

// After the dog's lines comes the reminder dialogue. The flags move on when that dialogue calls
// back, in PostReminderDialogueCallback, so an unanswered reminder leaves the tutorial due.
void RoomSceneUIManager::DisplayReminderTutorial() {
    Ref<RoomSceneUIManager> self(this);
    ShowDogDialogue(TutorialReminderFirst, TutorialReminderEnd, [self] {
        auto* room = self.Get();
        if (!room)
            return;
        GameObject* dialogue = room->Make(room->ReminderDialogueTemplate);
        if (!dialogue)
            return;
        ScaleIn(*dialogue);
        if (auto* reminder = dialogue->GetComponentInChildren<LoadReminderDialogue>(true))
            reminder->PostReminderDialogueCallback = [self] {
                if (auto* r = self.Get())
                    r->PostReminderDialogueCallback();
            };
    });
}

void RoomSceneUIManager::PostReminderDialogueCallback() {
    if (gameManager_ && gameManager_->GameStateData) {
        // Hands over from the reminder to the decoration room. That tutorial additionally waits
        // for RoomTutorialState to be Started, which is not set here.
        gameManager_->GameStateData->SetGameStateValue("DisplayReminderTutorial", false, true);
        gameManager_->GameStateData->SetGameStateValue("DisplayDecorationRoomTutorial", true, true);
    }
    ShowDogDialogue(TutorialReminderEnd, TutorialReminderAnswerEnd, {});
}

void RoomSceneUIManager::DisplayDecorationRoomTutorial() {
    Ref<RoomSceneUIManager> self(this);
    ShowDogDialogue(TutorialRoomFirst, TutorialRoomEnd, [self] {
        if (auto* room = self.Get())
            room->UnlockDecorationIcon();
    });
}

void RoomSceneUIManager::UnlockDecorationIcon() {
    DecorationRoomButton* button =
        RoomMenuIcon ? RoomMenuIcon->GetComponent<DecorationRoomButton>() : nullptr;
    if (button)
        button->Unlock();
    else
        Log::Error("The room has no room button to unlock");
    // Finished is stored whether or not a button was found, so InitialiseTutorialAndAnnouncement
    // no longer picks the room tutorial.
    if (gameManager_ && gameManager_->GameStateData)
        gameManager_->GameStateData->SetGameStateValue(
            "RoomTutorialState", static_cast<int32_t>(GameStateNew::RoomTutorialStates::Finished));
}

// Goes through the candidates in order of priority and stops at the first that shows, except that
// the linear progression dialogue lets the later ones follow it.
Platform::Async::Task<void> RoomSceneUIManager::HandleOthers() {
    Ref<RoomSceneUIManager> self(this);
    // The waits hold no reference to the dialogue manager: a dialogue still running when the game
    // closes would otherwise keep the manager and this wait alive for ever.
    if (showLinearProgressionFTUE && dialogue_) {
        co_await dialogue_->StartDialogueAsync(LinearProgressionDialogue);
        // The room may have been destroyed during the wait; its members must not be touched before
        // this test.
        if (!self)
            co_return;
    }
    GameStateNew* state = gameManager_ ? gameManager_->GameStateData.get() : nullptr;
    if (!state)
        co_return;
    const std::string announcement = CurrentAnnouncement();
    // Comparing the whole text, not a yes or no flag, lets a new version number bring up a new
    // announcement while the old one stays recorded as seen.
    if (state->AnnouncementDisplayed != announcement) {
        Make(AnnouncementTemplate);
        state->SetGameStateValue("AnnouncementDisplayed", announcement);
        co_return;
    }
    // From the third session on, and once per player as far as the dialogue manager remembers the
    // node. An empty node name switches this step off.
    if (state->TotalNumberOfSessions > 2 && dialogue_ && !introduceFernNode.empty() &&
        !dialogue_->SeenDialogue(introduceFernNode)) {
        co_await dialogue_->StartDialogueAsync(introduceFernNode);
        co_return;
    }
    // Without the screens to show, nothing is marked seen.
    if (!woodlandsSave_ || !woodlandsResources_ || !config_ || !clock_)
        co_return;
    // Offline the configuration may never turn ready: its cache or defaults are read as they stand.
    // The configured times are clock readings, compared with the device's local date and time.
    const auto& woodlands = config_->Config().Woodlands;
    const Platform::Core::DateTime now = clock_->Now();
    if (woodlandsSave_->ShouldSeeExpeditionOpeningPopup(woodlands, now)) {
        if (modals_ && woodlandsResources_)
            modals_->PushModal(
                Modal::ScreenTemplate<Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen>(
                    woodlandsResources_->EventLivePopup()));
        woodlandsSave_->SetSawExpeditionOpeningPopup(true);
        co_return;
    }
    // The progress source is needed for the check on pending unlocks, so the closing popup is
    // skipped without it.
    if (!woodlandsSave_->ShouldSeeExpeditionClosingPopup(woodlands, now) || !woodlandsProgress_)
        co_return;
    // Unlocks still waiting for the player's next woodlands visit hold the popup back.
    const bool pending =
        co_await Orvane::Tessary::Woodlands::MilestoneUnlockController::PlayerHasPendingUnlocks(
            woodlandsSave_, woodlandsProgress_);
    // From here on the code goes through room instead of this, and tests the services again,
    // because the wait may have outlived the room.
    auto* room = self.Get();
    if (!room || pending || !room->modals_ || !room->woodlandsResources_)
        co_return;
    room->modals_->PushModal(
        Modal::ScreenTemplate<Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen>(
            room->woodlandsResources_->EventEndedPopup()));
}

std::string RoomSceneUIManager::CurrentAnnouncement() const {
    // A version number of 7 gives "Version7Announcement". This text is what the game state stores,
    // so changing its form makes the current announcement count as unseen.
    return "Version" + currentVersionNumber + "Announcement";
}

void RoomSceneUIManager::ShowDogDialogue(int first, int end, std::function<void()> done) {
    GameObject* panel = Make(VuzuDialogueTemplate);
    INPCDialogueManager* dialogue =
        panel ? panel->GetComponentInChildren<INPCDialogueManager>(true) : nullptr;
    // When there is no dialogue to play, a panel that was made is removed and done runs at once,
    // so the tutorial goes on to its next stage instead of stalling.
    if (!dialogue) {
        Log::Error("The room's dog dialogue has no dialogue to show");
        if (panel)
            panel->Destroy();
        if (done)
            done();
        return;
    }
    // The data goes in before the step is displayed, since the step numbers refer to it.
    dialogue->SetDialogueData(TutorialDialogueData);
    dialogue->ShowNPCAndHeader();
    dialogue->DisplayDialogueStep(first, end, std::move(done), false, true, std::nullopt);
}

// The first snap is recorded on its button press, but naming and the reminder as soon as they are
// shown, so those two events do not prove completion.
void RoomSceneUIManager::RecordTutorial(const char* name) {
    MetricsLog::Event(TutorialEvent, {{"TutorialName", std::string(name)}});
}

// ------------------------------------------------------------------ popups

GameObject* RoomSceneUIManager::Make(const Template& popup) {
    // Gives null when the canvas, the factory or the template is missing, so callers that use the
    // result must test it. The pointer is a borrowed one: popups are removed with Destroy, not
    // delete.
    auto* canvas = UICanvas.Get();
    if (!canvas || !factory_ || !popup.IsValid())
        return nullptr;
    return &factory_->Instantiate(popup, canvas->GetTransform());
}

GameObject* RoomSceneUIManager::ShowPopup(const Template& popup, std::function<void()> pressed) {
    GameObject* made = Make(popup);
    if (!made)
        return nullptr;
    ScaleIn(*made);
    // The button found in the popup runs the callback and closes it. A popup without a button is
    // still shown and returned, but pressed then has nothing to trigger it.
    if (auto* button = made->GetComponentInChildren<Platform::Engine::UI::Button>(true)) {
        Ref<GameObject> created(made);
        button->OnClick
            .Add([created, pressed] {
                // A further press that arrives after the popup is gone must not run the callback
                // twice.
                if (!created)
                    return;
                if (pressed)
                    pressed();
                // Looked up again because the callback itself may have destroyed the popup.
                if (auto* o = created.Get())
                    o->Destroy();
            })
            .Detach();
    }
    return made;
}

void RoomSceneUIManager::DisplaySupportPostCard() {
    Make(SupportPanelTemplate);
    // The glow is switched off on screen and in the game state; without the second, InitialiseUI
    // would light it again at the next start.
    SetActive(PostCardGlow, false);
    if (gameManager_ && gameManager_->GameStateData)
        gameManager_->GameStateData->SetGameStateValue("ShowPostCardGlow", false);
}

void RoomSceneUIManager::DisplaySecretVuzuPostcardPopup() {
    Make(SecretVuzuPostcardPopupTemplate);
}

void RoomSceneUIManager::DisplayNotNowInformationDialogue() {
    if (GameObject* dialogue = Make(NotNowInformationTemplate))
        ScaleIn(*dialogue);
}

void RoomSceneUIManager::CloseAllPopUps() {
    auto* canvas = UICanvas.Get();
    if (!canvas)
        return;
    auto& transform = canvas->GetTransform();
    // The canvas's children 0 and 1 are kept, and the rest count as popups: with five children, 2,
    // 3 and 4 go. Permanent elements must therefore stay in the first two places. The pointers are
    // gathered first so that destroying one cannot shift the indices still to be visited.
    std::vector<GameObject*> popups;
    for (size_t i = 2; i < transform.ChildCount(); ++i)
        popups.push_back(&transform.GetChild(i).GetGameObject());
    for (GameObject* popup : popups)
        popup->Destroy();
}

// ------------------------------------------------------------------ menu

void RoomSceneUIManager::Load(const char* sceneName) {
    // An unregistered scene is refused before a transition begins, so the player is not left
    // behind a covered screen.
    if (!App().Scenes().IsRegistered(sceneName)) {
        Log::Error(std::string("The scene '") + sceneName +
                   "' is not there yet: the player stays in the room");
        return;
    }
    // The transition is preferred; without one the scene manager switches directly.
    if (transition_)
        transition_->LoadScene(sceneName);
    else
        App().Scenes().LoadScene(sceneName);
}

void RoomSceneUIManager::SwitchToDecorationScene() {
    Load(HouseSceneName);
}
void RoomSceneUIManager::SwitchToInventoryScene() {
    Load(InventorySceneName);
}
void RoomSceneUIManager::PlantCollectionButtonPressed() {
    Load(PlantCollectionSceneName);
}
void RoomSceneUIManager::CollectionButtonPressed() {
    Load(CollectionSceneName);
}
void RoomSceneUIManager::GreenhouseButtonPressed() {
    Load(GreenhouseSceneName);
}
void RoomSceneUIManager::SwitchToSettingsScene() {
    Load(SettingsSceneName);
}
void RoomSceneUIManager::LoadSceneAnimation(const std::string& sceneToLoad) {
    Load(sceneToLoad.c_str());
}

void RoomSceneUIManager::ShopButtonPressed(Platform::Engine::UI::Image& shopButton) {
    // Presses during a load are ignored; another load would replace the handle that the pending
    // callback reads.
    if (shopSignLoading_)
        return;
    if (!loader_ || !shopSignPressedReference.IsSet()) {
        Log::Error("The shop sign's pressed picture cannot be loaded: the player stays in the room");
        return;
    }
    // Set before the callback is registered: if the load completed at once, setting it afterwards
    // would leave it true and block the button.
    shopSignLoading_ = true;
    shopSignLoad_ = loader_->LoadAssetAsync(shopSignPressedReference);
    Ref<RoomSceneUIManager> self(this);
    Ref<Platform::Engine::UI::Image> sign(&shopButton);
    // The key is copied so the callback does not depend on the room's reference field.
    const std::string key = shopSignPressedReference.RuntimeKey;
    shopSignLoad_.OnCompleted([self, sign, key] {
        auto* room = self.Get();
        if (!room)
            return;
        room->shopSignLoading_ = false;
        // The status is read before Release, which gives up the handle it comes from.
        const bool loaded = room->shopSignLoad_.GetStatus() == Platform::Assets::Handle::Status::Succeeded;
        room->shopSignLoad_.Release();
        if (!loaded) {
            Log::Error("The shop sign's pressed picture did not load: the player stays in the room");
            return;
        }
        // The picture keeps the button's current size, or takes 200 by 200 if it has no
        // RectTransform. If the button itself is gone, the shop still opens.
        if (auto* image = sign.Get())
            image->SetSprite(key,
                             image->GetComponent<Platform::Engine::UI::RectTransform>()
                                 ? image->GetComponent<Platform::Engine::UI::RectTransform>()->SizeDelta()
                                 : Platform::Core::Vector2{200, 200});
        room->Load(ShopSceneName);
    });
}
