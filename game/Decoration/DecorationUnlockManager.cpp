/*
 * Lets the player spend dog treats to open the parts of a room, and runs the chain of popups and
 * dialogues that follows once the room is finished. The controller applies the rules and changes
 * the models, while the manager instantiates templates on the overlay and hands control from step
 * to step through callbacks. The unlock dialogue only draws rows and reports a press, so charging
 * happens in the controller. InstallBindings supplies the controller factory and StartDislay then
 * builds the controller, which the dialogue is given when it opens. Opening that dialogue hides
 * the bottom menu, which comes back on closing, on a refused unlock or when the finish chain ends.
 */
#include "game/Decoration/DecorationUnlockManager.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/RoomArea.h"
#include "game/Buildings/RoomCatalogue.h"
#include "game/Decoration/CameraZoomManager.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationDisplayModel.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/IDogTreat.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/NPCCollection.h"
#include "game/Plants/LoadNewPlantSelectionDialogue.h"
#include "game/Plants/LoadUnlockConfirmationPopUp.h"
#include "game/Plants/LoadUnlockPlantCardFullImage.h"
#include "game/Plants/NewPlant/VuzuBottomDialogueManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardDisplayController.h"
#include "game/Plants/PlantCardDisplayView.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/Progression/IProgression.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/MetricsLog.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Localization/StringTables.h"
#include "platform/Tween/Ease.h"

#include <string>

using Platform::Engine::GameObject;
namespace EngineUI = Platform::Engine::UI;

namespace {

constexpr const char* DecorationStrings = "Decoration";

// The zoom manager of the scene (on the display manager's object).
CameraZoomManager* SceneZoom() {
    // Looked up afresh on each call, so a caller may run before the zoom manager exists. The cast
    // gives null when the stored object is of another type, and callers have to test for that.
    auto* manager = DecorationDisplayManager::instance.Get();
    return manager ? dynamic_cast<CameraZoomManager*>(manager->cameraZoomManager.Get()) : nullptr;
}

// Gives the English text whenever a link is lacking: no application, no project container, no
// string tables or no such key. Callers therefore get a usable text without checking anything.
std::string Localized(const char* key, const char* english) {
    auto* app = Platform::Engine::Application::TryCurrent();
    auto project = app ? app->ProjectContainer() : nullptr;
    auto strings = project ? project->TryResolve<Platform::Localization::StringTables>() : nullptr;
    if (!strings)
        return english;
    auto text = strings->Find(DecorationStrings, key);
    return text ? *text : std::string(english);
}

// Runs `action` on the button's first press only.
void OnFirstPress(EngineUI::Button& button, std::function<void()> action) {
    // The flag lives on the heap because the handler may be copied inside a std::function; all
    // copies then see the same press. It also lets the non-mutable lambda write to it.
    auto once = std::make_shared<bool>(false);
    Platform::Engine::Ref<EngineUI::Button> self(&button);
    button.OnClick
        .Add([once, self, action = std::move(action)] {
            // The flag is set and the button disabled before the action runs, because the action
            // may destroy the popup that holds the button, or cause another press while it is
            // still running.
            if (*once)
                return;
            *once = true;
            if (self)
                self->SetInteractable(false);
            action();
        })
        .Detach();
}

} // namespace

// ---------------------------------------------------------------- DecorationUnlockController

void DecorationUnlockController::BindFactory(Platform::DI::Container& container) {
    // The factory is stored in the container, so a strong pointer here would make the container
    // keep itself alive. A weak one breaks that cycle.
    std::weak_ptr<Platform::DI::Container> weak = container.shared_from_this();
    container.Bind<Factory>().FromInstance(std::make_shared<Factory>(
        weak, [](Platform::DI::Container& c, std::shared_ptr<DecorationDisplayModel> model,
                 std::shared_ptr<IDogTreat> dogTreat, DecorationUnlockManager* view) {
            // GameManager is fetched with TryResolve and may be null, which is why the
            // controller's methods test gameManager before using it.
            return std::make_shared<DecorationUnlockController>(std::move(model), std::move(dogTreat), view,
                                                                c.TryResolve<GameManager>());
        }));
}

// The models are shared, but view is a plain pointer without ownership. Both models, the view and
// the game manager may be null, and the methods below allow for it.
DecorationUnlockController::DecorationUnlockController(std::shared_ptr<DecorationDisplayModel> model,
                                                       std::shared_ptr<IDogTreat> dogTreat,
                                                       DecorationUnlockManager* view,
                                                       std::shared_ptr<GameManager> gameManager)
    : decorationModel(std::move(model)), dogTreatModel(std::move(dogTreat)), view(view),
      gameManager(std::move(gameManager)) {}

std::string DecorationUnlockController::GetRoomName() const {
    return decorationModel ? decorationModel->GetRoomName() : std::string();
}

int DecorationUnlockController::PlayerDogTreats() const {
    return dogTreatModel ? dogTreatModel->GetDogTreatAmount() : 0;
}

// Holds only for one room, and only while the progression display is on. RecordFinishedRoom uses
// the answer to withhold the plant card and ShowRoomFinishPopUp uses it to stop the chain after
// the popup. Both must keep asking this one method, or a card could be granted without its popups
// or shown without being granted.
bool DecorationUnlockController::FinishEndsAtPopUp() const {
    return view && view->ProgressionDisplayOn() && GetRoomName() == CozyRoomName;
}

// Chooses what the dialogue lists from the sub-scenes still locked. With three locked, one of them
// the finishing one, two paid rows appear and the finishing one is held back. Once only the
// finishing one is left, a single completion row appears. With none locked, the finished part is
// shown.
void DecorationUnlockController::DisplayUnlockDialogueContent(LoadUnlockDialogue& dialogue) {
    if (!decorationModel)
        return;
    const auto* preview = decorationModel->GetRoomPreviewImage();
    dialogue.SetRoomPreview(preview ? preview->RuntimeKey : std::string());
    dialogue.SetDogTreatAmount(PlayerDogTreats());
    const std::string room = GetRoomName();
    dialogue.SetTitle(room);
    dialogue.FillStageTrack(decorationModel->GetUnlockedSubScenes().size());

    const auto locked = decorationModel->GetLockedSubScenes();
    if (locked.size() > 1) {
        // Read once before the loop, so every row is judged against the same balance.
        const int balance = PlayerDogTreats();
        for (const auto& sub : locked)
            if (!sub.FinishSubScene)
                dialogue.AddStageRow(sub, balance);
    } else if (locked.size() == 1 && locked.front().FinishSubScene) {
        // The same two conditions as FinishEndsAtPopUp, so the special wording appears exactly
        // when the finish will stop at its popup. Otherwise the finishing sub-scene's own title
        // and description are used.
        if (room == CozyRoomName && view && view->ProgressionDisplayOn())
            dialogue.AddCompletionRow(
                Localized("FinishTidying", "Finish tidying!"),
                Localized("FinishTidyingDescription",
                          "You've done a great job tidying up. You should be so proud!"));
        else
            dialogue.AddCompletionRow(locked.front().Title, locked.front().Description);
    } else {
        dialogue.AddFinishedPart(room);
    }
}

// Opens the sub-scene first and charges only if that worked, so a name the display manager refuses
// costs nothing. Returns whether it was opened.
bool DecorationUnlockController::UnlockSubScene(const std::string& subSceneName, int dogTreatAmount) {
    auto* display = DecorationDisplayManager::instance.Get();
    // The callback may fire after the manager is gone, so it holds a Ref and tests it rather than
    // using view directly.
    Platform::Engine::Ref<DecorationUnlockManager> reopen(view);
    const bool opened = display && display->UnlockSubscene(subSceneName, [reopen] {
        if (reopen)
            reopen->DisplayUnlockDialogue();
    });
    if (!opened) {
        Platform::Core::Console::Warning("No closed piece of the room carries the sub-scene " + subSceneName +
                                         "; nothing is charged");
        // The menu was hidden when the unlock dialogue opened, and no reopening follows a refusal,
        // so it has to be given back here.
        if (view)
            view->ShowBottomMenuButtons();
        return false;
    }
    // Has to come after the display manager has opened the sub-scene, since the button's position
    // is searched for among the unlocked ones.
    if (view)
        view->AddZoomButtonForSubScene(subSceneName);
    if (dogTreatModel)
        dogTreatModel->ReduceDogTreatAmount(dogTreatAmount);
    // Logged after the charge, so TotalDogTreat is the balance left and not the one before: a
    // balance of 50 and a price of 20 are logged as 30.
    MetricsLog::Event("UnlockDecorationScene", {{"UnlockRoomName", GetRoomName()},
                                                {"UnlockSceneName", subSceneName},
                                                {"TotalDogTreat", PlayerDogTreats()}});
    return true;
}

// Goes through the display manager when there is one and writes to the model directly only without
// it, so the finish is recorded once in either case.
void DecorationUnlockController::RecordFinishedRoom() {
    if (auto* display = DecorationDisplayManager::instance.Get())
        display->UnlockFinishSubScene();
    else if (decorationModel)
        decorationModel->UnlockFinishScene();
    // The finish never repeats once recorded: the card comes with the record, not with its popups.
    if (!FinishEndsAtPopUp())
        GrantRoomCard();
}

// Unlocks the room's card and, if the card calls for it, its character. The two parts stand apart:
// the card is unlocked through the unlock controller, while the repository is needed only to find
// the card object for the character check, so one may work when the other has nothing to work
// with.
void DecorationUnlockController::GrantRoomCard() {
    const int cardID = decorationModel ? decorationModel->GetUnlockPlantCardID() : NoPlantCard;
    if (cardID == NoPlantCard || !gameManager)
        return;
    if (auto controller =
            std::dynamic_pointer_cast<PlantCardUnlockController>(gameManager->PlantUnlockController))
        controller->UnlockCardbyID(cardID);
    auto* repository = dynamic_cast<PlantCardRepository*>(gameManager->plantCardRepository.get());
    if (auto card = repository ? repository->FindCardByID(cardID) : nullptr)
        UnlockCardCharacter(*card);
}

// Does nothing except for cards of one particular plant. In a full finish it is reached twice for
// the same card, from GrantRoomCard and again from ShowCardConfirmation, so anything added here
// must bear being repeated.
void DecorationUnlockController::UnlockCardCharacter(const PlantCard& card) {
    if (card.GetPlantID() != CharacterCardPlantID || !gameManager || !gameManager->UIModel)
        return;
    if (const auto& characters = gameManager->UIModel->NPCCollectionAndStories()) {
        characters->UnlockItemByID(CardCharacterID);
        // Saved at once, so the character does not depend on the remaining popups being played
        // through.
        characters->Save();
    }
}

void DecorationUnlockController::StartFinishRoomFlow() {
    if (view)
        view->ShowRoomFinishPopUp();
}

// ---------------------------------------------------------------- DecorationUnlockManager

void DecorationUnlockManager::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Orvane::Tessary::PlayerState::IProgression> progression) {
    // Each dependency may end up null. Later code falls back to plain instantiation without the
    // factory and treats the progression display as off without a progression.
    gameManager_ = container ? container->TryResolve<GameManager>() : nullptr;
    factory_ = std::move(factory);
    progression_ = progression.Ptr();
}

// The factory has to be bound before it is resolved on the next line. The display manager on the
// same object is also given a pointer back to this one.
void DecorationUnlockManager::InstallBindings(Platform::DI::Container& container) {
    DecorationUnlockController::BindFactory(container);
    controllerFactory_ = container.Resolve<DecorationUnlockController::Factory>();
    container_ = container.weak_from_this();
    if (auto* display = GetComponent<DecorationDisplayManager>())
        display->unlockDisplay = this;
}

void DecorationUnlockManager::OnDestroy() {
    controller_.reset();
}

bool DecorationUnlockManager::ProgressionDisplayOn() const {
    return progression_ && progression_->ShowProgressionUI();
}

IDecorationScreen* DecorationUnlockManager::Screen() const {
    auto* display = DecorationDisplayManager::instance.Get();
    return display ? display->DecorationScreen.Get() : nullptr;
}

void DecorationUnlockManager::ShowBottomMenuButtons() {
    if (IDecorationScreen* screen = Screen())
        screen->ShowBottomMenuButtons();
}

void DecorationUnlockManager::HideBottomMenuButtons() {
    if (IDecorationScreen* screen = Screen())
        screen->HideBottomMenuButtons();
}

// Instantiates a template as far up the list of choices as possible: through the factory under the
// canvas, plainly under the canvas, or without a parent. It returns a reference in each case, so
// callers check the template's validity beforehand and not the result.
GameObject& DecorationUnlockManager::OnOverlay(const Template& t) {
    if (factory_ && OverlayCanvas)
        return factory_->Instantiate(t, OverlayCanvas->GetTransform());
    if (OverlayCanvas)
        return App().Instantiate(t, &OverlayCanvas->GetTransform());
    return App().Instantiate(t);
}

// Sets the room up once; the flag keeps later calls from adding a second set of zoom buttons or
// replacing the controller. The model has to be settled first, because the unlock button, the
// controller, the zoom buttons and the opening dialogue all read it.
void DecorationUnlockManager::StartDislay() {
    if (started_)
        return;
    started_ = true;
    // A model assigned beforehand is kept; only an empty one is filled from the display manager on
    // this object.
    if (!displayModel)
        if (auto* display = GetComponent<DecorationDisplayManager>())
            displayModel = display->Model;
    // Without a model the button is shown, since only a model that asks for it can hide the
    // cleaning UI.
    if (GameObject* button = unlockButton.Get())
        button->SetActive(!(displayModel && displayModel->HideCleanUI()));
    std::shared_ptr<IDogTreat> dogTreat =
        gameManager_ && gameManager_->UIModel ? gameManager_->UIModel->DogTreatCurrency() : nullptr;
    // The factory is present only after InstallBindings. Building the controller by hand gives it
    // the same inputs, with the game manager taken from the injected one.
    if (controllerFactory_)
        controller_ = controllerFactory_->Create(displayModel, dogTreat, this);
    else
        controller_ =
            std::make_shared<DecorationUnlockController>(displayModel, dogTreat, this, gameManager_);
    AddUnlockedZoomButtons();
    CheckRoomStartDialogue();
}

// Restores the buttons for what was opened earlier. The finishing sub-scene is passed over here
// and in AddZoomButtonForSubScene, so it never gets a button of its own.
void DecorationUnlockManager::AddUnlockedZoomButtons() {
    if (!displayModel)
        return;
    for (const auto& sub : displayModel->GetUnlockedSubScenes())
        if (!sub.FinishSubScene)
            AddZoomButtonForPosition(sub.ZoomButtonPosition.x, sub.ZoomButtonPosition.y,
                                     sub.CameraAnimatorStateName);
}

// Finds the sub-scene among the unlocked ones, so a name that is still locked or unknown adds
// nothing. It stops at the first match, so a repeated name cannot give two buttons.
void DecorationUnlockManager::AddZoomButtonForSubScene(const std::string& subSceneName) {
    if (!displayModel)
        return;
    for (const auto& sub : displayModel->GetUnlockedSubScenes())
        if (sub.SubSceneName == subSceneName && !sub.FinishSubScene) {
            AddZoomButtonForPosition(sub.ZoomButtonPosition.x, sub.ZoomButtonPosition.y,
                                     sub.CameraAnimatorStateName);
            return;
        }
}

// Places a button that zooms the camera to the given state, and returns null when the group or the
// template is lacking. Room coordinates are multiplied by a fixed factor to get canvas units: if
// the factor were 100, a position of (1.5, -2) would land at (150, -200).
GameObject* DecorationUnlockManager::AddZoomButtonForPosition(float position_x, float position_y,
                                                              const std::string& cameraStateName) {
    if (!ZoomButtonGroup || !ZoomButtonTemplate.IsValid())
        return nullptr;
    GameObject& made = factory_ ? factory_->Instantiate(ZoomButtonTemplate, ZoomButtonGroup->GetTransform())
                                : App().Instantiate(ZoomButtonTemplate, &ZoomButtonGroup->GetTransform());
    made.SetName("ZoomButton_" + cameraStateName);
    auto* rect = made.GetComponent<EngineUI::RectTransform>();
    if (!rect)
        rect = &made.AddComponent<EngineUI::RectTransform>();
    rect->SetAnchoredPosition(
        {position_x * ZoomButtonUnitsPerRoomUnit, position_y * ZoomButtonUnitsPerRoomUnit});
    // The state name is captured by value and the zoom manager is looked up at the press, so the
    // button works even if it was made before that manager existed.
    if (auto* button = made.GetComponentInChildren<EngineUI::Button>(true))
        button->OnClick
            .Add([cameraStateName] {
                if (CameraZoomManager* zoom = SceneZoom())
                    zoom->ZoomInSubScene(cameraStateName);
            })
            .Detach();
    return &made;
}

// Plays all steps of a character's dialogue and then calls done. When the template is invalid, the
// text is empty or the component is lacking, done is called at once, so a chain built on this
// method does not stall. That holds for callers that pass an empty done as well, since it is
// tested first.
void DecorationUnlockManager::ShowCharacterDialogue(const Template& box, const NPCDialogueSO& data,
                                                    std::function<void()> done) {
    if (!box.IsValid() || data.DialogueTexts.empty()) {
        if (done)
            done();
        return;
    }
    GameObject& made = OnOverlay(box);
    auto* dialogue = made.GetComponentInChildren<NPCDialogueManager>(true);
    if (!dialogue) {
        made.Destroy();
        if (done)
            done();
        return;
    }
    dialogue->SetDialogueData(data);
    dialogue->DisplayDialogueStep(0, static_cast<int>(data.DialogueTexts.size()), std::move(done), false,
                                  true, std::nullopt);
}

// Speaks the room's opening words while the static flag asks for them. The flag is cleared when
// the dialogue ends, not when it starts; a room without such words leaves it set.
void DecorationUnlockManager::CheckRoomStartDialogue() {
    if (!BuildingCollection::DisplayRoomStartDialogue || !displayModel)
        return;
    const auto data = displayModel->GetRoomStartDialgoueData();
    if (!data || data->DialogueTexts.empty())
        return;
    // The tour of the first room speaks instead of the room's own words.
    GameStateNew* state = gameManager_ ? gameManager_->GameStateData.get() : nullptr;
    if (state && state->OtherTutorialElementState.DisplayDecorationRoomTutorial) {
        BuildingCollection::DisplayRoomStartDialogue = false;
        return;
    }
    ShowCharacterDialogue(VuzuCharacterDialogueTemplate, *data,
                          [] { BuildingCollection::DisplayRoomStartDialogue = false; });
}

// Opens the dialogue unless one is already held in unlockDialogue_. It is also the callback that
// runs after a sub-scene has been opened, so the player returns to a freshly filled list.
void DecorationUnlockManager::DisplayUnlockDialogue() {
    if (unlockDialogue_ || !UnlockDialogueTemplate.IsValid())
        return;
    HideBottomMenuButtons();
    GameObject& made = OnOverlay(UnlockDialogueTemplate);
    auto* dialogue = made.GetComponentInChildren<LoadUnlockDialogue>(true);
    if (!dialogue) {
        made.Destroy();
        ShowBottomMenuButtons();
        return;
    }
    // The controller, the goal flag and the callbacks are all set before DisplayDialogue, which
    // reads the first two straight away. The callbacks hold a Ref, since the dialogue is a
    // separate object on the overlay and may outlast this manager.
    unlockDialogue_ = dialogue;
    Ref<DecorationUnlockManager> self(this);
    dialogue->controller = controller_;
    dialogue->ShowAlternativeGoal = controller_ &&
                                    controller_->GetRoomName() == DecorationUnlockController::CozyRoomName &&
                                    ProgressionDisplayOn();
    dialogue->UnlockCallback = [self](const std::string& name, int price) {
        if (self)
            self->UnlockSubscene(name, price);
    };
    // Only gives the menu back; the dialogue slides away and destroys itself after making this
    // call.
    dialogue->CloseDialogueCallback = [self] {
        if (self)
            self->ShowBottomMenuButtons();
    };
    dialogue->CompleteRoomCallback = [self] {
        if (self)
            self->CompleteRoom();
    };
    dialogue->DisplayDialogue();
}

// Runs when a row is paid for, but charges nothing yet. It removes the dialogue, lets Vuzu speak,
// and leaves the unlock to UnlockSubsceneConfirmed. Without a usable Vuzu template it confirms
// directly.
void DecorationUnlockManager::UnlockSubscene(const std::string& subSceneName, int dogTreatRequired) {
    if (LoadUnlockDialogue* dialogue = unlockDialogue_.Get())
        dialogue->GetGameObject().Destroy();
    // Cleared at once, because DisplayUnlockDialogue refuses to open while a dialogue is held here
    // and it will be called again after the unlock.
    unlockDialogue_.Reset();
    // Hidden while Vuzu speaks. UnlockSubsceneConfirmed shows it again, so each way out of this
    // method has to lead there.
    if (GameObject* top = TopZoomButton.Get())
        top->SetActive(false);
    if (!VuzuBottomDialogueTemplate.IsValid()) {
        UnlockSubsceneConfirmed(subSceneName, dogTreatRequired);
        return;
    }
    GameObject& made = OnOverlay(VuzuBottomDialogueTemplate);
    auto* vuzu = made.GetComponentInChildren<VuzuBottomDialogueManager>(true);
    if (!vuzu) {
        made.Destroy();
        UnlockSubsceneConfirmed(subSceneName, dogTreatRequired);
        return;
    }
    Ref<DecorationUnlockManager> self(this);
    vuzu->DialogueEndCallback = [self, subSceneName, dogTreatRequired] {
        if (self)
            self->UnlockSubsceneConfirmed(subSceneName, dogTreatRequired);
    };
    vuzu->DisplayEndSceneStepElement(8);
}

void DecorationUnlockManager::UnlockSubsceneConfirmed(const std::string& subSceneName, int dogTreatAmount) {
    if (GameObject* top = TopZoomButton.Get())
        top->SetActive(true);
    if (controller_)
        controller_->UnlockSubScene(subSceneName, dogTreatAmount);
}

// Records the finish before any popup is shown, so leaving in the middle of the popups loses
// neither the room nor its card.
void DecorationUnlockManager::CompleteRoom() {
    if (controller_)
        controller_->RecordFinishedRoom();
    // Slid away directly rather than through CloseDialogue, whose callback would bring the bottom
    // menu back while the finish popups are still to come.
    if (LoadUnlockDialogue* dialogue = unlockDialogue_.Get())
        dialogue->SlideAwayAndDestroy();
    unlockDialogue_.Reset();
    if (controller_)
        controller_->StartFinishRoomFlow();
}

// Hands the callback to the fade animation, or runs it immediately when there is no helper or
// black panel, so callers can put their next step in it either way.
void DecorationUnlockManager::FadeSceneOutAndIn(std::function<void()> callbackAfterAnimation) {
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (!helper || !BlackPanelTemplate.IsValid()) {
        if (callbackAfterAnimation)
            callbackAfterAnimation();
        return;
    }
    helper->FadeSceneInAndOut(OnOverlay(BlackPanelTemplate), std::move(callbackAfterAnimation));
}

namespace {

// Relies on the order of the popup's children: child 0 is the grey background and child 1 the
// panel that grows. A popup with fewer than two children simply appears without animation.
void ScaleIn(GameObject& popup) {
    auto& t = popup.GetTransform();
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && t.ChildCount() > 1)
        helper->ObjectScaleAndGreyBackgroundFadeIn(t.GetChild(1).GetGameObject(),
                                                   t.GetChild(0).GetGameObject());
}

} // namespace

// First step of the finish chain. From here it goes on through the dialogue before the seed pack,
// the new plant, the full card image, the card confirmation and the dialogue after the seed pack,
// which returns the bottom menu.
void DecorationUnlockManager::ShowRoomFinishPopUp() {
    if (!RoomFinishPopUpTemplate.IsValid()) {
        ShowBottomMenuButtons();
        return;
    }
    GameObject& made = OnOverlay(RoomFinishPopUpTemplate);
    ScaleIn(made);
    auto* popup = made.GetComponentInChildren<LoadRoomFinishPopUp>(true);
    EngineUI::Button* button = popup ? popup->CloseButton.Get() : nullptr;
    Ref<DecorationUnlockManager> self(this);
    Ref<GameObject> popupObject(&made);
    // In this case the close button only removes the popup, and the menu returns immediately
    // without waiting for the press. The popup's texts and picture stay as the template has them.
    if (controller_ && controller_->FinishEndsAtPopUp()) {
        // The tidy-up of the first room ends here; the progression brings what comes next.
        if (button)
            OnFirstPress(*button, [popupObject] {
                if (popupObject)
                    popupObject->Destroy();
            });
        ShowBottomMenuButtons();
        return;
    }
    if (popup && displayModel) {
        const auto* preview = displayModel->GetRoomPreviewImage();
        popup->DisplayDialogue(preview ? preview->RuntimeKey : std::string(),
                               displayModel->GetRoomFinishDescription());
    }
    if (!button) {
        ShowFinishDialogueBeforeSeedPack();
        return;
    }
    // The next step starts from the fade's callback, not from the press. The popup is destroyed
    // only after the fade has been requested, and the fade does not depend on it because it
    // captures the manager alone.
    OnFirstPress(*button, [self, popupObject] {
        if (!self)
            return;
        self->FadeSceneOutAndIn([self] {
            if (self)
                self->ShowFinishDialogueBeforeSeedPack();
        });
        if (popupObject)
            popupObject->Destroy();
    });
}

// Goes directly to the new plant when the room has no words for this point; otherwise
// ShowCharacterDialogue makes that step once the dialogue is over.
void DecorationUnlockManager::ShowFinishDialogueBeforeSeedPack() {
    Ref<DecorationUnlockManager> self(this);
    auto next = [self] {
        if (self)
            self->ShowNewPlantDialogue();
    };
    const auto data = displayModel ? displayModel->GetRoomFinishBeforeSeedpackDialogueData() : std::nullopt;
    if (!data) {
        next();
        return;
    }
    ShowCharacterDialogue(QuilliamCharacterDialogueTemplate, *data, next);
}

// Shows the card that the room grants. Closing with a card leads to its full image and then its
// confirmation, while closing without one jumps to the closing dialogue. An unusable template
// takes that same short way.
void DecorationUnlockManager::ShowNewPlantDialogue() {
    Ref<DecorationUnlockManager> self(this);
    const int cardID =
        displayModel ? displayModel->GetUnlockPlantCardID() : DecorationUnlockController::NoPlantCard;
    if (!NewPlantDialogueTemplate.IsValid()) {
        ShowFinishDialogueAfterSeedPack();
        return;
    }
    GameObject& made = OnOverlay(NewPlantDialogueTemplate);
    ScaleIn(made);
    auto* dialogue = made.GetComponentInChildren<LoadNewPlantSelectionDialogue>(true);
    if (!dialogue) {
        made.Destroy();
        ShowFinishDialogueAfterSeedPack();
        return;
    }
    // Without a card (-1) the dialogue shows none, and the card's own two popups are skipped.
    dialogue->PostCloseDialogueCallback = [self](const std::shared_ptr<PlantCard>& card) {
        if (!self)
            return;
        if (card)
            self->ShowFullCardImage(card);
        else
            self->ShowFinishDialogueAfterSeedPack();
    };
    if (cardID != DecorationUnlockController::NoPlantCard)
        dialogue->DisplayDialogue(cardID);
}

// Shows the card at full size until its button is pressed, then moves to the confirmation. Without
// a template or a card it moves on directly, and the confirmation deals with a null card itself.
void DecorationUnlockManager::ShowFullCardImage(const std::shared_ptr<PlantCard>& card) {
    if (!FullCardImageTemplate.IsValid() || !card) {
        ShowCardConfirmation(card);
        return;
    }
    GameObject& image = OnOverlay(FullCardImageTemplate);
    if (auto* view = image.GetComponentInChildren<PlantCardDisplayView>(true); view && gameManager_) {
        // The display controller needs the game manager, so without one the view is left unbound
        // and the image is still shown.
        view->controller = std::make_shared<PlantCardDisplayController>(
            card, *view, *gameManager_,
            dynamic_cast<PlantCardRepository*>(gameManager_->plantCardRepository.get()));
        view->OriginalPlantCardWidth = PlantCardDisplayController::OriginalPlantCardWidth;
        view->OriginalPlantCardHeight = PlantCardDisplayController::OriginalPlantCardHeight;
    }
    if (auto* full = image.GetComponent<LoadUnlockPlantCardFullImage>())
        full->DisplaySeedPack(card->GetSeedpackSpriteReference());
    Ref<DecorationUnlockManager> self(this);
    Ref<GameObject> imageObject(&image);
    auto* button = image.GetComponentInChildren<EngineUI::Button>(true);
    if (!button) {
        ShowCardConfirmation(card);
        image.Destroy();
        return;
    }
    // The handler captures the card by shared pointer, which keeps it alive for the confirmation
    // after the image object has gone.
    OnFirstPress(*button, [self, card, imageObject] {
        if (self)
            self->ShowCardConfirmation(card);
        if (imageObject)
            imageObject->Destroy();
    });
}

// Confirms the new card and then leads to the closing dialogue. A null card skips the popup.
void DecorationUnlockManager::ShowCardConfirmation(const std::shared_ptr<PlantCard>& card) {
    Ref<DecorationUnlockManager> self(this);
    auto next = [self] {
        if (self)
            self->ShowFinishDialogueAfterSeedPack();
    };
    // Done before the template is checked, so the character is unlocked even when no confirmation
    // can be shown.
    if (card && controller_)
        controller_->UnlockCardCharacter(*card);
    if (!CardConfirmationTemplate.IsValid() || !card) {
        next();
        return;
    }
    GameObject& made = OnOverlay(CardConfirmationTemplate);
    if (auto* popup = made.GetComponentInChildren<LoadUnlockConfirmationPopUp>(true)) {
        popup->CardToDisplay = card;
        popup->PostClosePopupCallback = next;
    } else {
        made.Destroy();
        next();
    }
}

// Last step of the chain: fade, closing words, a second fade, then the bottom menu. Without
// closing words the menu comes back right away.
void DecorationUnlockManager::ShowFinishDialogueAfterSeedPack() {
    const auto data = displayModel ? displayModel->GetRoomFinishAfterSeedpackDialogueData() : std::nullopt;
    if (!data) {
        ShowBottomMenuButtons();
        return;
    }
    Ref<DecorationUnlockManager> self(this);
    // Copied because the fade's callback can run after this function has returned, when data no
    // longer exists.
    const NPCDialogueSO words = *data;
    FadeSceneOutAndIn([self, words] {
        if (!self)
            return;
        self->ShowCharacterDialogue(self->QuilliamCharacterDialogueTemplate, words, [self] {
            if (!self)
                return;
            self->FadeSceneOutAndIn([self] {
                if (self)
                    self->ShowBottomMenuButtons();
            });
        });
    });
}

// ---------------------------------------------------------------- LoadUnlockDialogue

void LoadUnlockDialogue::OnDestroy() {
    // The tween moves this dialogue's panel, so it must not go on once the dialogue is destroyed.
    slide_.Kill();
}

// Fills the content before the slide begins, so the panel comes up already complete.
void LoadUnlockDialogue::DisplayDialogue() {
    if (controller)
        controller->DisplayUnlockDialogueContent(*this);
    if (ShowAlternativeGoal)
        if (auto* goal = goalImage.Get())
            goal->SetSprite(alternativeGoalSprite, goal->spriteSize);
    SlideTo(_dialogueUpYPosition, SlideUpSeconds, nullptr);
}

// Moves the panel vertically and keeps its x. Any running slide is stopped first, so that closing
// during the opening does not leave two tweens pulling at one panel. Without a panel, done is
// called immediately, which is how SlideAwayAndDestroy still gets its object destroyed.
void LoadUnlockDialogue::SlideTo(float y, double seconds, std::function<void()> done) {
    slide_.Kill();
    auto* rect = DialoguePanel ? DialoguePanel->GetComponent<EngineUI::RectTransform>() : nullptr;
    if (!rect) {
        if (done)
            done();
        return;
    }
    slide_ = EngineUI::AnchorPosTo(App().Tweens(), *rect, {rect->AnchoredPosition().x, y}, seconds)
                 .SetEase(Platform::Tween::Ease::OutCirc)
                 .OnComplete([done = std::move(done)] {
                     if (done)
                         done();
                 });
}

// Tells the manager first and then slides away. It must not set closing_ itself, because
// SlideAwayAndDestroy would then take the dialogue for one already closing and return without
// doing anything.
void LoadUnlockDialogue::CloseDialogue() {
    if (closing_)
        return;
    if (CloseDialogueCallback)
        CloseDialogueCallback();
    SlideAwayAndDestroy();
}

// May be called more than once; only the first call starts the slide. The object is destroyed when
// the slide ends.
void LoadUnlockDialogue::SlideAwayAndDestroy() {
    if (closing_)
        return;
    closing_ = true;
    Platform::Engine::Ref<GameObject> self(&GetGameObject());
    SlideTo(_dialogueDownYPosition, SlideDownSeconds, [self] {
        if (self)
            self->Destroy();
    });
}

// An empty key keeps the picture that is already there.
void LoadUnlockDialogue::SetRoomPreview(const std::string& spriteKey) {
    if (auto* image = RoomPreviewImage.Get(); image && !spriteKey.empty())
        image->SetSprite(spriteKey, image->spriteSize);
}

void LoadUnlockDialogue::SetDogTreatAmount(int amount) {
    if (auto* text = DogTreatAmountText.Get(); text && amount >= 0)
        text->SetText(std::to_string(amount));
}

void LoadUnlockDialogue::SetTitle(const std::string& roomName) {
    // The room name is appended to the text, so a translation has to bring its own trailing space
    // and read well with the name at the end.
    if (auto* text = TitleText.Get())
        text->SetText(Localized("CallVuzuToCleanUp", "Call Vuzu to clean up the ") + roomName);
}

void LoadUnlockDialogue::FillStageTrack(size_t openSubScenes) {
    for (size_t i = 0; i < openSubScenes; ++i) {
        if (GameObject* icons = StageIconGroup.Get(); icons && i < icons->GetTransform().ChildCount())
            if (auto* image =
                    icons->GetTransform().GetChild(i).GetGameObject().GetComponent<EngineUI::Image>())
                image->SetSprite(FilledStageSprite, image->spriteSize);
        if (i == 0)
            continue;
        if (GameObject* lines = ProgressGroup.Get(); lines && i - 1 < lines->GetTransform().ChildCount())
            if (auto* image =
                    lines->GetTransform().GetChild(i - 1).GetGameObject().GetComponent<EngineUI::Image>())
                image->SetSprite(FilledLineSprite, image->spriteSize);
    }
}

namespace {

std::vector<EngineUI::Text*> RowTexts(GameObject& row) {
    return row.GetComponentsInChildren<EngineUI::Text>(true);
}

// Assigns by position, so the row template must hold its texts in the order title, description,
// price. Missing texts are passed over, and those after the third keep their wording.
void SetRowTexts(GameObject& row, const std::string& title, const std::string& description,
                 const std::string& price) {
    const auto texts = RowTexts(row);
    const std::string values[] = {title, description, price};
    for (size_t i = 0; i < texts.size() && i < 3; ++i)
        texts[i]->SetText(values[i]);
}

} // namespace

// Adds a row offering one sub-scene for its price. Returns null only when the template or the
// panel is lacking.
GameObject* LoadUnlockDialogue::AddStageRow(const SceneUnlockSO& subScene, int playerDogTreats) {
    if (!StageRowTemplate.IsValid() || !UnlockedStagePanel)
        return nullptr;
    GameObject& row = App().Instantiate(StageRowTemplate, &UnlockedStagePanel->GetTransform());
    row.SetName("StageRow_" + subScene.SubSceneName);
    SetRowTexts(row, subScene.Title, subScene.Description, std::to_string(subScene.DogTreatAmount));
    auto buttons = row.GetComponentsInChildren<EngineUI::Button>(true);
    EngineUI::Button* pay = nullptr;
    // The template also carries buttons that may be hidden; the first active one is taken as the
    // pay button. A row without one stays as plain text.
    for (auto* b : buttons)
        if (b->GetGameObject().ActiveSelf()) {
            pay = b;
            break;
        }
    if (!pay)
        return &row;
    // An exact balance is enough: 20 treats buy a sub-scene that costs 20.
    if (playerDogTreats >= subScene.DogTreatAmount) {
        Platform::Engine::Ref<LoadUnlockDialogue> self(this);
        // Name and price are copied because subScene belongs to a list local to the controller's
        // method, which is gone by the time the button is pressed.
        const std::string name = subScene.SubSceneName;
        const int price = subScene.DogTreatAmount;
        OnFirstPress(*pay, [self, name, price] {
            if (self && self->UnlockCallback)
                self->UnlockCallback(name, price);
        });
        return &row;
    }
    // Too dear for the balance: greyed and inert.
    if (auto* image = dynamic_cast<EngineUI::Image*>(pay->targetGraphic.Get()))
        image->SetSprite(UnavailableButtonSprite, image->spriteSize);
    for (auto* text : pay->GetGameObject().GetComponentsInChildren<EngineUI::Text>(true))
        text->SetColor(UnavailableTextColour);
    // Transitions are switched off before the button is disabled, so that its disabled state does
    // not replace the sprite and colour set above.
    pay->transition = EngineUI::Button::Transition::None;
    pay->spriteState = {};
    pay->SetInteractable(false);
    return &row;
}

// Builds the finishing row from the same template as the paid rows, with a price of 0 and its
// buttons swapped: those shown are hidden and those hidden are shown. With A active and B hidden,
// the row ends with B alone, and only B completes the room.
GameObject* LoadUnlockDialogue::AddCompletionRow(const std::string& title, const std::string& description) {
    if (!StageRowTemplate.IsValid() || !UnlockedStagePanel)
        return nullptr;
    GameObject& row = App().Instantiate(StageRowTemplate, &UnlockedStagePanel->GetTransform());
    row.SetName("CompletionRow");
    SetRowTexts(row, title, description, "0");
    Platform::Engine::Ref<LoadUnlockDialogue> self(this);
    for (auto* button : row.GetComponentsInChildren<EngineUI::Button>(true)) {
        GameObject& o = button->GetGameObject();
        // Read before the toggle, since the test below needs the state the template came with.
        const bool wasShown = o.ActiveSelf();
        o.SetActive(!wasShown);
        if (!wasShown)
            OnFirstPress(*button, [self] {
                if (self && self->CompleteRoomCallback)
                    self->CompleteRoomCallback();
            });
    }
    return &row;
}

GameObject* LoadUnlockDialogue::AddFinishedPart(const std::string& roomName) {
    if (!FinishedPartTemplate.IsValid() || !UnlockedStagePanel)
        return nullptr;
    GameObject& part = App().Instantiate(FinishedPartTemplate, &UnlockedStagePanel->GetTransform());
    part.SetName("FinishedPart");
    if (auto* text = part.GetComponentInChildren<EngineUI::Text>(true))
        text->SetText(roomName + Localized("Completed", " Completed!"));
    return &part;
}

// Lists the rows in the panel, leaving out those already marked for destruction, which can remain
// among the children for a while.
std::vector<GameObject*> LoadUnlockDialogue::Rows() const {
    std::vector<GameObject*> rows;
    if (GameObject* panel = UnlockedStagePanel.Get())
        for (auto* child : panel->GetTransform().Children())
            if (!child->GetGameObject().IsDestroyPending())
                rows.push_back(&child->GetGameObject());
    return rows;
}

// ---------------------------------------------------------------- LoadRoomFinishPopUp

void LoadRoomFinishPopUp::DisplayDialogue(const std::string& roomPreviewSprite,
                                          const std::string& roomFinishDescription) {
    // An empty key keeps the template's picture, whereas the description is replaced even by an
    // empty text.
    if (auto* image = RoomPreviewImage.Get(); image && !roomPreviewSprite.empty())
        image->SetSprite(roomPreviewSprite, image->spriteSize);
    if (auto* text = DescriptionText.Get())
        text->SetText(roomFinishDescription);
}
