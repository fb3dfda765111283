#include "game/UI/Popups.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/UI/BackButton/BackButtonBehaviours.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/ClassicTestSupport.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Core/Console.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Play/PlayRunner.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvane::Tessary;
using namespace Orvane::Tessary::UI;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Template;
namespace EngineUI = Platform::Engine::UI;
namespace Gestures = Platform::Engine::UI::Gestures;

using UI::Testing::FindNamed;

// A room scene with the back-key manager and a quit behaviour at the bottom of its stack, and a
// button that opens the shipped popup over the scene's root canvas.
class PopupScene : public Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene("Room", [this](Platform::Engine::Scene& scene, const SceneCanvases& canvases) {
            scene.CreateGameObject("BackButtonManager").AddComponent<BackButtonManager>();
            scene.CreateGameObject("Room").AddComponent<QuitOnBackButton>();
            GameObject& opener = canvases.sceneRoot->GetGameObject().CreateChild("Opener");
            opener.AddComponent<EngineUI::RectTransform>().SetSizeDelta({200, 100});
            opener.AddComponent<EngineUI::Image>();
            opener.AddComponent<EngineUI::Button>();
            auto& popup = ConfigurePopup(opener);
            opener.AddComponent<ShowPopupOnButton>();
            show = &popup;
            this->opener = &opener;
        });
        Load("Room");
        Frame();
    }
    virtual ShowSimplePopup& ConfigurePopup(GameObject& opener) {
        auto& popup = opener.AddComponent<ShowSimplePopup>();
        popup.popupTemplate = ClassicTemplates::Shipped().Popup;
        popup.blackPanelTemplate = ClassicTemplates::Shipped().BlackPanel;
        return popup;
    }
    GameObject* Popup() {
        auto* canvas = CanvasManager()->TryGetCanvas(CanvasType::SceneRoot)->Canvas;
        return FindNamed(canvas->GetGameObject(), "Popup");
    }
    float PanelAlpha() {
        auto* panel = show->BlackPanel();
        return panel ? panel->GetComponent<EngineUI::Image>()->Alpha() : -1;
    }
    void Tap(GameObject& o) {
        auto rect = Platform::Play::Elements::VisibleRect(o);
        ASSERT_TRUE(rect) << o.Name();
        Gestures::Tap(*app_, rect->Center());
    }

    ShowSimplePopup* show = nullptr;
    Ref<GameObject> opener;
};

// The panel under the popup fades linearly to 0.49 in 0.5 s; cancelling raises Cancelled, shrinks
// the popup away in 0.3 s and fades the panel out in 0.5 s.
TEST_F(PopupScene, OpensOverAFadingPanelAndCancelsAway) {
    int opened = 0;
    auto sub = show->Opened.Add([&](GameObject& copy) {
        ++opened;
        EXPECT_EQ(copy.Name(), "Popup");
    });
    show->Open();
    EXPECT_EQ(opened, 1);
    Ref<GameObject> popup = Popup();
    ASSERT_TRUE(popup);
    Ref<GameObject> panel = show->BlackPanel();
    EXPECT_EQ(panel->GetTransform().GetSiblingIndex() + 1, popup->GetTransform().GetSiblingIndex())
        << "the popup is drawn above its panel";
    EXPECT_FLOAT_EQ(PanelAlpha(), 0);
    Advance(0.25);
    EXPECT_NEAR(PanelAlpha(), 0.245f, 0.02f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(PanelAlpha(), 0.49f);

    int cancelled = 0;
    auto onCancel = show->CancellablePopup()->Cancelled().Add([&] { ++cancelled; });
    show->CancellablePopup()->Cancel();
    EXPECT_EQ(cancelled, 1);
    Advance(0.35);
    EXPECT_FALSE(popup);
    ASSERT_TRUE(panel);
    Advance(0.2);
    EXPECT_FALSE(panel);
}

TEST_F(PopupScene, APopupWithoutCloseablePopupIsLoggedAndThePanelFadesOut) {
    show->popupTemplate =
        Template("Plain", [](GameObject& root) { root.AddComponent<EngineUI::RectTransform>(); });
    show->Open();
    EXPECT_TRUE(Platform::Core::Console::Contains(ShowSimplePopup::NotCancellableError));
    Ref<GameObject> panel = show->BlackPanel();
    ASSERT_TRUE(panel);
    Advance(0.55);
    EXPECT_FALSE(panel);
}

// The back key presses the popup's close button, then reaches the room's quit; a tap on the close
// button takes it off the stack, so the next back quits.
struct BackRow {
    const char* name;
    bool tapClose;
};

void PrintTo(const BackRow& row, std::ostream* os) {
    *os << row.name;
}

class PopupBackKey : public PopupScene, public ::testing::WithParamInterface<BackRow> {};

TEST_P(PopupBackKey, ThePopupClosesFirstThenTheGameQuits) {
    Tap(*opener);
    Advance(0.6);
    Ref<GameObject> popup = Popup();
    ASSERT_TRUE(popup) << "the opener's button shows the popup";
    if (GetParam().tapClose)
        Tap(*FindNamed(*popup, "CloseButton"));
    else
        Gestures::PressBack(*app_);
    EXPECT_FALSE(app_->IsQuitRequested());
    Advance(0.6);
    EXPECT_FALSE(popup);
    EXPECT_FALSE(show->BlackPanel());
    Gestures::PressBack(*app_);
    EXPECT_TRUE(app_->IsQuitRequested());
}

const BackRow backRows[] = {{"BackKey", false}, {"TapOnClose", true}};

INSTANTIATE_TEST_SUITE_P(Rows, PopupBackKey, ::testing::ValuesIn(backRows),
                         [](const ::testing::TestParamInfo<BackRow>& info) {
                             return std::string(info.param.name);
                         });

class ErrorPopupScene : public PopupScene {
protected:
    ShowSimplePopup& ConfigurePopup(GameObject& opener) override {
        auto& popup = opener.AddComponent<ShowErrorPopup>();
        popup.popupTemplate = ClassicTemplates::Shipped().Popup;
        popup.blackPanelTemplate = ClassicTemplates::Shipped().BlackPanel;
        popup.header = "Oops";
        popup.body = "The <b>watering can</b> is empty.";
        return popup;
    }
};

TEST_F(ErrorPopupScene, PutsItsHeaderAndBodyIntoThePopup) {
    show->Open();
    GameObject* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(FindNamed(*popup, "Header")->GetComponent<EngineUI::Text>()->GetText(), "Oops");
    EXPECT_EQ(FindNamed(*popup, "Body")->GetComponent<EngineUI::Text>()->GetText(),
              "The <b>watering can</b> is empty.");
}

// Disabled and enabled again, it still sets the image once per opening (one listener, not two).
TEST_F(PopupScene, SetPopupImageSetsTheImageOncePerOpening) {
    auto& setter = opener->AddComponent<SetPopupImage>();
    setter.sprite = Platform::Render::Sprite::FromKey("Popups/Sun");
    Frame();
    setter.SetEnabled(false);
    setter.SetEnabled(true);
    EXPECT_EQ(show->Opened.Count(), 1u);
    show->Open();
    GameObject* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(FindNamed(*popup, "PopupImage")->GetComponent<EngineUI::Image>()->spriteKey, "Popups/Sun");
    setter.SetEnabled(false);
    EXPECT_EQ(show->Opened.Count(), 0u);
}

} // namespace
