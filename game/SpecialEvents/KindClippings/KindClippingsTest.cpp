// The referral event's rules: the manager's counts, the reward ladders and their claims, the
// rare-leaf values, the countdown, the share button and the redeem-a-code button.
#include "game/SpecialEvents/KindClippings/KindClippingsEventDateFetcher.h"
#include "game/SpecialEvents/KindClippings/KindClippingsManager.h"
#include "game/SpecialEvents/KindClippings/KindClippingsRewardButton.h"
#include "game/SpecialEvents/KindClippings/KindClippingsTestSupport.h"
#include "game/SpecialEvents/KindClippings/KindClippingsUpdater.h"
#include "game/SpecialEvents/KindClippings/RedeemCodeButton.h"
#include "game/SpecialEvents/KindClippings/ViralityFeatureExternalSharing.h"
#include "game/UI/Popups.h"
#include "game/ValueObjects/ValueObject.h"
#include "game/Voucher/IManager.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Clock.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace Orvane::Tessary::SpecialEvents::KindClippings {
namespace {

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Testing::EventScene;

Engine::Template KcPanelTemplate() {
    return Engine::Template("TestBlackPanel", [](Engine::GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>().Stretch();
        root.AddComponent<EngineUI::Image>().SetColor({0, 0, 0, 1});
    });
}

// Header and popup text sit on the same root as CloseablePopup, so a test can find an open popup
// among the canvas children, read its header and cancel it. Header is child 0 and Body child 1, in
// order of creation.
Engine::Template KcTextPopupTemplate(const char* name) {
    return Engine::Template(name, [](Engine::GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>().SetSizeDelta({600, 400});
        root.AddComponent<EngineUI::Image>();
        auto& text = root.AddComponent<PopupWithHeaderAndBody>();
        text.header = &root.CreateChild("Header").AddComponent<EngineUI::Text>();
        text.body = &root.CreateChild("Body").AddComponent<EngineUI::Text>();
        root.GetTransform().GetChild(0).GetGameObject().AddComponent<EngineUI::RectTransform>();
        root.GetTransform().GetChild(1).GetGameObject().AddComponent<EngineUI::RectTransform>();
        root.AddComponent<CloseablePopup>().panel = &root;
    });
}

class KindClippingsEvent : public EventScene {
protected:
    // The event's scene: the manager with its share component, and both ladders' five buttons.
    void BuildEvent(std::array<uint32_t, 5> communityGoals = {10, 20, 30, 40, 50}) {
        // The lambda copies the goals and captures the fixture, whose Ref members it fills. Those
        // members are empty until BuildEvent has loaded the scene, so tests must not use them
        // earlier. Save data and voucher counts are set before the call, so that the first refresh
        // already sees them.
        RegisterScene(
            "Event", [this, communityGoals](Engine::Scene& scene, const UI::SceneCanvases& canvases) {
                Engine::GameObject& managerObject = scene.CreateGameObject("KindClippingsManager");
                share = &managerObject.AddComponent<ViralityFeatureExternalSharing>();
                eventManager = &managerObject.AddComponent<KindClippingsManager>();
                // {0} is the place of the player's own voucher code; the tests expect "Join me
                // with KIND7!" from it.
                eventManager->messageBody.sharedString = "Join me with {0}!";
                eventManager->CommunityGoals = communityGoals;
                Engine::GameObject& canvas = canvases.sceneRoot->GetGameObject();
                // Mode 0 is the personal ladder and mode 1 the community one, the same numbers
                // ModeIndex uses for the save entries. The children are named by mode and rung, so
                // personal rung 3 is "Reward03".
                for (int mode = 0; mode < 2; ++mode)
                    for (int rung = 1; rung <= 5; ++rung) {
                        Engine::GameObject& b =
                            canvas.CreateChild("Reward" + std::to_string(mode) + std::to_string(rung));
                        b.AddComponent<EngineUI::RectTransform>().SetSizeDelta({100, 100});
                        b.AddComponent<EngineUI::Image>();
                        b.AddComponent<EngineUI::Button>();
                        // Only personal rung 1 looks for a ShowErrorPopup on its own object, so no
                        // other button is given one.
                        if (mode == 0 && rung == 1) {
                            auto& error = b.AddComponent<ShowErrorPopup>();
                            error.blackPanelTemplate = KcPanelTemplate();
                            error.popupTemplate = KcTextPopupTemplate("TestErrorPopup");
                            errorPopup = &error;
                        }
                        auto& reward = b.AddComponent<KindClippingsRewardButton>();
                        // A new button stands at its defaults, personal rung 1, so both fields
                        // have to be set for each of the ten.
                        reward.mode = static_cast<RewardMode>(mode);
                        reward.goalNumber = rung;
                        reward.canvas = &canvas;
                        rewards[static_cast<size_t>(mode)][static_cast<size_t>(rung - 1)] = &reward;
                    }
            });
        Load("Event");
        Frame();
    }
    // Rungs are counted from 1 as in goalNumber, while the array is indexed from 0. BuildEvent
    // must have run, or the Ref dereferenced here is empty.
    KindClippingsRewardButton& Reward(RewardMode mode, int rung) {
        return *rewards[static_cast<size_t>(mode)][static_cast<size_t>(rung - 1)];
    }
    std::vector<RewardState> States(RewardMode mode) {
        std::vector<RewardState> out;
        for (int rung = 1; rung <= 5; ++rung)
            out.push_back(Reward(mode, rung).State());
        return out;
    }
    // Goes through the Button component instead of calling ClaimPrize, so the interactable flag
    // set by CheckState takes part: a press on a locked rung has no effect. The frame afterwards
    // lets follow-up work finish before the test looks.
    void Press(RewardMode mode, int rung) {
        Reward(mode, rung).GetGameObject().GetComponent<EngineUI::Button>()->Press();
        Frame();
    }

    Engine::Ref<KindClippingsManager> eventManager;
    Engine::Ref<ViralityFeatureExternalSharing> share;
    Engine::Ref<ShowErrorPopup> errorPopup;
    std::array<std::array<Engine::Ref<KindClippingsRewardButton>, 5>, 2> rewards;
};

// One-letter states let a ladder be written as a row, rung 1 first: {R, U, L, L, L} has rung 1
// claimed and rung 2 open.
constexpr auto L = RewardState::Locked;
constexpr auto U = RewardState::Unlocked;
constexpr auto R = RewardState::Redeemed;

struct CountRow {
    const char* name;
    // The number of referrals the voucher fake reports for the player's own code.
    uint32_t own;
    // Goes into the third save entry, which records whether the player has redeemed a friend's
    // code.
    int32_t redeemedEntry;
    int32_t current;
    int32_t goal;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const CountRow& row, std::ostream* os) {
    *os << row.name;
}

class KindClippingsCounts : public KindClippingsEvent, public ::testing::WithParamInterface<CountRow> {};

// The count is the player's own referrals plus at most 1 for a redeemed code, and the goal is one
// above the count but no more than 5. Own 3 with entry 1 gives 4 and goal 5; own 7 gives 7 and the
// goal stays at 5; own 2 with entry 9 gives 3 and goal 4.
TEST_P(KindClippingsCounts, PersonalCountAddsOneForARedeemedCodeAndTheGoalStopsAtFive) {
    const CountRow& row = GetParam();
    vouchers->own = row.own;
    manager->EventSaveData->kindClippingsUnlocks = {0, 0, row.redeemedEntry};
    BuildEvent();
    ASSERT_TRUE(eventManager);
    EXPECT_EQ(eventManager->PersonalCurrent(), row.current);
    EXPECT_EQ(eventManager->PersonalGoal(), row.goal);
    EXPECT_EQ(eventManager->VoucherCode(), "KIND7");
    EXPECT_EQ(share->SharePayload(), "Join me with KIND7!");
    // Must be an ASSERT, because calling back() on an empty vector is undefined. The reported
    // property carries the full count, with the redeemed code included.
    ASSERT_FALSE(metrics->properties.empty());
    EXPECT_EQ(metrics->properties.back().name, "KindClippings_Referrals");
    EXPECT_EQ(metrics->properties.back().value, row.current);
    EXPECT_TRUE(reported_.empty()) << reported_.front();
}

INSTANTIATE_TEST_SUITE_P(Rows, KindClippingsCounts,
                         ::testing::Values(CountRow{"nothing yet", 0, 0, 0, 1},
                                           CountRow{"three own and a redeemed code", 3, 1, 4, 5},
                                           CountRow{"seven own", 7, 0, 7, 5},
                                           CountRow{"a damaged redeemed entry counts once", 2, 9, 3, 4},
                                           CountRow{"a negative redeemed entry counts none", 2, -4, 2, 3}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameterised test names, so "nothing yet" becomes nothing_yet. The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Three own referrals and a redeemed code make a count of 4, which reaches rungs 1 to 4 but not 5.
// Reaching a rung is not enough, though: with nothing claimed only rung 1 opens, and each claim
// opens the next.
TEST_F(KindClippingsEvent, PersonalRungsOneToFourAreClaimedOneAfterTheOther) {
    vouchers->own = 3;
    manager->EventSaveData->kindClippingsUnlocks = {0, 0, 1};
    // Without the claimed Monstera stage, the press on rung 1 would open the error popup and the
    // loop would stop at its first rung.
    SetMonsteraFirstStage(CardStageType::Unlocked);
    BuildEvent();
    EXPECT_EQ(States(RewardMode::Personal), (std::vector<RewardState>{U, L, L, L, L}))
        << "a reached rung above the next one stays locked";
    Press(RewardMode::Personal, 3);
    EXPECT_EQ(Unlocks()[0], 0) << "a locked rung takes no press";
    for (int rung = 1; rung <= 4; ++rung) {
        // An ASSERT inside the loop, since a rung that failed to open makes the later ones
        // meaningless.
        ASSERT_EQ(Reward(RewardMode::Personal, rung).State(), U) << rung;
        Press(RewardMode::Personal, rung);
        EXPECT_EQ(Reward(RewardMode::Personal, rung).State(), R) << rung;
    }
    EXPECT_EQ(States(RewardMode::Personal), (std::vector<RewardState>{R, R, R, R, L}));
    // The personal entry holds the highest claimed rung, not a number of claims. The community
    // entry and the redeemed-code entry must come through four personal claims unchanged.
    EXPECT_EQ(StoredUnlocks(), (std::vector<int32_t>{4, 0, 1}));
    EXPECT_EQ(EventsNamed("KindClippings_RewardClaimed"), 4u);
    const auto& last = metrics->events.back();
    // Find is compared with null before it is dereferenced. The expected value is built from an
    // int32_t because goalNumber has that type.
    ASSERT_NE(last.params.Find("GoalNumber"), nullptr);
    EXPECT_EQ(*last.params.Find("GoalNumber"), Platform::Analytics::Value(int32_t{4}));
    EXPECT_EQ(*last.params.Find("Type"), Platform::Analytics::Value(std::string("Personal")));
    // Card 6 is the default plantCardID, which BuildEvent leaves as it is.
    auto hoya = repository->GetCard(6);
    ASSERT_TRUE(hoya);
    EXPECT_TRUE(repository->HasPlantCardBeenUnlocked(6)) << "the first rung unlocks the HoyaKerrii card";
    EXPECT_TRUE(reported_.empty()) << reported_.front();
}

// Rung 2 is reached and follows the claimed rung 1, so it opens. Rung 3 is reached as well, but 3
// is not 1 + 1, so it stays locked. The button's interactable flag must agree with the state in
// both cases.
TEST_F(KindClippingsEvent, AClaimedFirstRungWithThreeReferralsOpensTheSecondOnly) {
    vouchers->own = 3;
    manager->EventSaveData->kindClippingsUnlocks = {1, 0, 0};
    BuildEvent();
    EXPECT_EQ(States(RewardMode::Personal), (std::vector<RewardState>{R, U, L, L, L}));
    EXPECT_TRUE(
        Reward(RewardMode::Personal, 2).GetGameObject().GetComponent<EngineUI::Button>()->Interactable());
    EXPECT_FALSE(
        Reward(RewardMode::Personal, 3).GetGameObject().GetComponent<EngineUI::Button>()->Interactable());
}

// The count of 1000 is above all five thresholds, so only the rules hold the ladder back. Rung 1
// fails on its threshold of 0 and stays locked, and the others wait for it. Once the entry says 1,
// rung 1 counts as redeemed whatever its threshold, and rung 2 opens because 1000 is at least 20.
TEST_F(KindClippingsEvent, ACommunityRungWithAThresholdOfZeroIsNeverClaimable) {
    vouchers->everyone = 1000;
    BuildEvent({0, 20, 30, 40, 50});
    EXPECT_EQ(States(RewardMode::Community), (std::vector<RewardState>{L, L, L, L, L}));
    manager->EventSaveData->kindClippingsUnlocks = {0, 1, 0};
    // Writing the save data directly raises no event, so the buttons have to be told to recompute.
    KindClippingsRewardButton::Refreshed().Invoke();
    EXPECT_EQ(States(RewardMode::Community), (std::vector<RewardState>{R, U, L, L, L}))
        << "a claim recorded by other means passes over it";
}

// The goal shown is the threshold after the last claimed rung. With rung 1 claimed it is 20, after
// claiming rung 2 it is 30, and with all five claimed there is no next one, so it stays at 50.
TEST_F(KindClippingsEvent, TheCommunityProgressNamesTheNextUnclaimedThreshold) {
    vouchers->everyone = 25;
    manager->EventSaveData->kindClippingsUnlocks = {0, 1, 0};
    std::vector<std::pair<uint32_t, uint32_t>> seen;
    BuildEvent();
    // The event belongs to the manager instance, so the subscription can only be made after
    // BuildEvent. Keeping it in a local keeps it active until the test ends.
    Platform::Subscription watch = eventManager->CommunityGoalUpdated().Add(
        [&](uint32_t current, uint32_t goal) { seen.emplace_back(current, goal); });
    EXPECT_EQ(eventManager->CommunityGoal(), 20u);
    Press(RewardMode::Community, 2);
    EXPECT_EQ(Unlocks()[1], 2);
    ASSERT_FALSE(seen.empty()) << "a community claim refreshes the community count";
    EXPECT_EQ(seen.back(), (std::pair<uint32_t, uint32_t>{25, 30}));
    manager->EventSaveData->kindClippingsUnlocks = {0, 5, 0};
    // Rung 5 cannot be claimed by a press, since the count of 25 is below 50. The entry is
    // therefore set by hand and the manager's claim handler called directly.
    eventManager->OnRewardClaimed(RewardMode::Community);
    Frame();
    EXPECT_EQ(seen.back(), (std::pair<uint32_t, uint32_t>{25, 50}))
        << "the last threshold once all are claimed";
}

// Two referrals reach the first rung, so the button is open and takes the press. The unclaimed
// stage then makes UnlockFirstReward return false, and OnPressed returns before ClaimPrize, which
// leaves save entry, metric event and plant card untouched.
TEST_F(KindClippingsEvent, TheFirstPersonalRungNeedsTheMonsterasFirstStageClaimed) {
    vouchers->own = 2;
    SetMonsteraFirstStage(CardStageType::UnlockedButUnclaimed);
    BuildEvent();
    ASSERT_EQ(Reward(RewardMode::Personal, 1).State(), U);
    Press(RewardMode::Personal, 1);
    EXPECT_EQ(Unlocks(), (std::vector<int32_t>{0, 0, 0}));
    // Checks the disk as well as memory: even a save with unchanged values would have created the
    // file.
    EXPECT_FALSE(std::filesystem::exists(dir_ / EventSaveData::FileName)) << "nothing stored";
    ASSERT_TRUE(errorPopup);
    EXPECT_NE(errorPopup->BlackPanel(), nullptr) << "the error popup opened";
    EXPECT_NE(errorPopup->CancellablePopup(), nullptr);
    EXPECT_EQ(EventsNamed("KindClippings_RewardClaimed"), 0u);
    EXPECT_FALSE(repository->HasPlantCardBeenUnlocked(6));
}

TEST_F(KindClippingsEvent, ARefreshFailureRaisesNothingAndIsReported) {
    vouchers->failure = std::make_exception_ptr(Network::Voucher::Error::ServerError("down"));
    int updated = 0;
    // Subscribed before BuildEvent, because the refreshes under test happen while the scene loads.
    Platform::Subscription watch = KindClippingsManager::Updated().Add([&] { ++updated; });
    std::vector<std::string> unhandled;
    // The handler writes into a local vector, so it has to be removed before the test function
    // returns. That is done straight after BuildEvent, ahead of the ASSERT that could leave the
    // function early.
    Platform::Async::SetUnhandledExceptionHandler(
        [&](std::exception_ptr e) { unhandled.push_back(Platform::Async::DescribeException(e)); });
    BuildEvent();
    Platform::Async::SetUnhandledExceptionHandler(nullptr);
    EXPECT_EQ(updated, 0);
    EXPECT_EQ(eventManager->VoucherCode(), "");
    // Must be an ASSERT, because the next check indexes the vector.
    ASSERT_EQ(unhandled.size(), 2u) << "both refreshes (enable and start) are reported";
    EXPECT_NE(unhandled[0].find("down"), std::string::npos) << unhandled[0];
}

TEST_F(KindClippingsEvent, ASecondManagerDestroysItsOwnObject) {
    BuildEvent();
    Engine::GameObject& second = app_->Scenes().ActiveScene()->CreateGameObject("SecondManager");
    // A frame is run before the check so that the newcomer has started. The reference to its
    // object is not used after that, since the object may no longer exist; what counts is that
    // Instance still names the first manager.
    second.AddComponent<KindClippingsManager>();
    Frame();
    EXPECT_EQ(KindClippingsManager::Instance.Get(), eventManager.Get());
}

TEST_F(KindClippingsEvent, TheShareButtonSharesTheTextAloneAndNothingWhenEmpty) {
    BuildEvent();
    share->ShareText();
    ASSERT_EQ(shareSheet->Requests().size(), 1u);
    EXPECT_EQ(shareSheet->Requests()[0].text, "Join me with KIND7!");
    EXPECT_TRUE(shareSheet->Requests()[0].subject.empty());
    EXPECT_TRUE(shareSheet->Requests()[0].files.empty());
    // An empty text must not open the share sheet, so the number of requests stays at the 1 left
    // by the first share.
    share->SetExternalShareString("");
    share->ShareText();
    EXPECT_EQ(shareSheet->Requests().size(), 1u);
}

// --- rare leaves ---

struct LeafRow {
    const char* name;
    // The whole saved array, which may have the wrong length. The second entry, the community
    // ladder, decides the expected values.
    std::vector<int32_t> unlocks;
    int32_t variants;
    float chance;
    // True when the array is malformed: the updater must then log it and store three zeros.
    bool repaired;
};
void PrintTo(const LeafRow& row, std::ostream* os) {
    *os << row.name;
}

// Uses the plain scene fixture, since the updater is tested without a manager or reward buttons in
// the room.
class KindClippingsLeaves : public EventScene, public ::testing::WithParamInterface<LeafRow> {};

// The number of leaf variants follows the claimed community rungs, held between 0 and 5: entry 3
// gives 3, 9 gives 5 and -3 gives 0. With no variants the chance drops to 0, otherwise it keeps
// the authored 0.15.
TEST_P(KindClippingsLeaves, ClaimedCommunityRungsOpenRareLeaves) {
    const LeafRow& row = GetParam();
    manager->EventSaveData->kindClippingsUnlocks = row.unlocks;
    // The starting value 2 appears in none of the rows, so a match shows that the updater wrote
    // the number. The chance starts at the value expected for open leaves, so the rows with none
    // open are the ones that show a change.
    auto variants = std::make_shared<ValueObjects::IntObject>(2);
    auto chance = std::make_shared<ValueObjects::FloatObject>(0.15f);
    // Capturing by reference is fine here because the scene is loaded inside this same function.
    RegisterScene("Room", [&](Engine::Scene& scene, const UI::SceneCanvases&) {
        auto& updater = scene.CreateGameObject("Updater").AddComponent<KindClippingsUpdater>();
        updater.rareLeafVariantsObject = variants;
        updater.rareLeafChanceObject = chance;
    });
    Load("Room");
    Frame();
    EXPECT_EQ(variants->RuntimeValue(), row.variants);
    EXPECT_FLOAT_EQ(chance->RuntimeValue(), row.chance);
    EXPECT_EQ(Logged("Kind clippings event data was invalid."), row.repaired);
    if (row.repaired) {
        // A repair replaces the whole array and keeps nothing of it: {1, 4} ends as three zeros,
        // not as {1, 4, 0}.
        EXPECT_EQ(StoredUnlocks(), (std::vector<int32_t>{0, 0, 0}));
    }
}

// An empty array and one with two entries are both repaired, because three entries are required.
// Out-of-range numbers in an array of the right length are limited on reading and not reported as
// damage. These names contain only letters, so they need no clean-up for GoogleTest.
INSTANTIATE_TEST_SUITE_P(Rows, KindClippingsLeaves,
                         ::testing::Values(LeafRow{"NoneClaimed", {0, 0, 0}, 0, 0.0f, false},
                                           LeafRow{"ThreeClaimed", {0, 3, 0}, 3, 0.15f, false},
                                           LeafRow{"NineHeldToFive", {0, 9, 1}, 5, 0.15f, false},
                                           LeafRow{"ANegativeEntryOpensNone", {0, -3, 0}, 0, 0.0f, false},
                                           LeafRow{"MissingArrayRepaired", {}, 0, 0.0f, true},
                                           LeafRow{"TwoEntriesRepaired", {1, 4}, 0, 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the countdown ---

class KindClippingsCountdown : public EventScene {
protected:
    // Keeps the base composition and adds a manual clock as the IClock, so that time passes for
    // the countdown only when a test moves it.
    void ComposeProject(Engine::ProjectContext& context) override {
        EventScene::ComposeProject(context);
        context.PlainInstallers.push_back(
            std::make_shared<PlantCardTestSupport::InstanceInstaller<Platform::Core::IClock>>(clock));
    }
    void Build() {
        RegisterScene("Event", [this](Engine::Scene&, const UI::SceneCanvases& canvases) {
            Engine::GameObject& canvas = canvases.sceneRoot->GetGameObject();
            // Each text starts with an authored string, so a test can tell a field that was never
            // written from one set by the fetcher. The returned pointer is owned by the child
            // object and stays valid as long as the scene does.
            auto text = [&canvas](const char* name, const char* authored) {
                Engine::GameObject& o = canvas.CreateChild(name);
                o.AddComponent<EngineUI::RectTransform>();
                auto& t = o.AddComponent<EngineUI::Text>();
                t.SetText(authored);
                return &t;
            };
            Engine::GameObject& holder = canvas.CreateChild("Fetcher");
            auto& f = holder.AddComponent<KindClippingsEventDateFetcher>();
            // Uses the shipped keys and texts, so the expectations below are read from the same
            // data instead of being repeated.
            f.kindClippingsEventDateData = KindClippingsContent::Shipped().dateData;
            f.headerField = text("Header", "authored header");
            f.communityField = text("Community", "authored community");
            f.referField = text("Refer", "authored refer");
            hidden = &canvas.CreateChild("ShareButton");
            // Stands for whatever should vanish at the end of the event; the tests read its active
            // flag.
            f.disableWhenEnded = {hidden};
            fetcher = &f;
        });
        Load("Event");
        Frame();
    }
    // The title data holding `date` under the shipped key and member.
    std::map<std::string, std::string> TitleWith(const std::string& date) const {
        const auto& d = KindClippingsContent::Shipped().dateData;
        // The JSON is put together without escaping, so the date must not contain quotes or
        // backslashes.
        return {{d.eventRootKey, "{\"" + d.keyEntry + "\": \"" + date + "\"}"}};
    }
    std::string Header() const { return fetcher->headerField->GetText(); }
    // Moves the device clock and the frames on together.
    void Pass(double seconds) {
        // The clock moves first, so that a wait that ends during the frames already reads the
        // later time.
        clock->Advance(Platform::Core::TimeSpan::FromSeconds(seconds));
        Advance(seconds);
    }

    // A fixed start keeps the results independent of the day the tests run on. It is a member
    // initialiser, so the clock exists before ComposeProject hands it out.
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>(
        Platform::Core::DateTime(2026, 5, 1, 8, 0, 0, 0, Platform::Core::DateTimeKind::Utc));
    Engine::Ref<KindClippingsEventDateFetcher> fetcher;
    Engine::Ref<Engine::GameObject> hidden;
};

// Clock and frames are moved separately here to show which of them drives the header: the text is
// rewritten only when a wait in frame time ends, and it then shows what the clock says at that
// moment.
TEST_F(KindClippingsCountdown, TheHeaderCountsDownOnWholeMinutesOfTheRemainingTime) {
    Build();
    // The 30 extra seconds are dropped from the text, which shows 4 minutes, but they set the
    // length of the first wait.
    const auto end =
        clock->UtcNow() + Platform::Core::TimeSpan::FromSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 30);
    fetcher->OnTitleDataReceived(TitleWith(end.ToIsoString()));
    EXPECT_EQ(Header(), "2 days, 3 hours, 4 minutes");
    EXPECT_TRUE(fetcher->CountdownRunning());
    // The first wait is the seconds part (30 s): the clock passes a minute boundary at 30 s, the header
    // follows only then.
    clock->Advance(Platform::Core::TimeSpan::FromSeconds(31));
    // The clock now leaves 3 minutes 59 seconds in the minutes part, yet the header still says 4,
    // because only 29 of the 30 seconds of waiting have passed in frames.
    Advance(29);
    EXPECT_EQ(Header(), "2 days, 3 hours, 4 minutes");
    // Brings the frames to 30.2 s, just past the first wait, so the header catches up with the
    // clock.
    Advance(1.2);
    EXPECT_EQ(Header(), "2 days, 3 hours, 3 minutes");
    // Then every 60 s.
    clock->Advance(Platform::Core::TimeSpan::FromSeconds(60));
    // Frames stand at 88.2 s, short of the second wait's end at about 90 s. The 2 seconds that
    // follow cross it, and with the clock 91 s on, 2 minutes 59 seconds remain in the minutes
    // part.
    Advance(58);
    EXPECT_EQ(Header(), "2 days, 3 hours, 3 minutes");
    Advance(2);
    EXPECT_EQ(Header(), "2 days, 3 hours, 2 minutes");
    EXPECT_TRUE(hidden->ActiveSelf());
    // Disabling must end the running countdown.
    fetcher->GetGameObject().SetActive(false);
    EXPECT_FALSE(fetcher->CountdownRunning()) << "the countdown stops when disabled";
}

// An end that has already passed goes straight to the ended state: all three fields change, the
// listed object is hidden and no countdown is started.
TEST_F(KindClippingsCountdown, APastDateShowsTheEndedTextsAndHidesTheListedObjects) {
    Build();
    fetcher->OnTitleDataReceived(TitleWith("2020-01-01T00:00:00Z"));
    const auto& d = KindClippingsContent::Shipped().dateData;
    EXPECT_EQ(Header(), d.headerTextEnded);
    EXPECT_EQ(fetcher->communityField->GetText(), d.communityTextEnded);
    EXPECT_EQ(fetcher->referField->GetText(), d.referTextEnded);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_FALSE(fetcher->CountdownRunning());
}

TEST_F(KindClippingsCountdown, TheEndOfTheCountdownSwitchesToTheEndedTexts) {
    Build();
    fetcher->OnTitleDataReceived(
        TitleWith((clock->UtcNow() + Platform::Core::TimeSpan::FromSeconds(90)).ToIsoString()));
    // 90 seconds are one whole minute and 30 seconds. The shipped format has no singular, hence "1
    // minutes".
    EXPECT_EQ(Header(), "0 days, 0 hours, 1 minutes");
    // 95 seconds take the clock 5 seconds past the end, and the frames pass the 30-second first
    // wait and the 60-second one after it.
    Pass(95);
    EXPECT_EQ(Header(), KindClippingsContent::Shipped().dateData.headerTextEnded);
    EXPECT_FALSE(hidden->ActiveSelf());
}

TEST_F(KindClippingsCountdown, AZoneDesignatorIsThatInstantInLocalTime) {
    // Set before Build, so the scene starts at 09:00 UTC. An end at 10:00 with a Z is then one
    // hour away in whichever time zone the test machine is set to.
    clock->Set(Platform::Core::DateTime(2024, 3, 31, 9, 0, 0, 0, Platform::Core::DateTimeKind::Utc));
    Build();
    fetcher->OnTitleDataReceived(TitleWith("2024-03-31T10:00:00Z"));
    EXPECT_EQ(fetcher->EventTimeRemaining(), Platform::Core::TimeSpan::FromHours(1));
    // The end date is given back as the text that was received, not as a converted time.
    EXPECT_EQ(fetcher->EventEndDate(), "2024-03-31T10:00:00Z");
    // Without a designator the date is the device's local time.
    const auto localEnd = clock->Now().AddHours(2);
    fetcher->OnTitleDataReceived(TitleWith(localEnd.ToIsoString()));
    EXPECT_EQ(fetcher->EventTimeRemaining(), Platform::Core::TimeSpan::FromHours(2));
}

// Each row breaks one step of reading the date: finding the key, finding the member in its JSON,
// and parsing the text. A failure at any step must leave the header alone, start no countdown and
// log which step failed. JSON cut off in the middle is reported like a missing member.
TEST_F(KindClippingsCountdown, AMissingKeyMemberOrDateLeavesTheAuthoredTexts) {
    Build();
    const auto& d = KindClippingsContent::Shipped().dateData;
    struct Row {
        const char* name;
        std::map<std::string, std::string> data;
        std::string logged;
    };
    const std::vector<Row> rows = {
        {"no key", {}, "Failed to get " + d.eventRootKey + " key from PlayFab"},
        {"no member",
         {{d.eventRootKey, "{\"Other\": 1}"}},
         "Failed to get " + d.eventRootKey + "[" + d.keyEntry + "] key from PlayFab"},
        {"not an object",
         {{d.eventRootKey, "[1, 2"}},
         "Failed to get " + d.eventRootKey + "[" + d.keyEntry + "] key from PlayFab"},
        {"an unreadable date", TitleWith("soon"), "\"soon\" is not a date"},
    };
    for (const Row& row : rows) {
        // Recording starts anew for each row, because the second and third expect the same message
        // and an earlier one must not stand in for a later one.
        Platform::Core::Console::StartRecording();
        fetcher->OnTitleDataReceived(row.data);
        EXPECT_EQ(Header(), "authored header") << row.name;
        EXPECT_FALSE(fetcher->CountdownRunning()) << row.name;
        EXPECT_TRUE(Logged(row.logged)) << row.name;
    }
    // Bad data must not be taken for the end of the event, so the listed object stays visible
    // after all the rows.
    EXPECT_TRUE(hidden->ActiveSelf());
}

// --- redeeming a friend's code ---

class KindClippingsRedeem : public KindClippingsEvent {
protected:
    // This scene has a manager and the redeem button but no reward buttons and no share component.
    // Reward, Press, share and errorPopup from the base fixture therefore have nothing behind them
    // in these tests.
    void BuildWithButton() {
        RegisterScene("Redeem", [this](Engine::Scene& scene, const UI::SceneCanvases& canvases) {
            Engine::GameObject& managerObject = scene.CreateGameObject("KindClippingsManager");
            eventManager = &managerObject.AddComponent<KindClippingsManager>();
            Engine::GameObject& canvas = canvases.sceneRoot->GetGameObject();
            Engine::GameObject& b = canvas.CreateChild("RedeemButton");
            b.AddComponent<EngineUI::RectTransform>().SetSizeDelta({200, 100});
            b.AddComponent<EngineUI::Image>();
            b.AddComponent<EngineUI::Button>();
            auto& redeem = b.AddComponent<RedeemCodeButton>();
            redeem.blackPanelTemplate = KcPanelTemplate();
            redeem.texts = KindClippingsContent::Shipped().popups;
            redeem.successPopupTemplate = KcTextPopupTemplate("TestSuccessPopup");
            redeem.errorPopupTemplate = KcTextPopupTemplate("TestErrorPopup");
            // The template body runs anew for each popup that is opened, and each time points
            // entryPopup at the latest one. That is why the test reads the Ref after Open and does
            // not keep an older one.
            redeem.redeemPopupTemplate =
                Engine::Template("TestRedeemPopup", [this](Engine::GameObject& root) {
                    root.AddComponent<EngineUI::RectTransform>().SetSizeDelta({600, 400});
                    root.AddComponent<EngineUI::Image>();
                    root.AddComponent<CloseablePopup>().panel = &root;
                    auto& entry = root.AddComponent<RedeemPopup>();
                    Engine::GameObject& field = root.CreateChild("Code");
                    field.AddComponent<EngineUI::RectTransform>();
                    field.AddComponent<EngineUI::Image>();
                    entry.inputField = &field.AddComponent<EngineUI::InputField>();
                    entryPopup = &entry;
                });
            redeemButton = &redeem;
        });
        Load("Redeem");
        Frame();
    }
    // An ASSERT in a helper leaves only the helper: if no entry popup opens, the calling test goes
    // on and fails at its own checks.
    void Submit(const std::string& text) {
        redeemButton->Open();
        ASSERT_TRUE(entryPopup);
        entryPopup->inputField->SetText(text);
        // Calls the submit handler directly, as the test popup has no button of its own for it.
        // The frame after it gives the redemption time to end before the test reads the outcome.
        entryPopup->OnSubmitButton();
        Frame();
    }
    // The header of the result popup on the canvas, "" when none is up.
    std::string ResultHeader() {
        // Result popups are looked for among the children of the button's parent, next to the
        // button itself.
        auto* canvas = redeemButton->GetGameObject().GetTransform().Parent();
        for (size_t i = 0; canvas && i < canvas->ChildCount(); ++i)
            if (auto* text = canvas->GetChild(i).GetGameObject().GetComponent<PopupWithHeaderAndBody>())
                if (text->header && !canvas->GetChild(i).GetGameObject().IsDestroyPending())
                    return text->header->GetText();
        return "";
    }
    // Cancels whatever closeable popup is on the canvas, whether success or error, then lets 0.7
    // seconds pass so that the black panel has faded out before a test checks that it is gone.
    void CloseResult() {
        auto* canvas = redeemButton->GetGameObject().GetTransform().Parent();
        for (size_t i = 0; i < canvas->ChildCount(); ++i)
            if (auto* popup = canvas->GetChild(i).GetGameObject().GetComponent<CloseablePopup>())
                popup->Cancel();
        Advance(0.7);
    }

    Engine::Ref<RedeemCodeButton> redeemButton;
    Engine::Ref<RedeemPopup> entryPopup;
};

// Follows one successful redemption through all its effects: the code sent, the stored entry, the
// event, the count and the metric. The count goes from 2 to 3 without a reload, because the
// redeemed entry adds 1 to the two own referrals.
TEST_F(KindClippingsRedeem, ATrimmedCodeIsRedeemedOnceCountedAndTheRecordHoldsOne) {
    vouchers->own = 2;
    // The type of the returned voucher decides the outcome: a ReferralCode counts for the event,
    // while another kind ends in the unknown-kind popup.
    vouchers->redeemed = std::make_shared<Tessary::Voucher::Data::ReferralCode>();
    BuildWithButton();
    ASSERT_EQ(eventManager->PersonalCurrent(), 2);
    int raised = 0;
    Platform::Subscription watch = RedeemCodeButton::RedeemedCode().Add([&] { ++raised; });
    // The blanks around the code must be gone from all that follows: the request, VoucherCode and
    // the metric.
    Submit(" ABCD2345 ");
    EXPECT_EQ(vouchers->redeemedCodes, (std::vector<std::string>{"ABCD2345"}));
    EXPECT_EQ(redeemButton->VoucherCode(), "ABCD2345");
    EXPECT_EQ(StoredUnlocks(), (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(eventManager->PersonalCurrent(), 3) << "the redemption counts at once";
    ASSERT_EQ(EventsNamed("RedeemedCode"), 1u);
    const auto& logged = metrics->events.back();
    EXPECT_EQ(*logged.params.Find("State"), Platform::Analytics::Value(std::string("Success")));
    EXPECT_EQ(*logged.params.Find("Code"), Platform::Analytics::Value(std::string("ABCD2345")));
    EXPECT_EQ(ResultHeader(), "");
    CloseResult();
    EXPECT_EQ(redeemButton->BlackPanel(), nullptr) << "closing the success popup fades the panel out";
    Submit("EFGH6789");
    // The third entry is a flag and not a counter, so it stays at 1 instead of going to 2.
    EXPECT_EQ(StoredUnlocks(), (std::vector<int32_t>{0, 0, 1})) << "a second success leaves the entry at 1";
}

// Closing the entry popup without submitting has to take the black panel away as well, and must
// neither call the voucher service nor log a metric event.
TEST_F(KindClippingsRedeem, ClosingTheEntryPopupUnsubmittedSendsNothing) {
    BuildWithButton();
    redeemButton->Open();
    // Both are checked before use, since Cancel is called through entryPopup on the next line.
    ASSERT_TRUE(entryPopup && redeemButton->BlackPanel());
    entryPopup->Closeable()->Cancel();
    Advance(0.7);
    EXPECT_TRUE(vouchers->redeemedCodes.empty());
    EXPECT_EQ(redeemButton->BlackPanel(), nullptr);
    EXPECT_EQ(EventsNamed("RedeemedCode"), 0u);
}

struct FailureRow {
    const char* name;
    // An exception_ptr lets one table hold voucher errors of different classes next to a plain
    // std::runtime_error.
    std::exception_ptr failure;
    std::string header;
    // The State value in the metric, which is the class name without its namespace, such as
    // "OwnVoucher" or "runtime_error".
    std::string state;
    // Whether the failure is also logged as unhandled. In the rows below that holds for the two
    // that end in the connection popup.
    bool unhandled;
};
void PrintTo(const FailureRow& row, std::ostream* os) {
    *os << row.name;
}

class KindClippingsRedeemFailures : public KindClippingsRedeem,
                                    public ::testing::WithParamInterface<FailureRow> {};

// Whatever goes wrong, the player gets a popup with the matching header, nothing is saved, the
// metric names the failure and the panel disappears after closing.
TEST_P(KindClippingsRedeemFailures, EachFailureEndsInItsPopupAndThePanelGoes) {
    const FailureRow& row = GetParam();
    vouchers->redeemFailure = row.failure;
    BuildWithButton();
    Submit("CODE1");
    EXPECT_EQ(ResultHeader(), row.header);
    EXPECT_EQ(Unlocks(), (std::vector<int32_t>{0, 0, 0}));
    // Guards the call to back() on the next line, which needs at least one event.
    ASSERT_GE(EventsNamed("RedeemedCode"), 1u);
    EXPECT_EQ(*metrics->events.back().params.Find("State"), Platform::Analytics::Value(row.state));
    EXPECT_EQ(Logged("Unhandled error: "), row.unhandled);
    CloseResult();
    EXPECT_EQ(redeemButton->BlackPanel(), nullptr);
}

namespace VE = Network::Voucher::Error;
// Bound during static initialisation, so the shipped file is read before the first test starts.
// The rows below take their expected headers from it.
const auto& KcPopups = KindClippingsContent::Shipped().popups;

// Several failures can share a popup and still be told apart in the metric: AlreadyRedeemed and
// AlreadyRedeemedType both show the only-once text but report their own state. An error that is
// not a voucher failure at all gets the same connection text as a server error.
INSTANTIATE_TEST_SUITE_P(
    Rows, KindClippingsRedeemFailures,
    ::testing::Values(FailureRow{"Invalid", std::make_exception_ptr(VE::Invalid()),
                                 KcPopups.notFoundErrorText.header, "Invalid", false},
                      FailureRow{"AlreadyRedeemed", std::make_exception_ptr(VE::AlreadyRedeemed()),
                                 KcPopups.onlyOnceErrorText.header, "AlreadyRedeemed", false},
                      FailureRow{"AlreadyRedeemedType", std::make_exception_ptr(VE::AlreadyRedeemedType()),
                                 KcPopups.onlyOnceErrorText.header, "AlreadyRedeemedType", false},
                      FailureRow{"OutOfRedemptions", std::make_exception_ptr(VE::OutOfRedemptions()),
                                 KcPopups.noRedemptionsRemaining.header, "OutOfRedemptions", false},
                      FailureRow{"OwnVoucher", std::make_exception_ptr(VE::OwnVoucher()),
                                 KcPopups.ownCodeErrorText.header, "OwnVoucher", false},
                      FailureRow{"ExpiredVoucher", std::make_exception_ptr(VE::ExpiredVoucher()),
                                 KcPopups.eventFinishedErrorText.header, "ExpiredVoucher", false},
                      FailureRow{"NewUsersOnlyVoucher", std::make_exception_ptr(VE::NewUsersOnlyVoucher()),
                                 KcPopups.notEligibleErrorText.header, "NewUsersOnlyVoucher", false},
                      FailureRow{"ServerError", std::make_exception_ptr(VE::ServerError("down")),
                                 KcPopups.connectionErrorText.header, "ServerError", true},
                      FailureRow{"NotAVoucherFailure",
                                 std::make_exception_ptr(std::runtime_error("login lost")),
                                 KcPopups.connectionErrorText.header, "runtime_error", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The log carries the class name with its namespaces, while the metric in the table above has only
// "ServerError".
TEST_F(KindClippingsRedeem, AServerErrorLogsTheFullClassName) {
    vouchers->redeemFailure = std::make_exception_ptr(Network::Voucher::Error::ServerError("down"));
    BuildWithButton();
    Submit("CODE1");
    EXPECT_TRUE(Logged("Unhandled error: Orvane::Tessary::Network::Voucher::Error::ServerError"));
}

// The redemption itself succeeds here, but an ItemBundle is not a referral, so the third entry
// stays 0 and the player sees the unknown-kind text.
TEST_F(KindClippingsRedeem, AnotherKindOfVoucherShowsTheUnknownKindPopup) {
    vouchers->redeemed = std::make_shared<Tessary::Voucher::Data::ItemBundle>();
    BuildWithButton();
    Submit("BUNDLE");
    EXPECT_EQ(ResultHeader(), KindClippingsContent::Shipped().popups.unknownVoucherTypeText.header);
    EXPECT_TRUE(Logged("Unknown voucher type: ItemBundle"));
    EXPECT_EQ(Unlocks(), (std::vector<int32_t>{0, 0, 0}));
}

// --- the authored file ---

TEST(KindClippingsContentFile, TheShippedFileReadsAndFaultsAreNamed) {
    // The countdown tests compare against this format written out in full, so a change to the
    // shipped wording has to be made in both places.
    const auto& shipped = KindClippingsContent::Shipped();
    EXPECT_EQ(shipped.dateData.headerTextActive, "{0} days, {1} hours, {2} minutes");
    EXPECT_NE(shipped.messageBody.sharedString.find("{0}"), std::string::npos);
    const std::string text = *Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                           KindClippingsContent::ShippedFile);
    struct Row {
        const char* name;
        std::string from;
        std::string to;
        std::string named;
    };
    // Each row damages the shipped text in one place and gives the word the error message must
    // contain. The search strings have to match the file exactly, spaces included, so new
    // thresholds or a new ratio in the file must be copied here. The last row deletes the first
    // opening brace, which leaves text that is no longer JSON.
    const std::vector<Row> rows = {
        {"a missing threshold", "[50, 150, 400, 800, 1500]", "[50, 150, 400, 800]", "communityGoals"},
        {"a negative threshold", "[50, 150, 400, 800, 1500]", "[50, 150, -1, 800, 1500]",
         "communityGoals[2]"},
        {"a ratio above 1", "\"groundToAirRatio\": 0.6", "\"groundToAirRatio\": 1.5", "groundToAirRatio"},
        {"a ratio below 0", "\"groundToAirRatio\": 0.6", "\"groundToAirRatio\": -0.1", "groundToAirRatio"},
        {"a missing popup", "\"ownCodeErrorText\"", "\"ownCode\"", "ownCodeErrorText"},
        {"not JSON", "{", "", "cannot be read"},
    };
    for (const Row& row : rows) {
        std::string changed = text;
        const auto at = changed.find(row.from);
        // Stops with the row's name when its search string is no longer in the file; replace would
        // otherwise throw std::out_of_range for npos.
        ASSERT_NE(at, std::string::npos) << row.name;
        changed.replace(at, row.from.size(), row.to);
        try {
            KindClippingsContent::Read(changed);
            // Reached only when Read did not throw. Just the content error is caught, so another
            // exception type also fails the test.
            ADD_FAILURE() << row.name << " was accepted";
        } catch (const KindClippingsContentError& e) {
            EXPECT_NE(std::string(e.what()).find(row.named), std::string::npos)
                << row.name << ": " << e.what();
        }
    }
    // A placeholder without a matching argument is left as it stands: with two arguments {0} and
    // {1} are filled, {2} and {9} remain.
    EXPECT_EQ(FormatIndexed("{0}/{1} {2} {9}", {"a", "b"}), "a/b {2} {9}");
}

} // namespace
} // namespace Orvane::Tessary::SpecialEvents::KindClippings
