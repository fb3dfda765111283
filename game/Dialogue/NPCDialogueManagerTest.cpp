#include "game/Dialogue/NPCDialogueManager.h"

#include "game/Dialogue/NPCDialogueTemplates.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

namespace {

namespace EngineUI = Platform::Engine::UI;
using Orvane::Tessary::UI::SceneCanvases;
using Platform::Engine::GameObject;

// Three steps; step 1 leads to two choices.
NPCDialogueSO StepBoxDialogue() {
    NPCDialogueSO d;
    d.DialogueTexts = {"Hello there.", "How are you today?", "See you soon."};
    d.Branch = {{1, {{"Great!", "Lovely to hear."}, {"Tired.", "Rest a little, then."}}}};
    return d;
}

// The shipped card-screen box, made through the object factory under the scene's root, with the
// animation helper (for the typing) and a back button manager.
class StepBoxScene : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene("StepBox", [this](Platform::Engine::Scene& scene, const SceneCanvases& canvases) {
            root = &canvases.sceneRoot->GetGameObject();
            scene.CreateGameObject("AnimationHelper").AddComponent<AnimationHelper>();
            back = &scene.CreateGameObject("BackButton").AddComponent<Orvane::Tessary::BackButtonManager>();
        });
        Load("StepBox");
        auto factory =
            app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
        GameObject& copy = factory->Instantiate(NPCDialogueTemplate(), root->GetTransform());
        box = copy.GetComponent<NPCDialogueManager>();
        box->SetDialogueData(StepBoxDialogue());
        alive = &copy;
        Frame();
    }

    std::string Shown() const { return box->DialogueText->GetText(); }
    bool TypedWhole() const { return box->DialogueText->MaxVisibleCharacters() < 0; }
    void TapNext() { box->NextButton->Press(); }
    void TapPanel() { box->DialoguePanel->GetComponent<EngineUI::Button>()->Press(); }
    void Bump() { Advance(0.3); }
    std::vector<GameObject*> Choices() const {
        std::vector<GameObject*> shown;
        for (auto* child : box->DialogueChoiceContent->GetTransform().Children())
            if (!child->GetGameObject().IsDestroyPending())
                shown.push_back(&child->GetGameObject());
        return shown;
    }
    void Pick(size_t index) { Choices().at(index)->GetComponent<EngineUI::Button>()->Press(); }
    // Steps 0 to 3 without typing; counts the end.
    void ShowSteps(bool animate = false) {
        box->DisplayDialogueStep(
            0, 3, [this] { ++ends; }, animate, true, std::nullopt);
    }

    GameObject* root = nullptr;
    Orvane::Tessary::BackButtonManager* back = nullptr;
    NPCDialogueManager* box = nullptr;
    Platform::Engine::Ref<GameObject> alive;
    int ends = 0;
};

// The first words without the character; a tap bumps the panel, then the end runs once however often
// it is tapped. Listeners already on Next stay.
TEST_F(StepBoxScene, StartDialogueBumpsThenEndsOnceBesideOtherListeners) {
    int others = 0;
    auto other = box->NextButton->OnClick.Add([&] { ++others; });
    box->DisplayStartDialogue("<b>*knock knock*</b>", [&] { ++ends; });
    EXPECT_EQ(Shown(), "<b>*knock knock*</b>");
    EXPECT_FALSE(box->NPCImage->ActiveSelf());
    EXPECT_FALSE(box->Header->ActiveSelf());
    TapNext();
    TapPanel(); // the same tap's second route
    EXPECT_EQ(ends, 0) << "the panel bumps first";
    Bump();
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(box->DialoguePanel->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    TapNext();
    Bump();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(others, 2) << "the box adds its listener; it does not take the others away";
    EXPECT_TRUE(back->IsActive());
    box->ShowNPCAndHeader();
    EXPECT_TRUE(box->NPCImage->ActiveSelf());
    EXPECT_TRUE(box->Header->ActiveSelf());
}

// Typing: the first tap shows the whole text, the second moves on after the bump; the back button is
// off until the end, and the box goes once.
TEST_F(StepBoxScene, TwoTapsOnATypingStepShowTheWholeTextThenTheNextStep) {
    ShowSteps(true);
    EXPECT_FALSE(back->IsActive());
    Advance(0.5);
    EXPECT_FALSE(TypedWhole());
    TapPanel();
    EXPECT_TRUE(TypedWhole());
    EXPECT_EQ(Shown(), "Hello there.");
    TapNext();
    Bump();
    EXPECT_EQ(Shown(), "How are you today?");
    EXPECT_FALSE(TypedWhole()) << "the next step is typed too";
}

// Another screen's animation is not this box's typing: a tap leaves it running.
TEST_F(StepBoxScene, ATapFinishesOnlyTheBoxsOwnTyping) {
    GameObject& popup = root->CreateChild("OtherPopup");
    float faded = 0;
    auto fade = app_->Tweens().FromTo<float>(0, 1, 2, [&](float v) { faded = v; }).SetTarget(&popup);
    ShowSteps(true);
    Advance(0.5);
    TapNext();
    EXPECT_TRUE(TypedWhole());
    EXPECT_TRUE(fade.IsActive()) << "the other screen's tween goes on";
    Advance(2);
    EXPECT_TRUE(fade.IsCompleted());
    EXPECT_FLOAT_EQ(faded, 1);
}

// Step 1 leads to the choices over the dimming panel behind the box; a choice, its reply, then step 2.
TEST_F(StepBoxScene, AChoiceStepOffersChoicesThenTheReplyThenTheFollowingStep) {
    ShowSteps();
    TapNext();
    Bump();
    EXPECT_EQ(Shown(), "How are you today?");
    EXPECT_TRUE(Choices().empty());
    TapNext();
    ASSERT_EQ(Choices().size(), 2u);
    EXPECT_EQ(Choices()[1]->GetComponentInChildren<EngineUI::Text>(true)->GetText(), "Tired.");
    EXPECT_FALSE(box->NextButton->GetGameObject().ActiveSelf());
    GameObject* dimming = box->DimmingPanel();
    ASSERT_NE(dimming, nullptr);
    EXPECT_EQ(dimming->Parent(), box->GetGameObject().Parent());
    EXPECT_EQ(dimming->GetTransform().GetSiblingIndex() + 1,
              box->GetGameObject().GetTransform().GetSiblingIndex())
        << "right behind the box";
    EXPECT_FLOAT_EQ(dimming->GetComponent<EngineUI::Graphic>()->Color().a, NPCDialogueManager::DimmingAlpha);
    TapPanel();
    EXPECT_EQ(Choices().size(), 2u) << "the box itself no longer moves on";
    Platform::Engine::Ref<GameObject> dimmingAlive(dimming);
    Pick(1);
    Pick(0); // a second choice during the bump is ignored
    Frame();
    EXPECT_FALSE(dimmingAlive) << "the dimming goes at once";
    Bump();
    EXPECT_EQ(Shown(), "Rest a little, then.");
    EXPECT_TRUE(Choices().empty());
    EXPECT_TRUE(box->NextButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(box->choiceStepIndex, 1);
    TapNext();
    Bump();
    EXPECT_EQ(Shown(), "See you soon.");
}

TEST_F(StepBoxScene, TypingThatEndsOnAChoiceStepOffersTheChoicesByItself) {
    box->DisplayDialogueStep(1, 3, {}, true, false, std::nullopt);
    EXPECT_TRUE(Choices().empty());
    Advance(AnimationHelper::TypingDelaySeconds + AnimationHelper::TypingSeconds + 0.2);
    EXPECT_TRUE(TypedWhole());
    EXPECT_EQ(Choices().size(), 2u);
}

TEST_F(StepBoxScene, ChoicesAreOfferedOncePerBox) {
    box->DisplayDialogueStep(1, 3, {}, false, false, std::nullopt);
    TapNext();
    Pick(0);
    Bump();
    box->DisplayDialogueStep(1, 3, {}, false, false, std::nullopt);
    TapNext();
    EXPECT_TRUE(Choices().empty());
    Bump();
    EXPECT_EQ(Shown(), "See you soon.");
}

// How a range ends: the callback runs once and the box goes once, whatever the taps.
struct StepBoxEndRow {
    const char* name;
    int start, end;
    int taps;             // quick taps (no bump between them) on the step shown
    int expectedEnds;     // right after the taps and their bump
    bool loggedPastTexts; // a range running past the texts is reported
};

class StepBoxEnds : public StepBoxScene, public ::testing::WithParamInterface<StepBoxEndRow> {};

TEST_P(StepBoxEnds, EndOnceAndGoOnce) {
    const StepBoxEndRow& row = GetParam();
    box->DisplayDialogueStep(
        row.start, row.end, [this] { ++ends; }, false, true, std::nullopt);
    for (int i = 0; i < row.taps; ++i) {
        TapNext();
        TapPanel();
    }
    Bump();
    EXPECT_EQ(ends, row.expectedEnds);
    EXPECT_TRUE(back->IsActive());
    Frame();
    EXPECT_FALSE(alive);
    EXPECT_EQ(Platform::Core::Console::Contains("no text for step"), row.loggedPastTexts);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, StepBoxEnds,
    ::testing::Values(StepBoxEndRow{"EndStepZeroEndsAtOnce", 0, 0, 0, 1, false},
                      StepBoxEndRow{"DoubleTapOnTheLastStep", 2, 3, 2, 1, false},
                      StepBoxEndRow{"AnEndPastTheTextsEndsAtTheLastText", 2, 9, 1, 1, true},
                      StepBoxEndRow{"AStepPastTheTexts", 5, 9, 0, 1, true}),
    [](const ::testing::TestParamInfo<StepBoxEndRow>& info) { return std::string(info.param.name); });

TEST_F(StepBoxScene, ABoxDestroyedDuringItsBumpCallsNothingBack) {
    box->DisplayDialogueStep(
        2, 3, [this] { ++ends; }, false, false, std::nullopt);
    TapNext();
    box->GetGameObject().Destroy();
    Bump();
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(back->IsActive()) << "a box that goes in the middle gives the back button back";
}

TEST_F(StepBoxScene, AnAddedSpriteShowsInTheItemIconWithItsStep) {
    GameObject& icon = box->DialoguePanel->CreateChild("ItemIcon");
    box->ItemIcon = &icon.AddComponent<EngineUI::Image>();
    box->DisplayDialogueStep(0, 3, {}, false, false, Platform::Render::Sprite::FromKey("Icons/Cards"));
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_EQ(box->ItemIcon->spriteKey, "Icons/Cards");
    TapNext();
    Bump();
    EXPECT_FALSE(icon.ActiveSelf()) << "the next step comes without it";
}

} // namespace
