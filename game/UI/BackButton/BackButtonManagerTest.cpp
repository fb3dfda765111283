#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/BackButton/BackButtonBehaviours.h"
#include "game/UI/BackButton/BackButtonSwitches.h"
#include "platform/Core/Console.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/UITestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Orvane::Tessary;
using Platform::Engine::GameObject;
using Platform::Engine::UI::Button;
namespace Gestures = Platform::Engine::UI::Gestures;

// A room with the back-button manager and a quit behaviour at the bottom of the stack, and a popup
// (a tiny stand-in for the popup family) whose close button is on the stack while the popup shows.
class BackKey : public Platform::Engine::UI::Testing::UiTest {
public:
    Platform::Engine::Application& App() { return *app_; }

protected:
    void SetUp() override {
        UiTest::SetUp();
        Platform::Core::Console::SetQuiet(true);
        Platform::Core::Console::StartRecording();
        manager = &app_->CreateGameObject("BackButtonManager").AddComponent<BackButtonManager>();
        room = &app_->CreateGameObject("Room");
        room->AddComponent<QuitOnBackButton>();
        Frame();
    }
    void TearDown() override {
        Platform::Core::Console::StopRecording();
        Platform::Core::Console::SetQuiet(false);
        UiTest::TearDown();
    }
    // Opens the popup: its close button hides it.
    void OpenPopup() {
        popup = &Element("Popup", {0, 0, 400, 400});
        GameObject& close = ImageElement("Close", {10, 10, 80, 40}, popup);
        auto& button = close.AddComponent<Button>();
        close.AddComponent<AssignButtonToBackButton>();
        closeClicks = button.OnClick.Add([this] { popup->SetActive(false); });
        Frame();
    }
    int BackLines(const char* message) {
        int n = 0;
        for (const auto& line : Platform::Core::Console::Recorded())
            n += line.text == std::string("Back Button: ") + message ? 1 : 0;
        return n;
    }

    BackButtonManager* manager = nullptr;
    GameObject* room = nullptr;
    GameObject* popup = nullptr;
    Platform::Subscription closeClicks;
};

TEST_F(BackKey, ClosesThePopupThenQuits) {
    OpenPopup();
    EXPECT_EQ(manager->StackSize(), 2u);
    Gestures::PressBack(*app_);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(app_->IsQuitRequested());
    EXPECT_EQ(manager->StackSize(), 1u) << "the popup's own disabling found nothing left to remove";
    Gestures::PressBack(*app_);
    EXPECT_TRUE(app_->IsQuitRequested());
}

TEST_F(BackKey, ATapOnTheCloseButtonTakesItOffTheStack) {
    OpenPopup();
    Gestures::Tap(*app_, {50, 30});
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_EQ(manager->StackSize(), 1u);
    Gestures::PressBack(*app_);
    EXPECT_TRUE(app_->IsQuitRequested());
}

TEST_F(BackKey, APopupShownAgainIsOnTheStackAgain) {
    OpenPopup();
    Gestures::PressBack(*app_);
    popup->SetActive(true);
    Gestures::PressBack(*app_);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(app_->IsQuitRequested());
}

// A popup whose close button takes no taps yet (still fading in, or behind a group that holds taps
// back): the back key closes it all the same, and the next one quits.
struct HeldBackRow {
    const char* name;
    bool byGroup;
};

class BackKeyWithTapsHeldBack : public BackKey, public ::testing::WithParamInterface<HeldBackRow> {};

TEST_P(BackKeyWithTapsHeldBack, ClosesThePopupThenQuits) {
    OpenPopup();
    if (GetParam().byGroup)
        popup->AddComponent<Platform::Engine::UI::CanvasGroup>().interactable = false;
    else
        popup->GetComponentInChildren<Button>()->SetInteractable(false);
    ASSERT_FALSE(popup->GetComponentInChildren<Button>()->IsInteractable());
    Gestures::PressBack(*app_);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(app_->IsQuitRequested());
    EXPECT_EQ(manager->StackSize(), 1u);
    Gestures::PressBack(*app_);
    EXPECT_TRUE(app_->IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Holds, BackKeyWithTapsHeldBack,
                         ::testing::Values(HeldBackRow{"ButtonNotInteractable", false},
                                           HeldBackRow{"GroupNotInteractable", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackKey, SwitchedOffItDoesNothing) {
    struct Case {
        const char* name;
        void (*switchOff)(BackKey&);
    };
    const Case cases[] = {
        {"DisableBackButtonOnClick",
         [](BackKey& t) {
             GameObject& o = t.ImageElement("Help", {200, 10, 80, 40});
             o.AddComponent<Button>();
             o.AddComponent<DisableBackButtonOnClick>();
             t.Frame();
             Gestures::Tap(t.App(), {240, 30});
         }},
        {"SetBackButtonStateOnStart",
         [](BackKey& t) {
             t.App().CreateGameObject("Cutscene").AddComponent<SetBackButtonStateOnStart>().isActive = false;
             t.Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->SetIsActive(true);
        c.switchOff(*this);
        EXPECT_FALSE(manager->IsActive());
        int before = BackLines(BackButtonManager::DisabledMessage);
        Gestures::PressBack(*app_);
        EXPECT_FALSE(app_->IsQuitRequested());
        EXPECT_EQ(manager->StackSize(), 1u);
        EXPECT_EQ(BackLines(BackButtonManager::DisabledMessage), before + 1);
    }
}

TEST_F(BackKey, AnEmptyStackIsLoggedAndNothingHappens) {
    room->SetActive(false);
    EXPECT_EQ(manager->StackSize(), 0u);
    Gestures::PressBack(*app_);
    EXPECT_FALSE(app_->IsQuitRequested());
    EXPECT_EQ(BackLines(BackButtonManager::EmptyMessage), 1);
}

TEST_F(BackKey, ASecondManagerDestroysItsOwnObject) {
    GameObject& second = app_->CreateGameObject("SecondManager");
    second.AddComponent<BackButtonManager>();
    Platform::Engine::Ref<GameObject> secondRef(second);
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(BackButtonManager::Instance(), manager);
    Gestures::PressBack(*app_); // one manager answers: the quit, once
    EXPECT_TRUE(app_->IsQuitRequested());
    EXPECT_EQ(manager->StackSize(), 0u);
}

TEST_F(BackKey, ASceneUnloadSwitchesItOnAndEmptiesTheStack) {
    // A manager that outlives scene loads, over a scene that is replaced.
    manager->GetGameObject().Destroy();
    room->Destroy();
    Frame();
    auto& persistent = app_->Scenes().PersistentScene().CreateGameObject("BackButtonManager");
    manager = &persistent.AddComponent<BackButtonManager>();
    app_->Scenes().Register("Room", [](Platform::Engine::Scene& s) {
        s.CreateGameObject("Room").AddComponent<QuitOnBackButton>();
    });
    app_->Scenes().Register("Garden", [](Platform::Engine::Scene&) {});
    app_->Scenes().LoadScene("Room");
    Frame();
    Frame();
    ASSERT_EQ(manager->StackSize(), 1u);
    manager->SetIsActive(false);

    app_->Scenes().LoadScene("Garden");
    Frame();
    EXPECT_TRUE(manager->IsActive());
    EXPECT_EQ(manager->StackSize(), 0u);
}

TEST_F(BackKey, EachSceneCanCarryItsOwnManager) {
    app_->Scenes().Register("Garden", [](Platform::Engine::Scene& s) {
        s.CreateGameObject("GardenBackButtonManager").AddComponent<BackButtonManager>();
        s.CreateGameObject("Garden").AddComponent<QuitOnBackButton>();
    });
    app_->Scenes().LoadScene("Garden");
    Frame();
    ASSERT_NE(BackButtonManager::Instance(), nullptr);
    EXPECT_EQ(BackButtonManager::Instance()->GetGameObject().Name(), "GardenBackButtonManager");
    EXPECT_EQ(BackButtonManager::Instance()->StackSize(), 1u);
    Gestures::PressBack(*app_);
    EXPECT_TRUE(app_->IsQuitRequested());
}

} // namespace
