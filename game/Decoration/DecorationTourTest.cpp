// The first room's tour in the started game on room 40001: Quilliam and Vuzu in turns, the zoom into
// the windowsill with the hand at the decorate button, the first placement, the depth popup, free
// decoration and the closing words, then the Vor Adivis unlocked.
#include "game/Buildings/BuildingCollection.h"
#include "game/Decoration/CameraZoomManager.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationTestSupport.h"
#include "game/Decoration/DecorationTutorialManager.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Decoration/LoadDecorationMenuItems.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Rooms/RoomSceneUIManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/StateDrivenCamera.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Platform::Engine::GameObject;
namespace EngineUI = Platform::Engine::UI;

class DecorationTour : public DecorationTestSupport::DecoratedRoomFolder {
protected:
    void Open(bool tour) {
        WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
        WriteRoom();
        Begin();
        ASSERT_TRUE(Drive([&] { return Settled(); }));
        Game().GameStateData->OtherTutorialElementState.DisplayDecorationRoomTutorial = tour;
        BuildingCollection::DisplayRoomStartDialogue = tour; // the room was just opened
        LoadRoom();
    }
    void LoadRoom() {
        app_->Scenes().LoadScene(DecorationUIManager::SceneName);
        ASSERT_TRUE(Drive([&] {
            auto* manager = DecorationDisplayManager::instance.Get();
            return manager && manager->IsRevealed() && DecorationUIManager::instance &&
                   LoadDecorationMenuItems::instance;
        }));
        Frames(2);
        manager = DecorationDisplayManager::instance.Get();
        tour = manager->GetGameObject().GetComponent<DecorationTutorialManager>();
        zoom = manager->GetGameObject().GetComponent<CameraZoomManager>();
        screen = DecorationUIManager::instance.Get();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    GameManager& Game() { return *Service<GameManager>(); }
    bool BackOn() const {
        return Orvane::Tessary::BackButtonManager::Instance() &&
               Orvane::Tessary::BackButtonManager::Instance()->IsActive();
    }
    static bool Shown(GameObject* o) { return o && o->ActiveInHierarchy() && !o->IsDestroyPending(); }
    // The panel speaking now.
    NPCDialogueManager* Speaking() const {
        for (GameObject* panel :
             {tour->QuilliamPanel(), tour->VuzuPanel(), tour->FinalQuilliamPanel(), tour->FinalVuzuPanel()})
            if (Shown(panel))
                return panel->GetComponentInChildren<NPCDialogueManager>();
        return nullptr;
    }
    // Presses Next on whoever speaks until `until` holds.
    bool TalkUntil(const std::function<bool()>& until) {
        return Drive(
            [&] {
                if (until())
                    return true;
                if (NPCDialogueManager* speaker = Speaking())
                    if (auto* next = speaker->NextButton.Get())
                        next->Press();
                Frames(12);
                return false;
            },
            3000);
    }
    size_t PanelsShown() const {
        size_t n = 0;
        for (GameObject* panel :
             {tour->QuilliamPanel(), tour->VuzuPanel(), tour->FinalQuilliamPanel(), tour->FinalVuzuPanel()})
            n += panel != nullptr && !panel->IsDestroyPending();
        return n;
    }

    DecorationDisplayManager* manager = nullptr;
    DecorationTutorialManager* tour = nullptr;
    CameraZoomManager* zoom = nullptr;
    DecorationUIManager* screen = nullptr;
};

TEST_F(DecorationTour, WithoutTheFlagTheRoomOpensPlain) {
    Open(false);
    ASSERT_NE(tour, nullptr);
    Frames(60);
    EXPECT_FALSE(tour->IsRunning());
    EXPECT_EQ(tour->QuilliamPanel(), nullptr);
    EXPECT_TRUE(Shown(screen->ButtonPanel.Get()));
    EXPECT_TRUE(Shown(screen->TopZoomButton.Get()));
    EXPECT_TRUE(BackOn());
}

TEST_F(DecorationTour, TheTourRunsFromTheFirstWordsToTheUnlockedVorAdivis) {
    Open(true);
    ASSERT_NE(tour, nullptr);
    EXPECT_TRUE(tour->IsRunning());
    EXPECT_FALSE(BackOn()) << "off from the start";
    EXPECT_FALSE(Shown(screen->ButtonPanel.Get()));
    EXPECT_FALSE(Shown(screen->TopZoomButton.Get()));
    ASSERT_TRUE(Drive([&] { return Speaking() != nullptr; }, 120)) << "Quilliam speaks after 0.5 s";
    EXPECT_EQ(Speaking()->GetGameObject().Name(),
              tour->QuilliamPanel()->GetComponentInChildren<NPCDialogueManager>()->GetGameObject().Name());
    EXPECT_FALSE(Shown(tour->VuzuPanel()));
    EXPECT_FALSE(BackOn()) << "still off while the first range shows";
    EXPECT_FALSE(BuildingCollection::DisplayRoomStartDialogue) << "the tour speaks instead of the room";
    EXPECT_EQ(tour->OverlayCanvas->GetComponentsInChildren<NPCDialogueManager>(true).size(), 2u)
        << "only the tour's two panels";
    Speaking()->NextButton->Press();
    Frames(15);
    EXPECT_TRUE(Shown(tour->VuzuPanel())) << "Vuzu's turn";
    EXPECT_FALSE(Shown(tour->QuilliamPanel()));

    ASSERT_TRUE(TalkUntil([&] { return tour->TutorialHandObject.Get() != nullptr; }));
    EXPECT_EQ(PanelsShown(), 0u);
    EXPECT_EQ(zoom->GroupCamera()->GetComponent<Platform::Media::Animator>()->CurrentState(), "Windowsill");
    EXPECT_TRUE(Shown(screen->ButtonPanel.Get()));
    EXPECT_TRUE(BackOn()) << "the back button works while the player follows the hand";
    auto& hand = tour->TutorialHandObject->GetTransform();
    EXPECT_FLOAT_EQ(hand.LocalScale().x, DecorationTutorialManager::HandScale);
    EXPECT_NEAR(hand.LocalEulerAngles().z, 90, 0.01);
    EXPECT_FLOAT_EQ(hand.LocalPosition().x, DecorationTutorialManager::HandX);

    screen->DecorationButtonPressed();
    Frames(2);
    EXPECT_EQ(tour->TutorialHandObject.Get(), nullptr) << "the decorate button takes the hand away";
    auto* menu = LoadDecorationMenuItems::instance.Get();
    menu->ReadyForPostDecorationTutorial();
    Frames(2);
    EXPECT_EQ(PanelsShown(), 2u);
    GameObject* quilliam = tour->QuilliamPanel();
    menu->ReadyForPostDecorationTutorial(); // a second confirmed item
    Frames(2);
    EXPECT_EQ(tour->QuilliamPanel(), quilliam) << "guided step 4 is not repeated";

    ASSERT_TRUE(TalkUntil([&] { return tour->DepthPopup() != nullptr; }));
    EXPECT_EQ(PanelsShown(), 0u);
    tour->DepthPopup()->GetComponentInChildren<EngineUI::Button>()->Press();
    Frames(30);
    EXPECT_EQ(tour->DepthPopup(), nullptr);
    EXPECT_TRUE(screen->IsDecorationMode()) << "free decoration";
    EXPECT_TRUE(Shown(screen->CloseButton.Get()));

    screen->CloseButtonPressed();
    Frames(2);
    EXPECT_EQ(PanelsShown(), 4u) << "the closing words' four panels";
    EXPECT_EQ(zoom->GroupCamera()->GetComponent<Platform::Media::Animator>()->CurrentState(),
              "OverallCamera");
    ASSERT_TRUE(TalkUntil([&] { return tour->Finished(); }));
    EXPECT_EQ(PanelsShown(), 0u);
    EXPECT_TRUE(BackOn());
    EXPECT_TRUE(Shown(screen->ButtonPanel.Get()));
    EXPECT_TRUE(Shown(screen->TopZoomButton.Get()));
    EXPECT_EQ(AmplitudeEvents("OnDemandTutorialTriggered"), 1u);
    UseFolder();
    const auto stored = Stored("GameStateNew.dat");
    EXPECT_EQ(stored["DogTreatUnlocked"], true);
    EXPECT_EQ(stored["OtherTutorialElementState"]["DisplayDecorationRoomTutorial"], false);

    // The next visit is plain, and the home screen shows the counter.
    LoadRoom();
    Frames(60);
    EXPECT_FALSE(tour->IsRunning());
    EXPECT_EQ(tour->QuilliamPanel(), nullptr);
    app_->Scenes().LoadScene("RoomScene");
    ASSERT_TRUE(
        Drive([&] { return RoomSceneUIManager::instance && RoomSceneUIManager::instance->DogTreatText; }));
    Frames(5);
    EXPECT_TRUE(RoomSceneUIManager::instance->DogTreatText->GetGameObject().Parent()->ActiveInHierarchy());
}

} // namespace
