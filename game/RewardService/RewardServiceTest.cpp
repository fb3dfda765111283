/*
 * Drives the reward service over a real claim store and a modal stack, and checks what is granted,
 * saved and shown. A test passes counting rewards to `rewards_`, runs frames so that the screen
 * can open and fill, then reads it back with `Top` and `ShownTitles`. Grants happen inside the
 * call itself, so a test that checks only them runs no frames. The returned task follows the
 * screen: it stays open while the screen is up and completes when the screen starts to hide, is
 * destroyed, or could not be made.
 */
#include "game/RewardService/RewardTestSupport.h"
#include "game/RewardService/Types/Rewards.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::RewardService::Testing {
namespace {

using NonceService::Nonce;
using UI::BaseRegularRewardScreen;
using UI::RegularRewardScreenMultiple;
using UI::RegularRewardScreenSingle;

class RewardServiceTest : public RewardScreenTest {};

TEST_F(RewardServiceTest, AClaimedKeyShowsTheRewardsWithoutGrantingThem) {
    auto reward = LinesReward::Titled({"Fern pot"});
    // Claiming straight in the save data stands for an earlier grant of the same key. The service
    // then finds the key taken, leaves `grants` at 0 and still opens the screen.
    ASSERT_TRUE(saveData_->TryClaim(Nonce("moment_Fern")));
    auto task = rewards_->GrantAndDisplay(Nonce("moment_Fern"), reward);
    Frames(2);
    EXPECT_EQ(reward->grants, 0);
    auto* screen = Top<RegularRewardScreenSingle>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ShownTitles(screen->RootObject()), std::vector<std::string>{"Fern pot"});
    EXPECT_FALSE(task.IsCompleted());
}

TEST_F(RewardServiceTest, AFreshKeyGrantsTheWholeListOnceAndSavesAtOnce) {
    auto first = std::make_shared<CountedReward>();
    auto second = std::make_shared<CountedReward>();
    RewardList list{first, second};
    rewards_->GrantWithoutDisplaying(Nonce("k"), list);
    // The repeat finds "k" claimed, so neither the grants nor the save count moves. The claim
    // covers the list as a whole, not each reward in it.
    rewards_->GrantWithoutDisplaying(Nonce("k"), list);
    EXPECT_EQ(first->grants, 1);
    EXPECT_EQ(second->grants, 1);
    EXPECT_EQ(saveSystem_->asked, 1);
    EXPECT_EQ(saveData_->ClaimedNonces(), std::vector<std::string>{"k"});
    EXPECT_EQ(Children(), 0u) << "nothing shown";
    // Without a key every call grants.
    rewards_->GrantWithoutDisplaying(list);
    rewards_->GrantWithoutDisplaying(std::shared_ptr<IReward>(first));
    // One grant under the key, one from the list without a key and one from the single reward make
    // 3.
    EXPECT_EQ(first->grants, 3);
}

TEST_F(RewardServiceTest, TwoShownRewardsAndABuildingGrantAllAndShowTheMultipleScreen) {
    auto a = LinesReward::Titled({"Lamp"});
    auto b = LinesReward::Titled({"Rug"});
    auto building = std::make_shared<CountedReward>();
    auto task = rewards_->GrantAndDisplay(RewardList{a, b, building});
    Frames(2);
    // The sum covers all three rewards, while only the two `LinesReward` objects can give lines.
    // The building is granted but adds no renderer, hence 3 grants and 2 active lines.
    EXPECT_EQ(a->grants + b->grants + building->grants, 3);
    auto* screen = Top<RegularRewardScreenMultiple>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ShownTitles(screen->RootObject()), (std::vector<std::string>{"Lamp", "Rug"}));
    EXPECT_EQ(screen->NumActiveRenderers(), 2);
}

// The screen is chosen by the number of rewards: one reward with three lines counts as 1 and gets
// the single screen, which shows "Blue pot" and warns about the rest.
TEST_F(RewardServiceTest, OneRewardOfThreeLinesGoesToTheSingleScreenWhichShowsTheFirst) {
    auto pots = LinesReward::Titled({"Blue pot", "Red pot", "Gold pot"});
    auto shown = rewards_->GrantAndDisplay(RewardList{pots});
    Frames(2);
    auto* screen = Top<RegularRewardScreenSingle>();
    ASSERT_NE(screen, nullptr) << "rewards are counted, not lines";
    EXPECT_EQ(ShownTitles(screen->RootObject()), std::vector<std::string>{"Blue pot"});
    EXPECT_EQ(Warnings(RegularRewardScreenSingle::MultipleWarning), 1);
}

TEST_F(RewardServiceTest, OnlyAHiddenRewardGivesAnEmptySingleScreenAndAWarning) {
    // A `CountedReward` has no display interface, so the screen opens with nothing to fill it.
    auto story = std::make_shared<CountedReward>();
    auto shown = rewards_->GrantAndDisplay(RewardList{story});
    Frames(2);
    EXPECT_EQ(story->grants, 1);
    auto* screen = Top<RegularRewardScreenSingle>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(ShownTitles(screen->RootObject()).empty());
    EXPECT_EQ(Warnings(BaseRegularRewardScreen::NoRewardsWarning), 1);
}

TEST_F(RewardServiceTest, AnItemPackInTheListIsSkippedWithOneWarningAndTheRestIsGranted) {
    // Recording has to start before the call, because the warning is written while the list is
    // being granted.
    Platform::Core::Console::StartRecording();
    auto before = LinesReward::Titled({"Lamp"});
    auto after = LinesReward::Titled({"Rug"});
    // The pack sits between two ordinary rewards, so the count on `after` proves that the loop
    // went on past it.
    auto pack = std::make_shared<Types::ItemPackReward>();
    pack->ItemPackId = 77;
    auto shown = rewards_->GrantAndDisplay(Nonce("pack"), RewardList{before, pack, after});
    EXPECT_EQ(before->grants, 1);
    EXPECT_EQ(after->grants, 1);
    int warnings = 0;
    for (const auto& line : Platform::Core::Console::Recorded())
        if (line.text.find("item pack 77") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

// The order is claim, grant, show. An exception from a grant leaves the call at once, so `later`
// is not reached and no screen opens, but the claim of "f" stays recorded.
TEST_F(RewardServiceTest, AFailingGrantStopsTheListBeforeAnythingIsShown) {
    struct Failing final : IReward {
        void Grant() override { throw std::runtime_error("no"); }
    };
    auto later = std::make_shared<CountedReward>();
    EXPECT_THROW(rewards_->GrantAndDisplay(Nonce("f"), RewardList{std::make_shared<Failing>(), later}),
                 std::runtime_error);
    EXPECT_EQ(later->grants, 0);
    EXPECT_EQ(Children(), 0u);
    EXPECT_EQ(saveData_->ClaimedNonces(), std::vector<std::string>{"f"}) << "the claim was made first";
}

TEST_F(RewardServiceTest, TheTaskCompletesWhenTheHideStarts) {
    auto task = rewards_->DisplayWithoutGranting(LinesReward::Titled({"Lamp"}));
    Frames(3);
    EXPECT_FALSE(task.IsCompleted());
    auto* screen = Top();
    ASSERT_NE(screen, nullptr);
    // The task is checked straight after this call, with no frame in between; the screen itself is
    // gone only after the `Until` below has let the hide run.
    screen->HideAndDestroy();
    EXPECT_TRUE(task.IsCompleted()) << "at the start of the hide, not its end";
    Until(2);
    EXPECT_EQ(Children(), 0u);
}

TEST_F(RewardServiceTest, TheTaskCompletesOnceWhenTheScreenGoesWithoutAHide) {
    auto task = rewards_->DisplayWithoutGranting(LinesReward::Titled({"Lamp"}));
    // A counter is used because `IsCompleted` alone could not tell one completion from two.
    int continuations = 0;
    task.OnCompleted([&] { ++continuations; });
    Frames(1);
    auto* screen = Top();
    ASSERT_NE(screen, nullptr);
    screen->RootObject().Destroy(); // its scene unloaded
    Frames(2);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(continuations, 1);
}

TEST_F(RewardServiceTest, ACallbackSeesTheScreenBeforeAnyLineShows) {
    auto reward = LinesReward::Titled({"Lamp"});
    int calls = 0;
    // The placeholder shows that the callback really assigned `seen`: if it had not run, the list
    // would still hold "unset" and the empty check would fail.
    std::vector<std::string> seen{"unset"};
    auto shown = rewards_->GrantAndDisplay<RegularRewardScreenSingle>(
        reward,
        ::Orvane::Tessary::UI::Modal::ScreenTemplate<RegularRewardScreenSingle>(
            screens_.RegularRewardScreenSingle),
        [&](RegularRewardScreenSingle& screen) {
            ++calls;
            seen = ShownTitles(screen.RootObject());
        });
    // The callback saw the screen before this point; the frames then let the line be filled in.
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(reward->grants, 1);
    EXPECT_EQ(ShownTitles(Top()->RootObject()), std::vector<std::string>{"Lamp"});
}

// The template is typed for the multiple screen but holds the single one. The service goes by the
// screen that was really made, so it leaves out the callback and fills the screen as usual.
TEST_F(RewardServiceTest, ACallbackForAnotherScreenTypeIsSkipped) {
    Platform::Core::Console::StartRecording();
    int calls = 0;
    auto shown = rewards_->DisplayWithoutGranting<RegularRewardScreenMultiple>(
        RewardList{LinesReward::Titled({"Lamp"})},
        ::Orvane::Tessary::UI::Modal::ScreenTemplate<RegularRewardScreenMultiple>(
            screens_.RegularRewardScreenSingle),
        [&](RegularRewardScreenMultiple&) { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 0);
    ASSERT_NE(Top<RegularRewardScreenSingle>(), nullptr) << "the screen is still shown and filled";
    EXPECT_EQ(ShownTitles(Top()->RootObject()), std::vector<std::string>{"Lamp"});
}

TEST_F(RewardServiceTest, WithoutAModalStackTheTaskCompletesAtOnce) {
    auto modal = std::make_shared<::Orvane::Tessary::UI::Modal::DefaultManager>(
        ::Orvane::Tessary::UI::Modal::ShippedScreens::FromValues(::Orvane::Tessary::UI::ScreenValues())
            .ModalChainContainer,
        std::make_shared<::Orvane::Tessary::UI::DefaultCanvasManager>());
    // This second service shares the claim store and templates of the fixture but uses a modal
    // manager whose canvas manager has had nothing registered by the test. The grant does not
    // depend on the screen, so it still happens, and the task does not wait for one.
    RewardService::Manager unshown(modal, nonces_, screens_.AsTemplates());
    auto reward = LinesReward::Titled({"Lamp"});
    auto task = unshown.GrantAndDisplay(reward);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(reward->grants, 1);
}

// A default-made template holds no screen. The reward is granted all the same, and the callback,
// which fails the test if it runs, must stay uncalled.
TEST_F(RewardServiceTest, AnEmptyTemplateShowsNothingAndCompletesAtOnce) {
    auto reward = LinesReward::Titled({"Lamp"});
    auto task = rewards_->GrantAndDisplay<RegularRewardScreenSingle>(
        reward, ::Orvane::Tessary::UI::Modal::ScreenTemplate<RegularRewardScreenSingle>(),
        [](RegularRewardScreenSingle&) { FAIL() << "no screen was made"; });
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(reward->grants, 1);
    EXPECT_EQ(Children(), 0u);
}

} // namespace
} // namespace Orvane::Tessary::RewardService::Testing
