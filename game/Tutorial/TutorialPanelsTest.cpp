#include "game/Tutorial/AccountTutorialBottomUIManager.h"
#include "game/Tutorial/TutorialMessgeBottomUIManager.h"
#include "game/Tutorial/TutorialPanelTemplates.h"
#include "game/Tutorial/TutorialPolaroidManager.h"
#include "game/Tutorial/TutorialRoomMessageManager.h"

#include "game/Plants/PlantCardScreenTestSupport.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Orvane::Tessary::UI::SceneCanvases;
using PlantCardTestSupport::InstanceInstaller;
using Platform::Engine::GameObject;
using Platform::Engine::Template;
namespace EngineUI = Platform::Engine::UI;
namespace Tutorial = Orvane::Tessary::Tutorial;

namespace {

// A scene named `SceneName` whose canvas takes the panels from their shipped templates; the project has
// the older scenes' animation helper and an asset loader that knows the panels' pictures.
class TutorialPanelScene : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene(SceneName(), [this](Platform::Engine::Scene&, const SceneCanvases& canvases) {
            canvas = &canvases.sceneRoot->GetGameObject();
        });
        Load(SceneName());
        Frame();
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        context.GetGameObject().AddComponent<AnimationHelper>();
        auto catalogue = Platform::Assets::Catalogue::FromJson("/assets", nlohmann::json::parse(R"({"Assets":[
                {"Key":"Sprites/Tutorial/EnvelopeOpen","Kind":"Sprite","Width":64,"Height":64},
                {"Key":"Sprites/Tutorial/EnvelopeClosed","Kind":"Sprite","Width":64,"Height":64},
                {"Key":"Sprites/Tutorial/MessagePanel","Kind":"Sprite","Width":64,"Height":64}]})"));
        context.PlainInstallers.push_back(std::make_shared<InstanceInstaller<Platform::Assets::Loader>>(
            std::make_shared<Platform::Assets::Loader>(std::move(catalogue), nullptr, &app_->Scheduler())));
    }
    virtual std::string SceneName() const { return "Room"; }
    template <typename T>
    T& Make(const Template& t) {
        auto factory =
            app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
        T& panel = *factory->Instantiate(t, canvas->GetTransform()).template GetComponent<T>();
        Frame();
        return panel;
    }

    Platform::Engine::Ref<GameObject> canvas;
};

// The pegs: the filled one at first without its collider, step 16 lets it take taps and shows its
// pointer, step 17 swaps it for the empty one. The first manager is the instance.
TEST_F(TutorialPanelScene, RoomMessagePegsFollowSteps16And17) {
    auto& pegs = Make<TutorialRoomMessageManager>(Tutorial::TutorialRoomPegsTemplate());
    EXPECT_EQ(TutorialRoomMessageManager::instance.Get(), &pegs);
    GameObject& filled = *pegs.FilledPeg;
    auto* collider = filled.GetComponent<Platform::Engine::Collider2D>();
    GameObject& pointer = filled.GetTransform().GetChild(0).GetGameObject();
    EXPECT_TRUE(filled.ActiveSelf());
    EXPECT_FALSE(collider->IsEnabled());
    EXPECT_FALSE(pegs.EmptyPeg->ActiveSelf());

    pegs.DisplayStep(16);
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_TRUE(pointer.ActiveSelf());
    pegs.DisplayStep(17);
    EXPECT_FALSE(collider->IsEnabled());
    EXPECT_FALSE(filled.ActiveSelf());
    EXPECT_TRUE(pegs.EmptyPeg->ActiveSelf());

    auto& second = Make<TutorialRoomMessageManager>(Tutorial::TutorialRoomPegsTemplate());
    EXPECT_EQ(TutorialRoomMessageManager::instance.Get(), &pegs) << "the first one stays the instance";
    pegs.GetGameObject().Destroy();
    Frame();
    EXPECT_EQ(TutorialRoomMessageManager::instance.Get(), nullptr);
    second.GetGameObject().Destroy();
}

// The polaroid opens with a white flash; its envelope alternates between the open message (background
// shown, glow and top panel hidden) and the closed one (message gone, top panel back), each with its
// envelope picture.
TEST_F(TutorialPanelScene, PolaroidEnvelopeAlternatesBetweenOpenAndClosed) {
    auto& polaroid = Make<TutorialPolaroidManager>(Tutorial::TutorialPolaroidTemplate());
    EXPECT_TRUE(polaroid.UICanvas->GetTransform().Find("TutorialWhitePanel")) << "the flash";
    auto* envelope = polaroid.EnvelopeButton->GetGameObject().GetComponent<EngineUI::Image>();

    polaroid.EnvelopeButton->Press();
    Frame();
    Frame();
    ASSERT_TRUE(polaroid.Message());
    EXPECT_TRUE(polaroid.BackgroundPanel->ActiveSelf());
    EXPECT_FALSE(polaroid.GlowObject->ActiveSelf());
    EXPECT_FALSE(polaroid.TopPanel->ActiveSelf());
    EXPECT_EQ(envelope->spriteKey, Tutorial::OpenEnvelopeSprite);

    polaroid.EnvelopeButton->Press();
    Frame();
    Frame();
    EXPECT_FALSE(polaroid.Message());
    EXPECT_FALSE(polaroid.BackgroundPanel->ActiveSelf());
    EXPECT_TRUE(polaroid.TopPanel->ActiveSelf());
    EXPECT_EQ(envelope->spriteKey, Tutorial::ClosedEnvelopeSprite);
}

// Next shows the closing explanation in bold and swaps itself for the close button, which quits.
TEST_F(TutorialPanelScene, MessagePanelNextShowsTheClosingTextAndCloseQuits) {
    auto& bottom = Make<TutorialMessgeBottomUIManager>(Tutorial::TutorialMessageBottomPanelTemplate());
    EXPECT_EQ(TutorialMessgeBottomUIManager::instance.Get(), &bottom);
    bottom.NextButton->Press();
    Frame();
    Frame();
    EXPECT_EQ(bottom.ExplanationText->GetText(),
              "<b>Try it out by closing and re-opening\n\nTessary now!</b>");
    EXPECT_FALSE(bottom.NextButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(bottom.CloseButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(bottom.Background->spriteKey, Tutorial::MessagePanelSprite);
    EXPECT_FALSE(app_->IsQuitRequested());
    bottom.CloseButton->Press();
    EXPECT_TRUE(app_->IsQuitRequested());
}

struct AccountRow {
    const char* name;
    const char* scene;
    int firstStep;
};
void PrintTo(const AccountRow& row, std::ostream* os) {
    *os << row.name;
}

class AccountPanel : public TutorialPanelScene, public ::testing::WithParamInterface<AccountRow> {
protected:
    std::string SceneName() const override { return GetParam().scene; }
};

// The account panel starts at step 2 in the decoration room; each advance pulses the panel (back to
// its size afterwards) and counts one on.
TEST_P(AccountPanel, StartsByTheSceneAndCountsEachAdvance) {
    auto& account = Make<AccountTutorialBottomUIManager>(Tutorial::AccountTutorialBottomPanelTemplate());
    EXPECT_EQ(account.CurrentStep, GetParam().firstStep);
    Platform::Engine::Transform& panel = account.DialoguePanel->GetTransform();
    account.AdvanceToNextStep();
    EXPECT_EQ(account.CurrentStep, GetParam().firstStep + 1);
    Advance(0.1);
    EXPECT_NEAR(panel.LocalScale().x, 1.1f, 0.02f);
    Advance(0.2);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, AccountPanel,
                         ::testing::Values(AccountRow{"DecorationRoom", "Decoration", 2},
                                           AccountRow{"OtherScene", "Room", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
