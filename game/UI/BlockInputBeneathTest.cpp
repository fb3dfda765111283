#include "game/UI/BlockInputBeneath.h"

#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"

#include <gtest/gtest.h>

namespace {

using namespace Orvane::Tessary::UI;
namespace Engine = Platform::Engine;

// A screen with a button, and two popups over it that block what lies beneath them.
class BlockInputBeneathTest : public Testing::UiSceneTest {
protected:
    void SetUp() override {
        Testing::UiSceneTest::SetUp();
        RegisterScene("Screen", [this](Engine::Scene&, const SceneCanvases& canvases) {
            Engine::GameObject& root = canvases.sceneRoot->GetGameObject();
            Engine::GameObject& screen = root.CreateChild("Screen");
            screen.AddComponent<Engine::UI::RectTransform>().Stretch();
            Engine::GameObject& b = screen.CreateChild("Button");
            b.AddComponent<Engine::UI::RectTransform>();
            button_ = &b.AddComponent<Engine::UI::Button>();
            for (auto* popup : {&first_, &second_}) {
                Engine::GameObject& o = root.CreateChild("Popup");
                o.AddComponent<Engine::UI::RectTransform>().Stretch();
                Engine::GameObject& inside = o.CreateChild("PopupButton");
                inside.AddComponent<Engine::UI::RectTransform>();
                inside.AddComponent<Engine::UI::Button>();
                *popup = &o.AddComponent<BlockInputBeneath>();
                o.SetActive(false);
            }
        });
        Load("Screen");
    }
    Engine::GameObject& Object(Engine::Ref<BlockInputBeneath>& popup) { return popup->GetGameObject(); }
    bool PopupButtonLive(Engine::Ref<BlockInputBeneath>& popup) {
        return Object(popup)
            .GetTransform()
            .GetChild(0)
            .GetGameObject()
            .GetComponent<Engine::UI::Button>()
            ->IsInteractable();
    }

    Engine::Ref<Engine::UI::Button> button_;
    Engine::Ref<BlockInputBeneath> first_, second_;
};

TEST_F(BlockInputBeneathTest, WhatLiesBeneathAPopupTakesNoInputUntilItGoes) {
    ASSERT_TRUE(button_->IsInteractable());
    Object(first_).SetActive(true);
    EXPECT_FALSE(button_->IsInteractable());
    EXPECT_TRUE(PopupButtonLive(first_)) << "the popup's own controls stay live";
    Object(first_).SetActive(false);
    EXPECT_TRUE(button_->IsInteractable());
    Object(first_).SetActive(true);
    Object(first_).Destroy();
    Frame();
    EXPECT_TRUE(button_->IsInteractable()) << "a destroyed popup lets the screen go";
}

// Popups that close in another order than they opened: the screen is live only when neither is up,
// and the later popup holds the earlier one's controls while it is up.
TEST_F(BlockInputBeneathTest, TwoPopupsMayCloseInAnyOrder) {
    Object(first_).SetActive(true);
    Object(second_).SetActive(true);
    EXPECT_FALSE(PopupButtonLive(first_));
    EXPECT_TRUE(PopupButtonLive(second_));
    Object(first_).SetActive(false);
    EXPECT_FALSE(button_->IsInteractable()) << "the second popup is still up";
    Object(second_).SetActive(false);
    EXPECT_TRUE(button_->IsInteractable());
    EXPECT_TRUE(first_->Blocked().empty());
    EXPECT_TRUE(second_->Blocked().empty());
}

} // namespace
