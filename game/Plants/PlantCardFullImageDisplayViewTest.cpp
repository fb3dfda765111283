/*
 * Plays the full card image through the reveal of a claimed stage, from the controller's call to
 * the reward and on to the closing of the image or the completion of the card. The fixture builds
 * a small scene by hand over its own repository and host; a test opens it with stored records,
 * starts a stage through the controller, moves time on and presses buttons. The outcome is read
 * from the host's stored records, the close counter and whether the image still exists. Open has
 * to run first, as it sets the references the tests work with.
 */
#include "game/Plants/PlantCardFullImageDisplayView.h"

#include "game/Plants/PlantCardScreenTestSupport.h"
#include "game/RewardService/Packs/RewardPackTestSupport.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Selectable.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace PlantCardTestSupport;

namespace {

using Orvane::Tessary::UI::SceneCanvases;

// A full image of card 0 over the scene's canvas: its card view, stage panel, reward icon,
// special-gift button, completion panel and continue text, all hidden.
class FullImageScene : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    // Every stage of card 0 has a visitor pack, but stage 1's, whose pack is missing.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        // Keys read card.stage. A pack's dialogue shows the same text as its description, so the
        // tests can tell from it which stage's pack was loaded.
        RewardPackTestSupport::AddVisitorPacks(packs, {"pack 0.0", "pack 0.2", "pack 0.3", "pack 0.4"});
        context.PlainInstallers.push_back(std::make_shared<InstanceInstaller<Platform::Assets::Loader>>(
            packs.MakeLoader(&app_->Scheduler())));
        Orvane::Tessary::RewardService::Packs::RegisterRewardPackTemplates(app_->Templates());
    }
    // The pack dialogue's button; then the frame that follows.
    void Collect() {
        // The support code gets Frame as a callback so that it can step the app while it collects.
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(RewardPackTestSupport::CollectPack(*app_, [this] { Frame(); })) << "no pack dialogue";
    }

    // Starts inactive, so a button found active later was shown by the reveal and not by the
    // setup.
    static GameObject& HiddenButton(GameObject& parent, const std::string& name) {
        GameObject& o = parent.CreateChild(name);
        o.AddComponent<EngineUI::RectTransform>().SetSizeDelta({80, 80});
        o.AddComponent<EngineUI::Image>();
        o.AddComponent<EngineUI::Button>();
        o.SetActive(false);
        return o;
    }

    // Records and card templates go in before Load, which runs the builder below; view, icon and
    // gift are unset until then. The last Frame lets the new scene run once before a test touches
    // it.
    void Open(std::vector<PlantCardUnlockSave> records) {
        StoreRecords(repository, host, std::move(records));
        RegisterCardTemplates(app_->Templates());
        RegisterScene("Cards", [this](Platform::Engine::Scene&, const SceneCanvases& canvases) {
            GameObject& image = canvases.sceneRoot->GetGameObject().CreateChild("FullImage");
            image.AddComponent<EngineUI::RectTransform>().SetSizeDelta({520, 754});
            GameObject& card = image.CreateChild("Card");
            auto& cardView = AddCardView(card, {520, 754});
            auto& full = image.AddComponent<PlantCardFullImageDisplayView>();
            // The image and its card view work over the fixture's repository and host, so a claim
            // made through the image shows up in host.state, where Stored reads it.
            ShareController(full, cardView, repository, host);
            full.CardImageParentObject = cardView.CardImageParentObject;
            GameObject& stage = image.CreateChild("CurrentStage");
            stage.AddComponent<EngineUI::RectTransform>();
            stage.AddComponent<EngineUI::Text>();
            stage.SetActive(false);
            full.CurrentStage = &stage;
            full.RewardIconObject = HiddenButton(image, "RewardIcon").GetComponent<EngineUI::Button>();
            full.SpecialGiftButton = HiddenButton(image, "SpecialGift").GetComponent<EngineUI::Button>();
            GameObject& done = image.CreateChild("FullyUnlocked");
            done.SetActive(false);
            full.FullyUnlockPanel = &done;
            GameObject& more = image.CreateChild("Continue");
            more.SetActive(false);
            full.ContinueText = &more;
            full.DisappearMaterial = "CoverDissolve";
            // Only counts the calls. When view turns null in a test, the image object has gone by
            // its own doing, not through this callback.
            full.ClosePlantCardCallback = [this] { ++closes; };
            view = &full;
            icon = full.RewardIconObject->GetGameObject();
            gift = full.SpecialGiftButton->GetGameObject();
        });
        Load("Cards");
        Frame();
    }
    // Needs a reveal to have begun, since the current cover is dereferenced. The -1 for a cover
    // without its own material lies outside the dissolve's 0 to 1, so a comparison fails instead
    // of passing by chance.
    float Level() {
        auto* material = view->CurrentCover()->GetComponent<ImageMaterial>();
        return material ? material->material.GetFloat(PlantCardFullImageDisplayView::LevelProperty) : -1;
    }
    // Needs at least one stored record; the tests here store exactly one, that of card 0.
    const PlantCardUnlockSave& Stored() { return host.state.PlantUnlockdAndClaimIDs->front(); }

    // Named after the running test, which for a parameterized test includes the row, so no two
    // tests share a pack folder name.
    RewardPackTestSupport::PackFolder packs{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    PlantCardRepository repository{FactCards()};
    Host host;
    int closes = 0;
    // Tests false once the component is destroyed, which is how the tests see that the image has
    // gone.
    Platform::Engine::Ref<PlantCardFullImageDisplayView> view;
    Platform::Engine::Ref<GameObject> icon;
    Platform::Engine::Ref<GameObject> gift;
};

// The cover's "_Level" grows 0.6 per second; only at 1 (about 1.7 s) does the cover go and the icon
// appear.
TEST_F(FullImageScene, RewardIconAppearsOnceTheCoverHasDissolved) {
    // Record takes the card, its claimed stages and its unclaimed ones: stages 0 and 1 are
    // claimed, stage 2 waits.
    Open({Record(0, {0, 1}, {2})});
    view->controller->DisplayClaimedStage(2);
    EXPECT_EQ(view->CurrentStage->GetComponent<EngineUI::Text>()->GetText(), "fact 0.2");
    Advance(1.0);
    // 1.0 s at 0.6 per second gives 0.6; the tolerance of 0.02 allows for about 0.03 s of frame
    // rounding.
    EXPECT_NEAR(Level(), 0.6f, 0.02f);
    EXPECT_TRUE(view->CurrentCover()->ActiveSelf());
    // Now 1.6 s in all, so the level is near 0.96 and the icon must still be hidden.
    Advance(0.6);
    EXPECT_FALSE(icon->ActiveSelf());
    // At 1.75 s the plain product would be 1.05; the level has to stop at exactly 1.
    Advance(0.15);
    EXPECT_FLOAT_EQ(Level(), 1.0f);
    EXPECT_FALSE(view->CurrentCover()->ActiveSelf());
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_FALSE(gift->ActiveSelf());
}

// Two quick taps show the stage's pack once; its dialogue's end claims the stage and closes the image.
TEST_F(FullImageScene, TwoQuickTapsGrantOnceAndTheFinishClaims) {
    Open({Record(0, {0, 1}, {2})});
    view->controller->DisplayClaimedStage(2);
    Advance(2.0);
    auto* button = icon->GetComponent<EngineUI::Button>();
    // No frame passes between the two presses, so the second arrives before the first has led to
    // any dialogue.
    button->Press();
    button->Press();
    Advance(0.5);
    EXPECT_EQ(RewardPackTestSupport::PackDialogues(*app_).size(), 1u);
    EXPECT_EQ(RewardPackTestSupport::ShownPackDescription(*app_), "pack 0.2");
    EXPECT_TRUE(Stored().UnclaimedStageIDs == std::vector<int32_t>{2}) << "claimed before the reward";
    Collect();
    EXPECT_EQ(Stored().UnlockedStageIDs, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(closes, 1);
    // The close callback is counted by now; one more frame lets the destruction of the image take
    // effect.
    Frame();
    EXPECT_FALSE(view);
}

// The last unclaimed stage completes the card instead of closing; any other stage closes.
struct ClaimRow {
    // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
    std::string name;
    PlantCardUnlockSave record;
    int stage;
    // True when claiming this stage leaves all five stages of the card claimed.
    bool completes;
};
// googletest prints a failing row through this instead of dumping its bytes.
void PrintTo(const ClaimRow& row, std::ostream* os) {
    *os << row.name;
}

// Uses WithParamInterface because FullImageScene already brings in the googletest base class;
// TestWithParam would add a second one.
class ClaimEnding : public FullImageScene, public ::testing::WithParamInterface<ClaimRow> {};

TEST_P(ClaimEnding, LastStageCompletesOthersClose) {
    const auto& row = GetParam();
    Open({row.record});
    view->controller->DisplayClaimedStage(row.stage);
    Advance(2.0);
    // Stage 3 of card 0 is the special-gift stage, whose reward is taken with the other button.
    GameObject* shown = row.stage == 3 ? gift.Get() : icon.Get();
    shown->GetComponent<EngineUI::Button>()->Press();
    Collect();
    Frame();
    if (row.completes) {
        // Has to be fatal, as the lines below dereference view.
        ASSERT_TRUE(view);
        EXPECT_EQ(closes, 0);
        EXPECT_TRUE(view->Completed());
        EXPECT_TRUE(view->FullyUnlockPanel->ActiveSelf());
        EXPECT_FALSE(view->CurrentStage->ActiveSelf());
        EXPECT_FALSE(view->baseViewObject->Frame()->ActiveSelf()) << "the stars grow first";
        // Five stars at 0.4 s each take 2.0 s; the rest leaves time for the steps up to the frame.
        Advance(2.5);
        EXPECT_TRUE(view->baseViewObject->Frame()->ActiveSelf());
    } else {
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(view);
    }
}

// The fresh card shows that having no other unclaimed stage is not enough: stages 1 to 4 are still
// locked after the claim, so the image closes.
INSTANTIATE_TEST_SUITE_P(
    PlantCardFullImageDisplayView, ClaimEnding,
    ::testing::Values(ClaimRow{"LastUnclaimedOfOtherwiseClaimed", Record(0, {0, 1, 3, 4}, {2}), 2, true},
                      ClaimRow{"OneOfTwoUnclaimed", Record(0, {0, 1, 4}, {2, 3}), 2, false},
                      ClaimRow{"FirstStageOfAFreshCard", Record(0, {}, {0}), 0, false},
                      ClaimRow{"SpecialGiftAsTheLastStage", Record(0, {0, 1, 2, 4}, {3}), 3, true}),
    [](const ::testing::TestParamInfo<ClaimRow>& info) { return info.param.name; });

// A special-gift stage shows the special-gift button in place of the icon, and later reveals of the
// same image keep it.
TEST_F(FullImageScene, SpecialGiftButtonReplacesTheIconAndStays) {
    Open({Record(0, {0, 1}, {2, 3})});
    view->controller->DisplayClaimedStage(3);
    Advance(2.0);
    EXPECT_TRUE(gift->ActiveSelf());
    EXPECT_FALSE(icon->ActiveSelf());
    // A second reveal on the same image, this time of an ordinary stage, which would show the icon
    // on a new image.
    view->controller->DisplayClaimedStage(2);
    Advance(2.0);
    EXPECT_FALSE(icon->ActiveSelf());
    gift->GetComponent<EngineUI::Button>()->Press();
    Advance(0.5);
    // The button grants the stage revealed last, 2, although it was stage 3 that brought it up.
    EXPECT_EQ(RewardPackTestSupport::ShownPackDescription(*app_), "pack 0.2");
}

// A stage whose pack cannot be loaded stays unclaimed: the failure names the pack, and the icon comes
// back for another try.
TEST_F(FullImageScene, AStageWhosePackIsMissingStaysUnclaimedAndTheIconComesBack) {
    Open({Record(0, {0}, {1})});
    view->controller->DisplayClaimedStage(1);
    Advance(2.0);
    icon->GetComponent<EngineUI::Button>()->Press();
    Advance(1.0);
    EXPECT_TRUE(RewardPackTestSupport::PackDialogues(*app_).empty());
    EXPECT_TRUE(Stored().UnclaimedStageIDs == std::vector<int32_t>{1});
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(view);
    EXPECT_TRUE(icon->ActiveSelf());
    // Being visible is not enough for another try; the button must take presses again too.
    EXPECT_TRUE(icon->GetComponent<EngineUI::Button>()->IsInteractable());
    bool logged = false;
    // Looks for a fragment with the quoted key, so the rest of the message may change without
    // breaking the test.
    for (const auto& line : Platform::Core::Console::Recorded())
        logged = logged || line.text.find("'pack 0.1' cannot be loaded") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The last stage: the stars grow one after the other, then the frame and the continue text; a tap
// lets the character knock, appear and say its lines, and at the end the panel before the image is
// shown again and the image goes.
TEST_F(FullImageScene, CompletionGrowsTheStarsInTurnThenTheCharacterSpeaksAndTheImageCloses) {
    // The fake keeps the end callbacks it is given instead of running them, so the test decides
    // when the knocking and the lines are over.
    app_->Templates().Register("npc", [](GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>();
        root.AddComponent<FakeNPCDialogue>();
    });
    Open({Record(0, {0, 1, 3, 4}, {2})});
    GameObject& image = view->GetGameObject();
    GameObject& before = image.Parent()->CreateChild("DetailPanel");
    before.SetActive(false);
    // The new panel starts as the last sibling; given the image's index it lands directly ahead of
    // it, the place from which the closing image picks the panel to show again.
    before.GetTransform().SetSiblingIndex(image.GetTransform().GetSiblingIndex());
    view->controller->DisplayClaimedStage(2);
    Advance(2.0);
    icon->GetComponent<EngineUI::Button>()->Press();
    Collect();
    Frame();
    PlantCardDisplayView& card = *view->baseViewObject;
    EXPECT_LT(card.Star(0)->GetTransform().LocalScale().x, 0.3f);
    // A star grows in 0.4 s, so star 0 is done at 0.45 s, while star 4 starts only after the four
    // before it, at 4 x 0.4 = 1.6 s.
    Advance(0.45);
    EXPECT_NEAR(card.Star(0)->GetTransform().LocalScale().x, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(card.Star(4)->GetTransform().LocalScale().x, 0.0f) << "star 4 waits 1.6 s";
    EXPECT_FALSE(view->ContinueText->ActiveSelf());
    // Now 2.25 s in all: star 4 was full at about 2.0 s, and the frame and the continue text have
    // followed.
    Advance(1.8);
    EXPECT_NEAR(card.Star(4)->GetTransform().LocalScale().x, 1.0f, 0.05f);
    EXPECT_EQ(StarSprites(card), std::vector<std::string>(5, "StarFilled"));
    EXPECT_TRUE(card.Frame()->ActiveSelf());
    EXPECT_TRUE(view->ContinueText->ActiveSelf());

    image.GetComponent<EngineUI::Button>()->Press();
    image.GetComponent<EngineUI::Button>()->Press(); // a second tap asks for no second dialogue
    Frame();
    auto dialogues = image.Parent()->GetComponentsInChildren<FakeNPCDialogue>(true);
    ASSERT_EQ(dialogues.size(), 1u);
    FakeNPCDialogue& dialogue = *dialogues.front();
    EXPECT_EQ(dialogue.startText, "<b>*knock knock*</b>");
    EXPECT_EQ(dialogue.data.DialogueTexts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dialogue.characterShown, 0);
    // Takes the callback out before running it, so the field is already empty during the call. The
    // end of the knocking is what makes the character appear and its lines start.
    std::exchange(dialogue.startEnd, {})();
    EXPECT_EQ(dialogue.characterShown, 1);
    EXPECT_EQ(dialogue.steps, (std::vector<FakeNPCDialogue::Step>{{0, 2, true, true}}));
    EXPECT_TRUE(view) << "the image stays while the character speaks";
    std::exchange(dialogue.stepsEnd, {})();
    Frame();
    EXPECT_FALSE(view);
    EXPECT_TRUE(before.ActiveSelf());
    // This ending shows the earlier panel itself and does not go through the close callback.
    EXPECT_EQ(closes, 0);
}

} // namespace
