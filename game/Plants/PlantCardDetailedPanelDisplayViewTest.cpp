#include "game/Plants/PlantCardDetailedPanelDisplayView.h"

#include "game/Plants/PlantCardFullImageDisplayView.h"
#include "game/Plants/PlantCardScreenTestSupport.h"
#include "game/RewardService/Packs/RewardPackTestSupport.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Selectable.h"

#include <gtest/gtest.h>

using namespace PlantCardTestSupport;

namespace {

using Orvane::Tessary::UI::SceneCanvases;
using Platform::Engine::Template;

Template RowTemplate(const std::string& name, bool button) {
    return Template(name, [name, button](GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>().SetSizeDelta({300, 40});
        GameObject& label = root.CreateChild("Label");
        label.AddComponent<EngineUI::RectTransform>();
        label.AddComponent<EngineUI::Text>();
        if (button) {
            GameObject& claim = root.CreateChild("Claim");
            claim.AddComponent<EngineUI::RectTransform>().SetSizeDelta({40, 40});
            claim.AddComponent<EngineUI::Image>();
            claim.AddComponent<EngineUI::Button>();
        }
    });
}

// The full image: its close button first, then its card, stage panel and reward icon.
Template FullImageTemplate() {
    return Template("FullImage", [](GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>().SetSizeDelta({520, 754});
        GameObject& close = root.CreateChild("Close");
        close.AddComponent<EngineUI::RectTransform>().SetSizeDelta({40, 40});
        close.AddComponent<EngineUI::Image>();
        close.AddComponent<EngineUI::Button>();
        auto& full = root.AddComponent<PlantCardFullImageDisplayView>();
        GameObject& card = root.CreateChild("Card");
        AddCardView(card, {520, 754});
        GameObject& stage = root.CreateChild("CurrentStage");
        stage.AddComponent<EngineUI::RectTransform>();
        stage.AddComponent<EngineUI::Text>();
        stage.SetActive(false);
        full.CurrentStage = &stage;
        GameObject& icon = root.CreateChild("RewardIcon");
        icon.AddComponent<EngineUI::RectTransform>().SetSizeDelta({80, 80});
        icon.AddComponent<EngineUI::Image>();
        full.RewardIconObject = &icon.AddComponent<EngineUI::Button>();
        icon.SetActive(false);
    });
}

// The detail panel of card 0 over the scene's canvas.
class DetailPanelScene : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        RewardPackTestSupport::AddVisitorPacks(packs, {"pack 0.2"});
        context.PlainInstallers.push_back(std::make_shared<InstanceInstaller<Platform::Assets::Loader>>(
            packs.MakeLoader(&app_->Scheduler())));
        Orvane::Tessary::RewardService::Packs::RegisterRewardPackTemplates(app_->Templates());
    }

    void Open(std::vector<PlantCardUnlockSave> records) {
        StoreRecords(repository, host, std::move(records));
        RegisterCardTemplates(app_->Templates());
        RegisterScene("Cards", [this](Platform::Engine::Scene&, const SceneCanvases& canvases) {
            GameObject& panel = canvases.sceneRoot->GetGameObject().CreateChild("DetailPanel");
            panel.AddComponent<EngineUI::RectTransform>().SetSizeDelta({400, 700});
            GameObject& card = panel.CreateChild("Card");
            auto& cardView = AddCardView(card, {260, 377});
            auto& detail = panel.AddComponent<PlantCardDetailedPanelDisplayView>();
            ShareController(detail, cardView, repository, host);
            GameObject& list = panel.CreateChild("Stages");
            list.AddComponent<EngineUI::RectTransform>();
            detail.PlantDetailedInfoObject = &list;
            detail.unlockedStageTemplate = RowTemplate("Claimed", false);
            detail.unclaimedStageTemplate = RowTemplate("Unclaimed", true);
            detail.lockedStageTemplate = RowTemplate("Locked", false);
            detail.Magnifier = &panel.CreateChild("Magnifier");
            detail.fullImageTemplate = FullImageTemplate();
            detail.dialogueTemplate = Template("Dialogue", [](GameObject& root) {
                root.AddComponent<EngineUI::RectTransform>();
                root.AddComponent<FakeNPCDialogue>();
            });
            this->panel = &detail;
        });
        Load("Cards");
        Frame();
    }
    std::vector<std::string> RowLines() {
        std::vector<std::string> lines;
        for (GameObject* row : panel->Rows())
            lines.push_back(row->Name() + " " + row->GetComponentInChildren<EngineUI::Text>(true)->GetText());
        return lines;
    }
    EngineUI::Button& ClaimButton(int row) {
        return *panel->Rows().at(static_cast<size_t>(row))->GetComponentInChildren<EngineUI::Button>(true);
    }
    GameObject* CloseButton() {
        auto* full = panel->FullImage();
        return full ? &full->GetGameObject().GetTransform().GetChild(0).GetGameObject() : nullptr;
    }
    const PlantCardUnlockSave& Stored() { return host.state.PlantUnlockdAndClaimIDs->front(); }

    RewardPackTestSupport::PackFolder packs{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    PlantCardRepository repository{FactCards()};
    Host host;
    Platform::Engine::Ref<PlantCardDetailedPanelDisplayView> panel;
};

TEST_F(DetailPanelScene, RowsFollowTheStages) {
    Open({Record(0, {0, 1}, {2})});
    EXPECT_EQ(RowLines(),
              (std::vector<std::string>{"Claimed fact 0.0", "Claimed fact 0.1", "Unclaimed goal 0.2",
                                        "Locked goal 0.3", "Locked goal 0.4"}));
}

// Tapping the unclaimed row opens the image with its close button hidden and shows the claimed state
// here at once; the reveal's icon shows the stage's pack, whose end stores the claim, and the panel
// comes back.
TEST_F(DetailPanelScene, ClaimingARowRevealsGrantsAndStoresTheStage) {
    Open({Record(0, {0, 1}, {2})});
    EngineUI::Button& claim = ClaimButton(2);
    claim.Press();
    claim.Press(); // a second tap on the same row before it goes
    Frame();
    ASSERT_TRUE(panel->FullImage());
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(CloseButton()->ActiveSelf());
    const auto images =
        panel->GetGameObject().Parent()->GetComponentsInChildren<PlantCardFullImageDisplayView>(true);
    EXPECT_EQ(images.size(), 1u);
    EXPECT_EQ(RowLines()[2], "Claimed fact 0.2");
    EXPECT_FALSE(CoversShown(*panel->baseViewObject)[2]);
    EXPECT_EQ(StarSprites(*panel->baseViewObject)[2], "StarFilled");
    Advance(2.0);
    auto* icon = panel->FullImage()->RewardIconObject.Get();
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icon->GetGameObject().ActiveSelf());
    icon->Press();
    EXPECT_TRUE(Stored().UnlockedStageIDs == (std::vector<int32_t>{0, 1}))
        << "not claimed before the pack's dialogue ends";
    ASSERT_TRUE(RewardPackTestSupport::CollectPack(*app_, [this] { Frame(); }));
    EXPECT_EQ(Stored().UnlockedStageIDs, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(Stored().UnclaimedStageIDs.empty());
    Frame();
    EXPECT_FALSE(panel->FullImage());
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
}

// The magnifier only shows the card: the close button is there, nothing is revealed or claimed.
TEST_F(DetailPanelScene, ViewingThroughTheMagnifierNeverClaims) {
    Open({Record(0, {0, 1}, {2})});
    panel->baseViewObject->CardPicture()->GetComponent<EngineUI::Button>()->Press();
    Frame();
    ASSERT_TRUE(panel->FullImage());
    EXPECT_TRUE(CloseButton()->ActiveSelf());
    Advance(2.0);
    EXPECT_FALSE(panel->FullImage()->RewardIconObject->GetGameObject().ActiveSelf());
    EXPECT_EQ(RowLines()[2], "Unclaimed goal 0.2");
    CloseButton()->GetComponent<EngineUI::Button>()->Press();
    Frame();
    EXPECT_FALSE(panel->FullImage());
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(Stored().UnclaimedStageIDs, std::vector<int32_t>{2});
    EXPECT_TRUE(RewardPackTestSupport::PackDialogues(*app_).empty());
}

TEST_F(DetailPanelScene, DecorationRoomStartMovesTheLockedTutorialToStarted) {
    Open({Record(0)});
    std::string said;
    auto sub = panel->DecorationRoomDialogueRequested.Add([&](const std::string& text) { said = text; });
    panel->StartDecorationRoom();
    EXPECT_EQ(host.state.RoomTutorialState, GameStateNew::RoomTutorialStates::Started);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(said, "<b>*knock knock*</b>\n<i>(Someone’s at the window…)</i>");
    auto dialogues = panel->GetGameObject().Parent()->GetComponentsInChildren<FakeNPCDialogue>(true);
    ASSERT_EQ(dialogues.size(), 1u) << "the character dialogue is copied beside the panel";
    EXPECT_EQ(dialogues.front()->startText, said);
    ASSERT_TRUE(dialogues.front()->startEnd);
    dialogues.front()->startEnd(); // without the shared fades nothing more happens, and nothing breaks
    host.state.RoomTutorialState = GameStateNew::RoomTutorialStates::Finished;
    panel->StartDecorationRoom();
    EXPECT_EQ(host.state.RoomTutorialState, GameStateNew::RoomTutorialStates::Finished);
    EXPECT_EQ(host.saves, 1);
}

} // namespace
