// The room camera, the sub-scene unlocks, the finish of a room and the first room's tour, in the
// started game on room 40001 (the windowsill and the wall open; the bookshelf at 25 and the desk at 40
// Vor Adivis under covers; the finishing sub-scene closed).
#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/RoomArea.h"
#include "game/Buildings/RoomCatalogue.h"
#include "game/Decoration/CameraZoomManager.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationTestSupport.h"
#include "game/Decoration/DecorationTutorialManager.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Decoration/DecorationUnlockManager.h"
#include "game/Decoration/LoadDecorationMenuItems.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/IDogTreat.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/NPCCollection.h"
#include "game/Plants/LoadNewPlantSelectionDialogue.h"
#include "game/Plants/LoadUnlockConfirmationPopUp.h"
#include "game/Plants/LoadUnlockPlantCardFullImage.h"
#include "game/Plants/NewPlant/VuzuBottomDialogueManager.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Progression/IProgression.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/StateDrivenCamera.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/VirtualCamera.h"
#include "platform/Media/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::Engine::GameObject;
namespace EngineUI = Platform::Engine::UI;
using ZoomState = CameraZoomManager::ZoomButtonState;

// Fixture for room 40001 in the started game. A test calls Open first, which fills the pointers at
// the end of the class. They point into the loaded scene and are not owned, so a test that quits
// and opens again must fetch its dialogue, rows and buttons anew.
class ZoomUnlockRoom : public DecorationTestSupport::DecoratedRoomFolder {
protected:
    // Starts the game with `treats` Vor Adivis, lets `prepare` change it, then opens the decoration scene
    // until its camera rig stands.
    void Open(int treats = 70, const std::function<void()>& prepare = {}) {
        // The saved state and the room go to disk before Begin, so that the game starts from them.
        // A change to the live model has to wait for `prepare`.
        WriteGameState({.tutorialFinished = true,
                        .privacyAccepted = true,
                        .dogTreatUnlocked = true,
                        .dogTreatAmount = treats});
        WriteRoom();
        Begin();
        ASSERT_TRUE(Drive([&] { return Settled(); }));
        BuildingCollection::DisplayRoomStartDialogue = false;
        // Runs once the game has settled and before the scene loads. Room() already works here,
        // and the scene opens on whatever this changes, such as the open sub-scenes or the last
        // view.
        if (prepare)
            prepare();
        app_->Scenes().LoadScene(DecorationUIManager::SceneName);
        // A manager that exists is not enough. The tests read the camera's state and press the top
        // button straight away, so this also waits for the reveal, the group camera and an action
        // on that button.
        ASSERT_TRUE(Drive([&] {
            auto* manager = DecorationDisplayManager::instance.Get();
            auto* zoom =
                manager ? dynamic_cast<CameraZoomManager*>(manager->cameraZoomManager.Get()) : nullptr;
            return manager && manager->IsRevealed() && zoom && zoom->GroupCamera() &&
                   zoom->TopButtonHasAction();
        }));
        Frames(3);
        manager = DecorationDisplayManager::instance.Get();
        zoom = dynamic_cast<CameraZoomManager*>(manager->cameraZoomManager.Get());
        unlocks = dynamic_cast<DecorationUnlockManager*>(manager->unlockDisplay.Get());
        screen = DecorationUIManager::instance.Get();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    GameManager& Game() { return *Service<GameManager>(); }
    // Looks the room up through the running game on each call, so it gives the current object
    // after a Quit and a new Begin as well.
    std::shared_ptr<RoomArea> Room() { return Game().UIModel->Rooms()->GetRoom(40001); }
    bool Opened(const std::string& subScene) {
        const auto& names = Room()->unlockedSubSceneNames;
        return std::find(names.begin(), names.end(), subScene) != names.end();
    }
    EngineUI::Button& TopButton() { return *zoom->TopZoomButton->GetComponent<EngineUI::Button>(); }
    // The view is the animator state on the group camera's object. The same strings, such as
    // "WindowsillCamera", are stored in the room's LastSubScene, so the tests can compare both
    // with one name.
    std::string CameraState() const {
        return zoom->GroupCamera()->GetComponent<Platform::Media::Animator>()->CurrentState();
    }
    // Leaves out children that wait to be destroyed. They still hang under the panel and would
    // make the count too high after the buttons are rebuilt.
    std::vector<GameObject*> ZoomButtons() const {
        std::vector<GameObject*> out;
        for (auto* child : zoom->ZoomButtonPanel->GetTransform().Children())
            if (!child->GetGameObject().IsDestroyPending())
                out.push_back(&child->GetGameObject());
        return out;
    }
    // Null counts as not shown, so EXPECT_FALSE(Shown(Find(...))) passes both for a hidden object
    // and for one that does not exist.
    static bool Shown(GameObject* o) { return o && o->ActiveInHierarchy() && !o->IsDestroyPending(); }
    // Searches depth first: the transform's own lookup, then each child in turn. The first match
    // wins, so a name should be unique below `root`. The result is null when nothing matches.
    static GameObject* Find(GameObject& root, const std::string& name) {
        if (Platform::Engine::Transform* t = root.GetTransform().Find(name))
            return &t->GetGameObject();
        for (auto* child : root.GetTransform().Children())
            if (GameObject* found = Find(child->GetGameObject(), name))
                return found;
        return nullptr;
    }
    // Null when the row has no object of that name or the object has no button, so callers assert
    // on the result before they use it.
    EngineUI::Button* ButtonIn(GameObject& row, const char* name) {
        GameObject* o = Find(row, name);
        return o ? o->GetComponent<EngineUI::Button>() : nullptr;
    }
    // The 40 frames let the panel finish its slide; the listing test compares its height with the
    // raised position right after this. Returns null if no dialogue opened.
    LoadUnlockDialogue* OpenDialogue() {
        unlocks->DisplayUnlockDialogue();
        Frames(40);
        return unlocks->OpenUnlockDialogue();
    }
    // Keeps the order of the rows, so comparing with a whole vector checks the order and the
    // absence of extra rows too.
    std::vector<std::string> RowNames(LoadUnlockDialogue& dialogue) const {
        std::vector<std::string> names;
        for (GameObject* row : dialogue.Rows())
            names.push_back(row->Name());
        return names;
    }
    // Presses Next on Vuzu's bottom dialogue until it has gone.
    bool FinishVuzuCleanUp() {
        // The condition does the work itself: each pass advances one step and gives it ten frames.
        // It also returns true at once if Vuzu never appeared, so it proves only that the dialogue
        // is gone.
        return Drive([&] {
            auto* vuzu = unlocks->OverlayCanvas->GetComponentInChildren<VuzuBottomDialogueManager>();
            if (!vuzu)
                return true;
            vuzu->AdvanceToNextStep();
            Frames(10);
            return false;
        });
    }
    // Asserts that the display is really on after the change of group, so a test that depends on
    // it cannot pass by running the ordinary finish. It needs the started services, hence its use
    // inside `prepare`.
    void ShowProgression() {
        Service<Orvane::Tessary::PlayerState::IProgression>()->SetToGroup(2, true);
        ASSERT_TRUE(Service<Orvane::Tessary::PlayerState::IProgression>()->ShowProgressionUI());
    }

    DecorationDisplayManager* manager = nullptr;
    CameraZoomManager* zoom = nullptr;
    DecorationUnlockManager* unlocks = nullptr;
    DecorationUIManager* screen = nullptr;
};

// --- the camera ---

TEST_F(ZoomUnlockRoom, TheTopButtonAlternatesBetweenThePanelAndTheOverallViewOneActionAPress) {
    Open();
    EXPECT_EQ(CameraState(), "OverallCamera");
    EXPECT_TRUE(Shown(zoom->TopZoomButton.Get())) << "the zoom button shows with the room";
    // One round would not show listeners piling up. If a press added its action beside the old
    // one, the next press would run both, and opening and cancelling would undo each other. The
    // count must therefore be 1 after each of the six presses.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TopButton().Press();
        Frames(2);
        EXPECT_EQ(TopButton().OnClick.Count(), 1u) << "one action replaces the other";
        EXPECT_EQ(zoom->TopButtonAction(), ZoomState::CancelZoom);
        EXPECT_TRUE(Shown(zoom->ZoomButtonPanel.Get()));
        EXPECT_FALSE(Shown(screen->ButtonPanel.Get()));
        TopButton().Press();
        Frames(2);
        EXPECT_EQ(TopButton().OnClick.Count(), 1u);
        EXPECT_EQ(zoom->TopButtonAction(), ZoomState::ZoomIn);
        EXPECT_FALSE(Shown(zoom->ZoomButtonPanel.Get()));
        EXPECT_TRUE(Shown(screen->ButtonPanel.Get()));
        EXPECT_EQ(CameraState(), "OverallCamera") << "cancelling the choice keeps the view";
    }
}

// One way of leaving the room and what the next visit must show. `lastSubScene` is stored before
// the scene loads; `storedAfterOpening` is what the room holds afterwards, before any press. They
// differ for a room never zoomed: "" becomes "OverallCamera".
struct OpeningViewRow {
    const char* name;
    const char* lastSubScene;
    const char* openedState;
    ZoomState firstPress; // what the first press of the top button does
    const char* storedAfterOpening;
};

// TEST_P needs a fixture with the parameter interface, so the room fixture is combined with it
// here and the plain tests stay free of parameters.
class ZoomOpeningView : public ZoomUnlockRoom, public ::testing::WithParamInterface<OpeningViewRow> {};

TEST_P(ZoomOpeningView, TheRoomOpensInTheViewItWasLeftIn) {
    const OpeningViewRow& row = GetParam();
    Open(70, [&] { Room()->LastSubScene = row.lastSubScene; });
    Frames(60);
    EXPECT_EQ(CameraState(), row.openedState);
    EXPECT_EQ(Room()->LastSubScene, row.storedAfterOpening);
    // The animator's state could be right while the main camera still follows another virtual
    // camera, so the brain's active camera is compared with the one the group maps to that state.
    auto* brain = Platform::Engine::CameraBrain::Find(*app_);
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera(), zoom->GroupCamera()->CameraForState(row.openedState));
    EXPECT_EQ(zoom->TopButtonAction(), row.firstPress);
    // Both rows end in the overall view by different routes: ZoomOut leaves the windowsill, while
    // ZoomIn only opens the panel and leaves the overall view as it was.
    TopButton().Press();
    Frames(2);
    EXPECT_EQ(CameraState(), "OverallCamera");
    EXPECT_EQ(Room()->LastSubScene, "OverallCamera");
}

// The last argument names each case after its row, so a failure reads "NeverZoomed" rather than an
// index. Names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Views, ZoomOpeningView,
    ::testing::Values(OpeningViewRow{"LeftInTheWindowsill", "WindowsillCamera", "WindowsillCamera",
                                     ZoomState::ZoomOut, "WindowsillCamera"},
                      OpeningViewRow{"NeverZoomed", "", "OverallCamera", ZoomState::ZoomIn, "OverallCamera"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomUnlockRoom, ASubSceneButtonZoomsInAndTheTopButtonComesBackOut) {
    Open();
    TopButton().Press();
    Frames(2);
    const auto buttons = ZoomButtons();
    ASSERT_EQ(buttons.size(), 2u) << "the windowsill's and the wall's";
    // The buttons come in the order of the panel's children, and the first is the windowsill's. A
    // change in that order would send this press to another view.
    buttons.front()->GetComponent<EngineUI::Button>()->Press();
    Frames(60);
    EXPECT_EQ(CameraState(), "WindowsillCamera");
    EXPECT_EQ(Room()->LastSubScene, "WindowsillCamera");
    EXPECT_FALSE(Shown(zoom->ZoomButtonPanel.Get()));
    EXPECT_TRUE(Shown(screen->ButtonPanel.Get()));
    EXPECT_EQ(zoom->TopButtonAction(), ZoomState::ZoomOut);
    // The action, the icon and the pressed icon have to change together, or the button would show
    // one thing and do another.
    EXPECT_EQ(zoom->TopZoomButton->GetComponent<EngineUI::Image>()->spriteKey, zoom->ZoomOutSprite);
    EXPECT_EQ(TopButton().spriteState.pressedSprite, zoom->ZoomOutPressedSprite);
}

TEST_F(ZoomUnlockRoom, InDecorationModeNeitherButtonChangesTheView) {
    Open();
    TopButton().Press();
    Frames(2);
    // Fetched while the panel is open and pressed later in decoration mode, when the panel is
    // hidden. This way the refusal is tested in the handler and not only through the button being
    // out of sight.
    GameObject* windowsill = ZoomButtons().front();
    // Closes the panel first, so that decoration mode is entered from the resting screen with its
    // bottom buttons.
    zoom->ZoomInOrOut(ZoomState::CancelZoom);
    screen->DecorationButtonPressed();
    Frames(30);
    zoom->ZoomInOrOut(ZoomState::ZoomIn);
    EXPECT_FALSE(Shown(zoom->ZoomButtonPanel.Get()));
    // A sub-scene can be reached through its button or by a direct call with the camera's name.
    // Decoration mode must refuse both, and the stored view must stay as it was.
    windowsill->GetComponent<EngineUI::Button>()->Press();
    zoom->ZoomInSubScene("WindowsillCamera");
    Frames(2);
    EXPECT_EQ(CameraState(), "OverallCamera");
    EXPECT_EQ(Room()->LastSubScene, "OverallCamera");
}

TEST_F(ZoomUnlockRoom, FiveShowingsOfThePanelLeaveEachButtonAtItsPlace) {
    Open();
    // Heights before the panel is first shown, while nothing bobs. Each later check measures
    // against these values.
    std::vector<float> rest;
    for (GameObject* button : ZoomButtons())
        rest.push_back(button->GetComponent<EngineUI::RectTransform>()->AnchoredPosition().y);
    ASSERT_EQ(rest.size(), 2u);
    for (int showing = 0; showing < 5; ++showing) {
        TopButton().Press();
        // The panel is closed after 20, 27, 34, 41 and 48 frames. If a new bob took the current
        // height as its base, each showing would add what was left of the last one and the buttons
        // would drift.
        Frames(20 + showing * 7); // stopped at a different point of the bob each time
        EXPECT_EQ(zoom->RunningBobs(), rest.size()) << "one bob per button";
        TopButton().Press();
        Frames(1);
    }
    TopButton().Press();
    Frames(1);
    const auto buttons = ZoomButtons();
    // Just one frame into the sixth showing, so a button may have moved only slightly from its
    // resting height; half a unit allows for that.
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_NEAR(buttons[i]->GetComponent<EngineUI::RectTransform>()->AnchoredPosition().y, rest[i], 0.5f);
    Frames(30); // half a bob
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float y = buttons[i]->GetComponent<EngineUI::RectTransform>()->AnchoredPosition().y;
        // The bob goes down from the resting height and never above it, so y lies between rest -
        // 10 and rest. The 0.01 absorbs float rounding.
        EXPECT_LE(y, rest[i] + 0.01f);
        EXPECT_GE(y, rest[i] - CameraZoomManager::BobDistance - 0.01f) << "the bob stays within its 10 units";
    }
}

// --- the unlock dialogue ---

TEST_F(ZoomUnlockRoom, TheDialogueListsThePricedSubScenesAndThenOnlyTheCompletionRow) {
    Open();
    EXPECT_TRUE(Shown(unlocks->unlockButton.Get()));
    LoadUnlockDialogue* dialogue = OpenDialogue();
    ASSERT_NE(dialogue, nullptr);
    // Windowsill and wall are already open and the finishing sub-scene is held back, which leaves
    // the two priced rows, the cheaper first.
    EXPECT_EQ(RowNames(*dialogue), (std::vector<std::string>{"StageRow_Bookshelf", "StageRow_Desk"}));
    EXPECT_EQ(dialogue->TitleText->GetText(), "Call Vuzu to clean up the Cozy Room");
    EXPECT_EQ(dialogue->DogTreatAmountText->GetText(), "70");
    EXPECT_NEAR(dialogue->DialoguePanel->GetComponent<EngineUI::RectTransform>()->AnchoredPosition().y,
                LoadUnlockDialogue::_dialogueUpYPosition, 0.5f);
    EXPECT_FALSE(Shown(screen->ButtonPanel.Get())) << "the bottom buttons wait";
    dialogue->CloseDialogue();
    Frames(40);
    EXPECT_EQ(unlocks->OpenUnlockDialogue(), nullptr);
    EXPECT_TRUE(Shown(screen->ButtonPanel.Get()));

    Quit();
    // With all four of the others open, only the finishing sub-scene is left. Open writes the save
    // files again, so nothing from the first half carries over.
    Open(70, [&] { Room()->unlockedSubSceneNames = {"Windowsill", "Wall", "Bookshelf", "Desk"}; });
    dialogue = OpenDialogue();
    ASSERT_NE(dialogue, nullptr);
    ASSERT_EQ(RowNames(*dialogue), (std::vector<std::string>{"CompletionRow"}));
    GameObject& row = *dialogue->Rows().front();
    // The completion row costs nothing, so its price reads "0" and the complete button stands in
    // place of the pay button.
    EXPECT_FALSE(Shown(Find(row, "PayButton")));
    EXPECT_TRUE(Shown(Find(row, "CompleteButton")));
    EXPECT_EQ(Find(row, "PriceText")->GetComponent<EngineUI::Text>()->GetText(), "0");
}

TEST_F(ZoomUnlockRoom, ARowDearerThanTheBalanceIsGreyedAndDoesNothing) {
    // 20 is below the bookshelf's 25, the lowest price in the list, so even the first row is out
    // of reach.
    Open(20);
    LoadUnlockDialogue* dialogue = OpenDialogue();
    ASSERT_NE(dialogue, nullptr);
    GameObject& bookshelf = *dialogue->Rows().front();
    EngineUI::Button* pay = ButtonIn(bookshelf, "PayButton");
    ASSERT_NE(pay, nullptr);
    EXPECT_FALSE(pay->Interactable());
    EXPECT_EQ(pay->GetComponent<EngineUI::Image>()->spriteKey, dialogue->UnavailableButtonSprite);
    EXPECT_EQ(Find(bookshelf, "PriceText")->GetComponent<EngineUI::Text>()->Color(),
              LoadUnlockDialogue::UnavailableTextColour);
    // Invoking the event runs its listeners directly, without asking whether the button is
    // interactable. The row's own action must therefore refuse as well, and the balance must stay
    // at 20.
    pay->OnClick.Invoke();
    Frames(10);
    EXPECT_EQ(unlocks->OpenUnlockDialogue(), dialogue) << "nothing happened";
    EXPECT_EQ(Game().UIModel->DogTreatCurrency()->GetDogTreatAmount(), 20);
}

TEST_F(ZoomUnlockRoom, PayingTwentyFiveOfThirtyOpensTheBookshelfAndRecordsTheBalance) {
    // 30 - 25 = 5 is the expected balance below, both in the currency and in the recorded event. A
    // single payment fits, a second one does not.
    Open(30);
    LoadUnlockDialogue* dialogue = OpenDialogue();
    ASSERT_NE(dialogue, nullptr);
    EngineUI::Button* pay = ButtonIn(*dialogue->Rows().front(), "PayButton");
    ASSERT_NE(pay, nullptr);
    pay->Press();
    pay->OnClick.Invoke(); // a second press of the same row pays nothing more
    Frames(2);
    EXPECT_EQ(unlocks->OpenUnlockDialogue(), nullptr) << "the dialogue goes while Vuzu tidies";
    // The top button stays hidden while Vuzu speaks, so the view cannot be changed during the
    // clean-up; it must be back once the dialogue has gone.
    EXPECT_FALSE(Shown(zoom->TopZoomButton.Get()));
    ASSERT_TRUE(FinishVuzuCleanUp());
    EXPECT_TRUE(Shown(zoom->TopZoomButton.Get()));
    EXPECT_EQ(Game().UIModel->DogTreatCurrency()->GetDogTreatAmount(), 5);
    EXPECT_EQ(ZoomButtons().size(), 3u) << "the bookshelf's zoom button joins";
    EXPECT_TRUE(Opened("Bookshelf"));
    size_t events = 0;
    // The client is the shared default instance and holds other events too, so they are filtered
    // by name. Exactly one match shows that the second press recorded nothing.
    for (const auto& e : Platform::Analytics::AmplitudeClient::DefaultInstance().Events())
        if (e.name == "UnlockDecorationScene") {
            ++events;
            EXPECT_EQ(*e.properties.Find("UnlockRoomName"),
                      Platform::Analytics::Value(std::string("Cozy Room")));
            EXPECT_EQ(*e.properties.Find("UnlockSceneName"),
                      Platform::Analytics::Value(std::string("Bookshelf")));
            // The event carries the balance after the payment, 5, not the 30 held before it.
            EXPECT_EQ(*e.properties.Find("TotalDogTreat"), Platform::Analytics::Value(5));
        }
    EXPECT_EQ(events, 1u);
    // The dialogue returns by itself once the reveal is over, so this polls up to a limit instead
    // of counting frames.
    ASSERT_TRUE(Drive([&] { return unlocks->OpenUnlockDialogue() != nullptr; }, 600))
        << "the dialogue comes back after the reveal";
    Frames(40);
    // The desk costs 40 and only 5 are left, yet its row is listed: rows depend on what is still
    // closed, not on what can be paid.
    EXPECT_EQ(RowNames(*unlocks->OpenUnlockDialogue()), (std::vector<std::string>{"StageRow_Desk"}));
}

TEST_F(ZoomUnlockRoom, ASubSceneThatCannotOpenChargesNothing) {
    Open(70);
    // Calls the confirmation directly with a name this room does not have. The balance of 70 would
    // cover the 25, so the refusal comes from the name and not from the price.
    unlocks->UnlockSubsceneConfirmed("Attic", 25);
    Frames(5);
    EXPECT_EQ(Game().UIModel->DogTreatCurrency()->GetDogTreatAmount(), 70);
    EXPECT_EQ(ZoomButtons().size(), 2u);
    EXPECT_EQ(AmplitudeEvents("UnlockDecorationScene"), 0u);
    // A refused unlock must also leave the bottom buttons usable, as no clean-up follows that
    // would bring them back.
    EXPECT_TRUE(Shown(screen->ButtonPanel.Get()));
}

TEST_F(ZoomUnlockRoom, TheCozyRoomWithTheProgressionDisplayEndsAtItsPopupWithoutACard) {
    // The same four open sub-scenes as in the other finishing tests; only the progression display
    // differs. It changes the goal picture and the row's texts and ends the finish after its
    // popup.
    Open(70, [&] {
        Room()->unlockedSubSceneNames = {"Windowsill", "Wall", "Bookshelf", "Desk"};
        ShowProgression();
    });
    LoadUnlockDialogue* dialogue = OpenDialogue();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->goalImage->spriteKey, dialogue->alternativeGoalSprite);
    GameObject& row = *dialogue->Rows().front();
    EXPECT_EQ(Find(row, "StageTitleText")->GetComponent<EngineUI::Text>()->GetText(), "Finish tidying!");
    EXPECT_EQ(Find(row, "StageDescriptionText")->GetComponent<EngineUI::Text>()->GetText(),
              "You've done a great job tidying up. You should be so proud!");
    ButtonIn(row, "CompleteButton")->Press();
    Frames(40);
    auto* popup = unlocks->OverlayCanvas->GetComponentInChildren<LoadRoomFinishPopUp>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(screen->ButtonPanel.Get())) << "the bottom buttons come back at once";
    popup->CloseButton->Press();
    Frames(60);
    // After the popup closes, neither a character's dialogue nor the choice of a new plant may
    // follow. The room still counts as finished.
    EXPECT_EQ(unlocks->OverlayCanvas->GetComponentInChildren<LoadRoomFinishPopUp>(), nullptr);
    EXPECT_EQ(unlocks->OverlayCanvas->GetComponentInChildren<NPCDialogueManager>(), nullptr);
    EXPECT_EQ(unlocks->OverlayCanvas->GetComponentInChildren<LoadNewPlantSelectionDialogue>(), nullptr);
    EXPECT_TRUE(Opened("Finished"));
    // The game holds the repository through an interface; the cast reaches the concrete class,
    // which can tell whether a card is unlocked.
    auto* cards = dynamic_cast<PlantCardRepository*>(Game().plantCardRepository.get());
    ASSERT_NE(cards, nullptr);
    EXPECT_FALSE(cards->HasPlantCardBeenUnlocked(2)) << "no card";
}

TEST_F(ZoomUnlockRoom, QuittingDuringTheFinishKeepsTheCardAndItsCharacter) {
    // Without the progression display the whole finish runs: popup, character dialogue, card and
    // new plant. The test stops it in the middle.
    Open(70, [&] { Room()->unlockedSubSceneNames = {"Windowsill", "Wall", "Bookshelf", "Desk"}; });
    LoadUnlockDialogue* dialogue = OpenDialogue();
    ASSERT_NE(dialogue, nullptr);
    ButtonIn(*dialogue->Rows().front(), "CompleteButton")->Press();
    Frames(40);
    auto* popup = unlocks->OverlayCanvas->GetComponentInChildren<LoadRoomFinishPopUp>();
    ASSERT_NE(popup, nullptr);
    popup->CloseButton->Press();
    ASSERT_TRUE(Drive(
        [&] { return unlocks->OverlayCanvas->GetComponentInChildren<NPCDialogueManager>() != nullptr; }, 300))
        << "Quilliam speaks (the second step)";
    Quit();

    // Begin and not Open: Open would write the game state and the room again and so wipe out what
    // the first run saved.
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    auto* cards = dynamic_cast<PlantCardRepository*>(Game().plantCardRepository.get());
    ASSERT_NE(cards, nullptr);
    // Card 2 and character 1 are both there although their popups were never reached or finished,
    // so the rewards have to be saved before the sequence plays and not at its end.
    EXPECT_TRUE(cards->HasPlantCardBeenUnlocked(2));
    const auto& characters = Game().UIModel->NPCCollectionAndStories();
    ASSERT_TRUE(characters);
    EXPECT_TRUE(characters->IsUnlocked(1));
    EXPECT_TRUE(Opened("Finished")) << "the finish is not offered again";
}

TEST_F(ZoomUnlockRoom, ARoomWithoutACardSkipsTheCardsPopups) {
    Open(70, [&] {
        Room()->unlockedSubSceneNames = {"Windowsill", "Wall", "Bookshelf", "Desk"};
        // Changes a copy of the layout and gives that to the room, so the original layout object
        // keeps its card. This has to happen before the scene opens.
        auto layout = std::make_shared<SceneSO>(*Room()->GetScenedata());
        layout->UnlockPlantCardID = DecorationUnlockController::NoPlantCard;
        Room()->SetRoomSceneData(layout);
    });
    LoadUnlockDialogue* dialogue = OpenDialogue();
    ASSERT_NE(dialogue, nullptr);
    ButtonIn(*dialogue->Rows().front(), "CompleteButton")->Press();
    Frames(40);
    auto* popup = unlocks->OverlayCanvas->GetComponentInChildren<LoadRoomFinishPopUp>();
    ASSERT_NE(popup, nullptr);
    popup->CloseButton->Press();
    GameObject* canvas = unlocks->OverlayCanvas.Get();
    bool sawFullImage = false;
    // Quilliam's two dialogues are tapped through; the new-plant dialogue is closed without a card.
    ASSERT_TRUE(Drive(
        [&] {
            // Remembered across passes, because the image could appear and be gone again before
            // the loop ends. Looking only at the end would miss it.
            sawFullImage = sawFullImage || canvas->GetComponentInChildren<LoadUnlockPlantCardFullImage>();
            if (auto* words = canvas->GetComponentInChildren<NPCDialogueManager>())
                words->NextButton->Press();
            if (auto* plant = canvas->GetComponentInChildren<LoadNewPlantSelectionDialogue>()) {
                EXPECT_EQ(plant->SelectedCard(), nullptr);
                plant->CloseButtonPressed();
            }
            Frames(10);
            // An empty canvas alone could be a gap between two steps. The sequence counts as over
            // only when the bottom buttons are back as well.
            return Shown(screen->ButtonPanel.Get()) &&
                   !canvas->GetComponentInChildren<NPCDialogueManager>() &&
                   canvas->GetTransform().ChildCount() == 0;
        },
        2000));
    EXPECT_FALSE(sawFullImage) << "no card, so no card image and no confirmation";
    EXPECT_EQ(canvas->GetComponentInChildren<LoadUnlockConfirmationPopUp>(), nullptr);
    auto* cards = dynamic_cast<PlantCardRepository*>(Game().plantCardRepository.get());
    ASSERT_NE(cards, nullptr);
    // Card 2 is the one the room gives in the quitting test; with the layout's card removed it
    // must stay locked.
    EXPECT_FALSE(cards->HasPlantCardBeenUnlocked(2));
}

} // namespace
