#include "game/Plants/PlaceholderNPCDialogue.h"

#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

namespace {

namespace EngineUI = Platform::Engine::UI;
using Orvane::Tessary::UI::SceneCanvases;
using Platform::Engine::GameObject;

GameObject& Part(GameObject& parent, const std::string& name) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<EngineUI::RectTransform>().SetSizeDelta({100, 100});
    return o;
}

// A dialogue with its panel (a button), character, header, line and Next button.
class DialogueScene : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene("Dialogue", [this](Platform::Engine::Scene&, const SceneCanvases& canvases) {
            GameObject& root = Part(canvases.sceneRoot->GetGameObject(), "NPCDialogue");
            GameObject& panel = Part(root, "Panel");
            panel.AddComponent<EngineUI::Image>();
            panel.AddComponent<EngineUI::Button>();
            GameObject& next = Part(panel, "Next");
            next.AddComponent<EngineUI::Image>();
            auto& d = root.AddComponent<PlaceholderNPCDialogue>();
            d.Panel = &panel;
            d.CharacterPicture = &Part(panel, "Character");
            d.Header = &Part(panel, "Header");
            d.LineText = &Part(panel, "Line").AddComponent<EngineUI::Text>();
            d.NextButton = &next.AddComponent<EngineUI::Button>();
            d.SetDialogueData({{"first", "second"}});
            dialogue = &d;
        });
        Load("Dialogue");
    }
    std::string Line() { return dialogue->LineText->GetText(); }

    Platform::Engine::Ref<PlaceholderNPCDialogue> dialogue;
};

// The first words come without the character; a tap pulses the panel, then the end runs once.
TEST_F(DialogueScene, StartDialogueEndsAfterOneTapAndThePulse) {
    int ends = 0;
    dialogue->DisplayStartDialogue("knock", [&] { ++ends; });
    EXPECT_EQ(Line(), "knock");
    EXPECT_FALSE(dialogue->CharacterPicture->ActiveSelf());
    EXPECT_FALSE(dialogue->Header->ActiveSelf());
    dialogue->NextButton->Press();
    dialogue->Panel->GetComponent<EngineUI::Button>()->Press(); // the same tap's second route
    EXPECT_EQ(ends, 0) << "the panel pulses first";
    Advance(0.3);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(dialogue->Panel->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    dialogue->ShowNPCAndHeader();
    EXPECT_TRUE(dialogue->CharacterPicture->ActiveSelf());
    EXPECT_TRUE(dialogue->Header->ActiveSelf());
}

// One line per tap, of Next or of the panel; past the last the end runs and the dialogue goes.
TEST_F(DialogueScene, StepsAdvanceOneLinePerTapAndTheEndDestroysTheDialogue) {
    int ends = 0;
    dialogue->DisplayDialogueStep(0, 2, [&] { ++ends; }, false, true, {});
    EXPECT_EQ(Line(), "first");
    dialogue->Panel->GetComponent<EngineUI::Button>()->Press();
    EXPECT_EQ(Line(), "second");
    EXPECT_EQ(ends, 0);
    dialogue->NextButton->Press();
    EXPECT_EQ(ends, 1);
    Frame();
    EXPECT_FALSE(dialogue);
}

} // namespace
