#include "game/Plants/LoadKindnessSelectionScreen.h"
#include "game/Kindness/KindnessTestSupport.h"
#include "game/Plants/PlantCloseUpUIManager.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Selectable.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Orvane::Tessary::UI::Testing::FindNamed;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;

class KindnessChooser : public KindnessTesting::KindnessSceneTest {
protected:
    void SetUp() override {
        KindnessSceneTest::SetUp();
        RegisterScene(PlantCloseUpUIManager::SceneName);
        RegisterScene(LoadKindnessSelectionScreen::EmotionalNamingScene);
        RegisterScene(LoadKindnessSelectionScreen::BreathingScene);
        Load(PlantCloseUpUIManager::SceneName);
        savedGratitudeFlow_ = KindnessCloseUpCalls::StartGratitudeFlow;
        savedClose_ = KindnessCloseUpCalls::CloseKindnessActivityScreen;
        KindnessCloseUpCalls::StartGratitudeFlow = [this](PlantCloseUpUIManager&) { ++gratitudeFlows; };
        KindnessCloseUpCalls::CloseKindnessActivityScreen = [this](PlantCloseUpUIManager&) { ++closes; };
    }
    void TearDown() override {
        KindnessCloseUpCalls::StartGratitudeFlow = savedGratitudeFlow_;
        KindnessCloseUpCalls::CloseKindnessActivityScreen = savedClose_;
        KindnessSceneTest::TearDown();
    }
    // The close-up the chooser reaches, as the scene has it while open.
    void OpenCloseUp() {
        RootCanvas().CreateChild("CloseUp").AddComponent<PlantCloseUpUIManager>();
        Frame();
        ASSERT_TRUE(PlantCloseUpUIManager::instance);
    }
    LoadKindnessSelectionScreen& Open() {
        auto& chooser = Make<LoadKindnessSelectionScreen>(KindnessSelectionScreenTemplate());
        Frame();
        return chooser;
    }
    static void Tap(GameObject& root, const std::string& name) {
        GameObject* card = FindNamed(root, name);
        ASSERT_NE(card, nullptr) << name;
        card->GetComponent<Platform::Engine::UI::Button>()->OnClick.Invoke();
    }
    // The chooser's black panel: its last child when that is the panel.
    static GameObject* Panel(LoadKindnessSelectionScreen& chooser) {
        auto children = chooser.GetGameObject().GetTransform().Children();
        if (children.empty() || children.back()->GetGameObject().Name() != "BlackPanel")
            return nullptr;
        return &children.back()->GetGameObject();
    }
    static float Alpha(GameObject& panel) {
        return panel.GetComponent<Platform::Engine::UI::Image>()->Alpha();
    }

    int gratitudeFlows = 0;
    int closes = 0;
    std::function<void(PlantCloseUpUIManager&)> savedGratitudeFlow_, savedClose_;
};

struct BreathingRow {
    const char* name;
    bool unlocked;
};

void PrintTo(const BreathingRow& row, std::ostream* os) {
    *os << row.name;
}

class BreathingCard : public KindnessChooser, public ::testing::WithParamInterface<BreathingRow> {};

// The game manager unlocks breathing from the third session on; the chooser follows the flag.
TEST_P(BreathingCard, ShowsOnlyOnceBreathingIsUnlocked) {
    host->state.JustBreatheUnlocked = GetParam().unlocked;
    auto& chooser = Open();
    ASSERT_TRUE(chooser.BreathingCardButton);
    EXPECT_EQ(chooser.BreathingCardButton->ActiveSelf(), GetParam().unlocked);
    EXPECT_TRUE(FindNamed(chooser.GetGameObject(), "GratitudeCard")->ActiveSelf());
    EXPECT_TRUE(FindNamed(chooser.GetGameObject(), "EmotionalNamingCard")->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(BySession, BreathingCard,
                         ::testing::Values(BreathingRow{"FirstAndSecondSessions", false},
                                           BreathingRow{"FromTheThirdSession", true}),
                         [](const ::testing::TestParamInfo<BreathingRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KindnessChooser, OpensUnderABlackPanelThatClearsInHalfASecondAndGoes) {
    auto& chooser = Make<LoadKindnessSelectionScreen>(KindnessSelectionScreenTemplate());
    GameObject* panel = Panel(chooser);
    ASSERT_NE(panel, nullptr);
    Ref<GameObject> panelRef = panel;
    EXPECT_EQ(Alpha(*panel), 1.0f) << "opaque as the chooser opens";
    Advance(0.25);
    ASSERT_TRUE(panelRef);
    EXPECT_LT(Alpha(*panel), 0.2f) << "out circ clears most of it early";
    Advance(0.3);
    EXPECT_FALSE(panelRef);
}

TEST_F(KindnessChooser, GratitudeStartsInTheOpenCloseUpAndTheChooserGoes) {
    OpenCloseUp();
    auto& chooser = Open();
    Ref<GameObject> root = &chooser.GetGameObject();
    Tap(chooser.GetGameObject(), "GratitudeCard");
    Frame();
    EXPECT_EQ(gratitudeFlows, 1);
    EXPECT_EQ(host->events, std::vector<GameEventType>{GameEventType::CardFlipped});
    EXPECT_FALSE(root);
}

TEST_F(KindnessChooser, GratitudeWithoutACloseUpOnlyClosesTheChooser) {
    auto& chooser = Open();
    Ref<GameObject> root = &chooser.GetGameObject();
    chooser.GratitudeCardPressed();
    Frame();
    EXPECT_EQ(gratitudeFlows, 0);
    EXPECT_FALSE(root);
}

struct SceneCardRow {
    const char* name;
    const char* card;
    const char* scene;
};

void PrintTo(const SceneCardRow& row, std::ostream* os) {
    *os << row.name;
}

class SceneCard : public KindnessChooser, public ::testing::WithParamInterface<SceneCardRow> {};

TEST_P(SceneCard, FadesOutToTheCardsScene) {
    host->state.JustBreatheUnlocked = true;
    auto& chooser = Open();
    Advance(0.6);
    Tap(chooser.GetGameObject(), GetParam().card);
    EXPECT_EQ(host->events, std::vector<GameEventType>{GameEventType::CardFlipped});
    GameObject* panel = Panel(chooser);
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(Alpha(*panel), 0.01f) << "the fade starts clear";
    Advance(0.4);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), PlantCloseUpUIManager::SceneName);
    Advance(0.2);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), GetParam().scene);
    EXPECT_TRUE(AnimationHelper::instance->NeedSceneFadeIn) << "the activity scene fades itself in";
}

INSTANTIATE_TEST_SUITE_P(
    Cards, SceneCard,
    ::testing::Values(SceneCardRow{"EmotionalNaming", "EmotionalNamingCard", "EmotionalNaming"},
                      SceneCardRow{"Breathing", "BreathingCard", "BreathingScene"}),
    [](const ::testing::TestParamInfo<SceneCardRow>& info) { return std::string(info.param.name); });

TEST_F(KindnessChooser, BackFadesToBlackThenTheCloseUpClosesTheChooser) {
    OpenCloseUp();
    auto& chooser = Open();
    Advance(0.6);
    Tap(chooser.GetGameObject(), "BackButton");
    GameObject* panel = Panel(chooser);
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(Alpha(*panel), 0.01f);
    Advance(0.4);
    EXPECT_EQ(closes, 0) << "not before the panel is opaque";
    Advance(0.15);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(host->events.empty()) << "the back button plays no card sound";
}

} // namespace
