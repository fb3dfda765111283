#include "game/Plants/CloseUpFollowUps.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Dialogue/NPCDialogueTemplates.h"

#include "game/Dialogue/INPCDialogueManager.h"
#include "game/LSystem/PlantDisplayTestSupport.h"
#include "game/Plants/FollowUpPopups.h"
#include "game/Plants/FollowUpTestSupport.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Plants/PostWateringFollowUps.h"
#include "game/Plants/UnlockPopupTestSupport.h"
#include "game/Plants/VorAdiviFlight.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using Platform::Engine::GameObject;

using namespace FollowUpTestSupport;

// Writes down each step the close-up asks for, then hands it to the real steps.
class RecordingSteps final : public IPostWateringSteps {
public:
    RecordingSteps(std::shared_ptr<IPostWateringSteps> real, std::vector<std::string>& log)
        : real_(std::move(real)), log_(log) {}
    void ShowStarPopup() override {
        log_.push_back("star");
        real_->ShowStarPopup();
    }
    void ShowStoryPopup() override {
        log_.push_back("letter");
        real_->ShowStoryPopup();
    }
    void UpdateDogTreat(int amount) override {
        log_.push_back("treats " + std::to_string(amount));
        real_->UpdateDogTreat(amount);
    }
    // The real step writes "new plant" through its new-plant seam.
    void PlantSelectionFlowStart() override { real_->PlantSelectionFlowStart(); }

private:
    std::shared_ptr<IPostWateringSteps> real_;
    std::vector<std::string>& log_;
};

// The dog's dialogue panel, recording what it is asked to show into the test's record (which outlives
// the panel).
class FakeDialogue final : public Platform::Engine::Component, public INPCDialogueManager {
public:
    struct Call {
        int from, to;
        bool animate, destroy, icon;
        std::function<void()> ended;
    };
    struct Record {
        std::vector<std::string> lines;
        std::vector<Call> calls;
    };
    void SetDialogueData(const NPCDialogueSO& data) override { record->lines = data.DialogueTexts; }
    void DisplayStartDialogue(const std::string&, std::function<void()>) override {}
    void ShowNPCAndHeader() override {}
    void DisplayDialogueStep(int stepNo, int endDialogueStepNo, std::function<void()> endDialogueCallback,
                             bool animateText, bool destroyDialogue,
                             std::optional<Platform::Render::Sprite> addedSprite) override {
        record->calls.push_back({stepNo, endDialogueStepNo, animateText, destroyDialogue,
                                 addedSprite.has_value(), std::move(endDialogueCallback)});
    }
    Record* record = nullptr;
};

class FollowUpsScene : public PlantCardTestSupport::UnlockPopupScene {
protected:
    static constexpr float RestingY = -120;

    void SetUp() override {
        UnlockPopupScene::SetUp();
        manager->GameStateData->OtherTutorialElementState.FirstCardStarDisplayed = true;
        // A player past the first-time tutorial: the close-up records its waterings.
        manager->GameStateData->CurrentTutorialState = TutorialState::TutorialFinished;
        MetricsLog::SetSink(sink);
        MetricsLog::SetSessionCounter([] { return std::optional<int32_t>(1); });
        RegisterScene("PlantCloseup", [this](Platform::Engine::Scene& scene,
                                             const Orvane::Tessary::UI::SceneCanvases& canvases) {
            auto& camera = scene.CreateGameObject("Camera");
            camera.SetTag(Platform::Engine::Camera::MainCameraTag);
            camera.GetTransform().SetLocalPosition({0, 0, -10});
            camera.AddComponent<Platform::Engine::Camera>();
            auto& plant = scene.CreateGameObject("Plant");
            auto& pot = plant.CreateChild("Pot");
            pot.GetTransform().SetLocalPosition({0, -2, 0});
            pot.CreateChild("Parts");
            auto* display = &plant.AddComponent<LSystemPlantDisplayManager>();
            display->Pot = &pot.AddComponent<Platform::Render::SpriteRenderer>();
            display->SetModel(&model);
            closeUp = &scene.CreateGameObject("CloseUp").AddComponent<PlantCloseUpUIManager>();
            closeUp->PlantDisplay = display;
            closeUp->CardUnlocks = cards;
            closeUp->LetterUnlocks = letters;
            closeUp->TreatRewards = treats;
            closeUp->PreviousScreens = screens;
            canvas = &canvases.sceneRoot->GetGameObject();
            AddCloseUpFollowUps(*closeUp, *canvas);
            closeUp->FollowUps = std::make_shared<RecordingSteps>(closeUp->FollowUps, log);
            steps = closeUp->GetGameObject().GetComponentInChildren<PostWateringFollowUps>(true);
            flight = closeUp->GetGameObject().GetComponentInChildren<VorAdiviFlight>(true);
            steps->NewPlantFlow = [this] { log.push_back("new plant"); };
            steps->LoadSceneAnimation = [this](const std::string& name) { fadedTo.push_back(name); };
            steps->LastUnlockedStageText = [] { return std::string("Grow 5 leaves"); };
            steps->DogDialoguePanel =
                Platform::Engine::Template("DogDialoguePanel", [this](GameObject& root) {
                    root.AddComponent<FakeDialogue>().record = &dialogueRecord;
                });
            steps->PlantCardCollectionIcon = "Unlock/Calathea";
            flight->DogTreatBalance = [this] { return balance; };
        });
        Load("PlantCloseup");
        Frame();
    }
    // The shipped texts: the popups' labels and the dog's lines.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        UnlockPopupScene::ComposeProject(context);
        auto strings =
            std::make_shared<Platform::Localization::StringTables>(Platform::Localization::StringTables::Load(
                std::filesystem::path(TESSARY_ASSETS_DIR) / "strings"));
        strings->SetLocale("en");
        context.PlainInstallers.push_back(
            std::make_shared<PlantCardTestSupport::InstanceInstaller<Platform::Localization::StringTables>>(
                strings));
    }
    void TearDown() override {
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter({});
        UnlockPopupScene::TearDown();
    }

    std::vector<FollowUpPopup*> OpenPopups() const {
        std::vector<FollowUpPopup*> open;
        for (auto* popup : canvas->GetComponentsInChildren<FollowUpPopup>())
            if (!popup->GetGameObject().IsDestroyPending())
                open.push_back(popup);
        return open;
    }
    static bool IsStar(const FollowUpPopup& popup) { return popup.GetGameObject().Name() == "CardStarPopup"; }

    // The chain as the player sees it: each popup that opens is read and closed with its button.
    void RunChain(double seconds = 6) {
        closeUp->TriggerUnlockIfAvailable();
        for (int i = static_cast<int>(std::lround(seconds / FrameSeconds)); i > 0; --i) {
            Frame();
            for (FollowUpPopup* popup : OpenPopups()) {
                const std::string kind = IsStar(*popup) ? "star" : "letter";
                popups.push_back(kind);
                EXPECT_EQ(log.back(), kind) << "nothing after the " << kind << " popup before it closes";
                popup->Button->Press();
            }
        }
    }
    float ButtonY() const { return flight->DogTreatButton->AnchoredPosition().y; }
    std::vector<GameObject*> TreatsUnderCloseUp() const {
        std::vector<GameObject*> found;
        for (auto* child : closeUp->GetGameObject().GetTransform().Children())
            if (child->GetGameObject().Name() == "DogTreat")
                found.push_back(&child->GetGameObject());
        return found;
    }

    PlantDisplayTestSupport::OnePlantModel model;
    PlantCloseUpUIManager* closeUp = nullptr;
    PostWateringFollowUps* steps = nullptr;
    VorAdiviFlight* flight = nullptr;
    GameObject* canvas = nullptr;
    std::shared_ptr<StageUnlocks> cards = std::make_shared<StageUnlocks>();
    std::shared_ptr<LetterUnlocks> letters = std::make_shared<LetterUnlocks>();
    std::shared_ptr<TreatRewards> treats = std::make_shared<TreatRewards>();
    std::shared_ptr<PreviousScreenTracker> screens = std::make_shared<PreviousScreenTracker>();
    std::shared_ptr<RecordingMetricsSink> sink = std::make_shared<RecordingMetricsSink>();
    std::vector<std::string> log, popups, fadedTo;
    int balance = 42;
    FakeDialogue::Record dialogueRecord;
};

class FollowUpOrder : public FollowUpsScene, public ::testing::WithParamInterface<ChainRow> {};

TEST_P(FollowUpOrder, ShowsEachResultOnceAndClosingAPopupOpensTheNext) {
    const ChainRow& row = GetParam();
    cards->flag.value = row.stage;
    letters->flag.value = row.letter;
    treats->flag.value = row.treats;
    model.CurrentPlant()->FullyGrown = row.fullyGrown;
    RunChain();
    EXPECT_EQ(log, row.steps);
    std::vector<std::string> expectedPopups;
    if (row.stage)
        expectedPopups.push_back("star");
    if (row.letter)
        expectedPopups.push_back("letter");
    EXPECT_EQ(popups, expectedPopups) << "each popup opened once";
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_FLOAT_EQ(ButtonY(), RestingY) << "the treat button is back in its place";
    EXPECT_TRUE(fadedTo.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ByResults, FollowUpOrder,
    ::testing::Values(
        ChainRow{"Everything", true, true, true, true, {"star", "letter", "treats 3", "new plant"}},
        ChainRow{"StageThenLetter", true, true, false, false, {"star", "letter"}},
        ChainRow{"StageThenTreats", true, false, true, false, {"star", "treats 3"}},
        ChainRow{"LetterThenNewPlant", false, true, false, true, {"letter", "new plant"}},
        ChainRow{"TreatsFlyWhileTheNewPlantFlowStarts", false, false, true, true, {"treats 3", "new plant"}},
        ChainRow{"OnlyFullyGrownStartsTheNewPlantFlowAtOnce", false, false, false, true, {"new plant"}},
        ChainRow{"NothingShowsNothing", false, false, false, false, {}}),
    [](const ::testing::TestParamInfo<ChainRow>& info) { return std::string(info.param.name); });

TEST_F(FollowUpsScene, OnlyFullyGrownReachesTheNewPlantFlowInTheSameFrame) {
    model.CurrentPlant()->FullyGrown = true;
    closeUp->TriggerUnlockIfAvailable();
    EXPECT_EQ(log, (std::vector<std::string>{"new plant"}));
}

TEST_F(FollowUpsScene, TheStarPopupNamesTheCompletedGoalOverItsGreyBackground) {
    cards->flag.value = true;
    closeUp->TriggerUnlockIfAvailable();
    EXPECT_TRUE(OpenPopups().empty()) << "the popup waits for the end of the frame";
    Frame();
    auto open = OpenPopups();
    ASSERT_EQ(open.size(), 1u);
    FollowUpPopup& popup = *open[0];
    Platform::Engine::Transform& root = popup.GetGameObject().GetTransform();
    ASSERT_GE(root.ChildCount(), 2u);
    EXPECT_EQ(popup.GreyBackground.Get(), &root.GetChild(0).GetGameObject());
    EXPECT_EQ(popup.Dialogue.Get(), &root.GetChild(1).GetGameObject());
    ASSERT_GE(root.GetChild(1).ChildCount(), 3u);
    EXPECT_EQ(&popup.GoalText->GetGameObject(), &root.GetChild(1).GetChild(2).GetGameObject())
        << "the goal text is the dialogue's third element";
    EXPECT_EQ(popup.GoalText->GetText(), "<b>Completed: </b>Grow 5 leaves");
}

TEST_F(FollowUpsScene, ASecondTapOnAClosingPopupContinuesTheChainOnce) {
    letters->flag.value = true;
    treats->flag.value = true;
    closeUp->TriggerUnlockIfAvailable();
    Frame();
    auto open = OpenPopups();
    ASSERT_EQ(open.size(), 1u);
    treats->flag.value = true; // a second continuation would find it again
    open[0]->Button->Press();
    open[0]->Button->Press();
    EXPECT_EQ(log, (std::vector<std::string>{"letter", "treats 3"}));
}

TEST_F(FollowUpsScene, TreatsFlyFromThePotIntoTheButtonThenItShowsTheBalance) {
    treats->flag.value = true;
    treats->amount = 3;
    closeUp->TriggerUnlockIfAvailable();
    Advance(0.2);
    EXPECT_LT(ButtonY(), RestingY) << "the button drops";
    EXPECT_TRUE(TreatsUnderCloseUp().empty()) << "the treats wait for the button";
    Advance(0.3 + FrameSeconds);
    EXPECT_FLOAT_EQ(ButtonY(), VorAdiviFlight::ButtonLoweredY);
    auto made = TreatsUnderCloseUp();
    ASSERT_EQ(made.size(), 3u);
    const Platform::Core::Vector3 pot = closeUp->PlantDisplay->Pot->GetTransform().Position();
    for (GameObject* treat : made) {
        EXPECT_TRUE(treat->ActiveSelf());
        const Platform::Core::Vector3 at = treat->GetTransform().Position();
        EXPECT_LE(std::abs(at.x - pot.x), VorAdiviFlight::SpawnSpread + 1e-4f);
        EXPECT_LE(std::abs(at.y - pot.y), VorAdiviFlight::SpawnSpread + 1e-4f);
    }
    Platform::Engine::UI::Text& counter = *flight->CounterText;
    EXPECT_TRUE(counter.GetGameObject().ActiveSelf());
    EXPECT_EQ(counter.GetText(), "+3");
    EXPECT_FLOAT_EQ(counter.Alpha(), 0) << "the counter fades in after 0.8 s";
    Advance(1.2);
    EXPECT_FLOAT_EQ(counter.Alpha(), 1);
    balance = 45;
    Advance(2.0);
    EXPECT_FALSE(counter.GetGameObject().ActiveSelf());
    EXPECT_EQ(flight->DogTreatText->GetText(), "45");
    EXPECT_FLOAT_EQ(ButtonY(), RestingY);
    for (GameObject* treat : TreatsUnderCloseUp())
        EXPECT_FALSE(treat->ActiveSelf()) << "every treat arrived";
    EXPECT_EQ(flight->QueuedTreats(), 3u) << "the treats are back in the queue";
}

TEST_F(FollowUpsScene, NoTreatsMovesTheButtonDownAndUpWithNoCounter) {
    treats->flag.value = true;
    treats->amount = 0;
    closeUp->TriggerUnlockIfAvailable();
    float lowest = ButtonY();
    bool counterShown = false;
    for (int i = 0; i < 90; ++i) {
        Frame();
        lowest = std::min(lowest, ButtonY());
        counterShown = counterShown || flight->CounterText->GetGameObject().ActiveSelf();
    }
    EXPECT_FLOAT_EQ(lowest, VorAdiviFlight::ButtonLoweredY);
    EXPECT_FLOAT_EQ(ButtonY(), RestingY);
    EXPECT_FALSE(counterShown);
    EXPECT_TRUE(TreatsUnderCloseUp().empty());
    EXPECT_EQ(flight->DogTreatText->GetText(), "42");
}

// The first star of a player: where its popup's button leads.
class FirstCardStar : public FollowUpsScene {
protected:
    void SetUp() override {
        FollowUpsScene::SetUp();
        manager->GameStateData->OtherTutorialElementState.FirstCardStarDisplayed = false;
        cards->flag.value = true;
        letters->flag.value = true;
    }
    void PressStar() {
        closeUp->TriggerUnlockIfAvailable();
        Frame();
        auto open = OpenPopups();
        ASSERT_EQ(open.size(), 1u);
        open[0]->Button->Press();
        Frame();
    }
    size_t TutorialEvents() const {
        size_t n = 0;
        for (const auto& e : sink->events)
            if (e.name == "OnDemandTutorialTriggered" &&
                *e.params.Find("TutorialName") ==
                    Platform::Analytics::Value(std::string("FirstCardStarTutorial")))
                ++n;
        return n;
    }
    FakeDialogue* Dialogue() const { return canvas->GetComponentInChildren<FakeDialogue>(true); }
};

TEST_F(FirstCardStar, OnAFreshSaveLeadsToTheCollectionToClaimIt) {
    PressStar();
    EXPECT_EQ(fadedTo, (std::vector<std::string>{"PlantCollectionScene"}));
    EXPECT_EQ(screens->LastScreen(), "PlantCloseup") << "the collection comes back here";
    EXPECT_EQ(TutorialEvents(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"star"})) << "the chain ends in this scene";
    EXPECT_EQ(Dialogue(), nullptr);
}

TEST_F(FirstCardStar, TheCloseUpItselfFadesOutToTheCollection) {
    RegisterScene(PostWateringFollowUps::CollectionSceneName);
    auto& helper = app_->CreateGameObject("AnimationHelper").AddComponent<AnimationHelper>();
    helper.genericBlackPanel = Platform::Engine::Template("GenericBlackPanel", [](GameObject& root) {
        root.AddComponent<Platform::Engine::UI::RectTransform>().Stretch();
        root.AddComponent<Platform::Engine::UI::Image>().SetColor({0, 0, 0, 1});
    });
    steps->LoadSceneAnimation = {};
    PressStar();
    ASSERT_TRUE(helper.BlackPanelObject);
    EXPECT_EQ(helper.BlackPanelObject->Parent(), canvas) << "the black panel covers the close-up";
    Advance(0.6);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), PostWateringFollowUps::CollectionSceneName);
}

TEST_F(FirstCardStar, OnAnUpgradedSaveTheDogExplainsItWithTheCollectionIcon) {
    manager->GameStateData->SaveFileUpgraded = true;
    PressStar();
    EXPECT_TRUE(manager->GameStateData->OtherTutorialElementState.FirstCardStarDisplayed);
    EXPECT_EQ(TutorialEvents(), 1u);
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_TRUE(fadedTo.empty());
    ASSERT_NE(Dialogue(), nullptr);
    FakeDialogue::Record* dialogue = &dialogueRecord;
    ASSERT_EQ(dialogue->lines.size(), 17u) << "the dog's lines of the close-up";
    EXPECT_EQ(dialogue->lines[14], "Open your plant cards here to claim it.");
    EXPECT_TRUE(dialogue->calls.empty()) << "nothing shows before the icon";
    ASSERT_TRUE(held->Finish("Unlock/Calathea", ""));
    Frame();
    ASSERT_EQ(dialogue->calls.size(), 1u);
    const FakeDialogue::Call first = dialogue->calls[0];
    EXPECT_EQ(first.from, 14);
    EXPECT_EQ(first.to, 16);
    EXPECT_FALSE(first.animate);
    EXPECT_TRUE(first.icon);
    EXPECT_FALSE(first.destroy) << "the second part is shown by the same panel";
    ASSERT_TRUE(first.ended);
    first.ended();
    ASSERT_EQ(dialogue->calls.size(), 2u);
    EXPECT_EQ(dialogue->calls[1].from, 15);
    EXPECT_EQ(dialogue->calls[1].to, 17);
    EXPECT_FALSE(dialogue->calls[1].icon);
    EXPECT_TRUE(dialogue->calls[1].destroy);
    Advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"star"})) << "the letter waits for the next watering";
}

TEST_F(FirstCardStar, AnIconThatFailsToLoadShowsNoDialogue) {
    manager->GameStateData->SaveFileUpgraded = true;
    PressStar();
    ASSERT_NE(Dialogue(), nullptr);
    ASSERT_TRUE(held->Fail("Unlock/Calathea", "gone"));
    Frame();
    EXPECT_TRUE(dialogueRecord.calls.empty());
    Frame();
    EXPECT_EQ(Dialogue(), nullptr) << "no empty panel is left over the close-up";
}

TEST_F(FirstCardStar, OnceShownTheStarPopupContinuesTheChain) {
    manager->GameStateData->OtherTutorialElementState.FirstCardStarDisplayed = true;
    RunChain(1);
    EXPECT_EQ(log, (std::vector<std::string>{"star", "letter"}));
    EXPECT_EQ(TutorialEvents(), 0u);
}

// The real box through the follow-ups: steps 14 and 15 with the collection icon at the first, then the
// same box shows 15 and 16 without it and goes; the back button is off meanwhile.
TEST_F(FirstCardStar, TheDogsBoxPlaysBothPartsOfTheStarTutorialThenGoes) {
    steps->DogDialoguePanel = DogDialogueTemplate();
    manager->GameStateData->SaveFileUpgraded = true;
    PressStar();
    auto* box = canvas->GetComponentInChildren<NPCDialogueManager>(true);
    ASSERT_NE(box, nullptr);
    Platform::Engine::Ref<GameObject> alive(&box->GetGameObject());
    ASSERT_TRUE(held->Finish("Unlock/Calathea", ""));
    Frame();
    auto shown = [&] { return box->DialogueText->GetText(); };
    auto iconShown = [&] { return box->ItemIcon->GetGameObject().ActiveSelf(); };
    auto tap = [&] {
        box->NextButton->Press();
        Advance(0.3); // the panel's bump
    };
    EXPECT_EQ(shown(), "Open your plant cards here to claim it.");
    EXPECT_TRUE(iconShown());
    EXPECT_EQ(box->ItemIcon->spriteKey, "Unlock/Calathea");
    tap();
    EXPECT_EQ(shown(), "Each star brings your plant closer to being fully grown.");
    tap();
    EXPECT_EQ(shown(), "Each star brings your plant closer to being fully grown.")
        << "the second part starts at 15";
    EXPECT_FALSE(iconShown());
    tap();
    EXPECT_EQ(shown(), "I'll be right here if you need me. Woof!");
    Frame();
    EXPECT_TRUE(alive);
    tap();
    Frame();
    EXPECT_FALSE(alive) << "the box goes after the last step";
}

} // namespace

#if TESSARY_DEV_TOOLS
#include "game/Plants/PlantCardCollectionSO.h"
#include "game/Plants/PlantCheats.h"

namespace {

using Cheats = FollowUpsScene;

TEST_F(Cheats, TheGiverUnlocksEachCardOfItsListOnce) {
    auto& giver = closeUp->GetGameObject().AddComponent<PlantGiverCheat>();
    auto calathea = std::make_shared<PlantCardSO>();
    calathea->ID = 1;
    giver.Cards = {calathea, nullptr};
    giver.Give();
    giver.Give();
    EXPECT_EQ(RecordsOfCard1(), 1u);
    EXPECT_EQ(UnlockEvents(), 1u);
}

TEST_F(Cheats, TheGrowerMakesThePlantThirstyThenWatersItThroughTheCloseUp) {
    auto& grower = closeUp->GetGameObject().AddComponent<PlantGrowerCheat>();
    grower.PlantDisplay = closeUp->PlantDisplay;
    model.CurrentPlant()->FullyGrown = true;
    grower.Grow();
    EXPECT_EQ(model.CurrentPlant()->Status, PlantStatus::Thirsty);
    EXPECT_TRUE(sink->events.empty());
    Advance(PlantGrowerCheat::GrowDelaySeconds + FrameSeconds);
    EXPECT_EQ(model.CurrentPlant()->Status, PlantStatus::Content);
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].name, "WaterPlant");
    EXPECT_EQ(*sink->events[0].params.Find("WasPlantThirsty"), Platform::Analytics::Value(true));
    EXPECT_EQ(log, (std::vector<std::string>{"new plant"})) << "the follow-ups run";
}

} // namespace
#endif
