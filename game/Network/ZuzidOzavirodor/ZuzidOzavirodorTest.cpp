// The expedition's community progress: the record's milestone arithmetic, the cached source, and the
// client's two functions against the offline title.
#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Network/Moments/MomentsTestSupport.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/ZuzidOzavirodor/MockManager.h"
#include "game/Network/ZuzidOzavirodor/PlayFabAzureManager.h"
#include "game/Woodlands/EventProgress.h"

#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <deque>

namespace Orvane::Tessary::Network::ZuzidOzavirodor {
namespace {

using Testing::KindOf;
using Woodlands::EventProgress;

// One table row: milestones and count go in, index and fraction are expected back. The index is
// the number of milestones reached, so it is 0 before the first and equals the list's size after
// the last.
struct ProgressCase {
    const char* name;
    std::vector<int32_t> milestones;
    int32_t count;
    int32_t index;
    float fraction;
};

class ExpeditionProgress : public ::testing::TestWithParam<ProgressCase> {};

// Both answers come from the same configuration and count, so each row checks them together. The
// fraction is a float quotient and is compared with a tolerance.
TEST_P(ExpeditionProgress, CountsTheMilestonesReachedAndTheWayToTheNext) {
    const auto& row = GetParam();
    Config::Data::Woodlands config;
    config.ExplorationMilestones = row.milestones;
    EventProgress progress(config, row.count);
    EXPECT_EQ(progress.GlobalCount(), row.count);
    EXPECT_EQ(progress.CurrentUnlockedMilestoneIndex(), row.index);
    EXPECT_NEAR(progress.ProgressToNextMilestone(), row.fraction, 1e-4);
}

const std::vector<int32_t> ExpeditionDefaults{100000, 200000, 300000};

// With 150000, the milestone at 100000 is reached and the way to 200000 is (150000 - 100000) /
// (200000 - 100000) = 0.5. A count equal to a milestone has reached it, and the fraction starts
// again from 0. Past the last milestone there is no next one, so the fraction stays at 1; an empty
// list reads the same way, with index 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpeditionProgress,
    ::testing::Values(ProgressCase{"Nothing", ExpeditionDefaults, 0, 0, 0},
                      ProgressCase{"JustBelowTheFirst", ExpeditionDefaults, 99999, 0, 0.99999f},
                      ProgressCase{"TheFirst", ExpeditionDefaults, 100000, 1, 0},
                      ProgressCase{"HalfwayToTheSecond", ExpeditionDefaults, 150000, 1, 0.5f},
                      ProgressCase{"TheLast", ExpeditionDefaults, 300000, 3, 1},
                      ProgressCase{"FarBeyond", ExpeditionDefaults, 1000000000, 3, 1},
                      ProgressCase{"NoMilestones", {}, 5000, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers each GetProgress when the test says so.
class ExpeditionClient final : public IManager {
public:
    // Each call leaves an unfinished source in the queue, so the queue's size is the number of
    // calls still waiting. The tests use it to tell a fetch from a cached answer.
    Platform::Async::Task<EventProgress> GetProgress() override {
        pending.emplace_back();
        return pending.back().Task();
    }
    Platform::Async::Task<PathwordReply> GetPathwordFromClue() override {
        return Platform::Async::Task<PathwordReply>::FromResult(PathwordReply("Sunrise"));
    }
    void Answer(int32_t count) {
        // The source leaves the queue before it is completed, so a waiter that resumes and calls
        // GetProgress again finds only calls that are still open. Calls are answered oldest first,
        // and at least one must be waiting.
        auto next = std::move(pending.front());
        pending.pop_front();
        // Only the count is read from these answers, so a default-built configuration is enough.
        next.SetResult(EventProgress(Config::Data::Woodlands{}, count));
    }
    void Fail() {
        auto next = std::move(pending.front());
        pending.pop_front();
        next.SetException(std::make_exception_ptr(std::runtime_error("offline")));
    }
    std::deque<Platform::Async::CompletionSource<EventProgress>> pending;
};

TEST(ExpeditionProgressSource, KeepsAFetchForItsTimeToLiveOnTheUnscaledClock) {
    auto config = std::make_shared<Moments::Testing::UnreadyConfig>();
    auto client = std::make_shared<ExpeditionClient>();
    double now = 1000;
    // The clock lambda captures now by reference, so the test moves time by changing the number
    // and needs no sleeping.
    auto source = std::make_shared<Woodlands::EventProgressSource>(config, client, [&] { return now; });
    // Keeps the count of every notification in order, so a repeated value is visible as a second
    // entry.
    std::vector<int32_t> heard;
    auto listening =
        source->OnProgressChanged().Add([&](const EventProgress& p) { heard.push_back(p.GlobalCount()); });

    auto first = source->GetProgress(false);
    ASSERT_EQ(client->pending.size(), 1u) << "the first request always fetches";
    client->Answer(25000);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.GetResult()->GlobalCount(), 25000);

    // The clock stands at 1029, 29 s after the fetch at 1000 and just inside the 30 s window.
    now += 29;
    auto cached = source->GetProgress(false);
    EXPECT_TRUE(client->pending.empty()) << "within 30 s: the cache";
    EXPECT_EQ(cached.GetResult()->GlobalCount(), 25000);
    (void)source->GetProgress(true);
    // The cache is still fresh here, so this call can only come from the forced request.
    ASSERT_EQ(client->pending.size(), 1u) << "forced: a call";
    client->Fail();
    EXPECT_EQ(heard, (std::vector<int32_t>{25000})) << "a failure says nothing";

    // The hand-over happens at 1029 with the same count as the cached one. The second entry in the
    // list shows that listeners are told without a comparison of values.
    source->UseNewProgress(EventProgress(Config::Data::Woodlands{}, 25000));
    EXPECT_EQ(heard, (std::vector<int32_t>{25000, 25000})) << "a hand-over notifies, also unchanged";
    // Now 1058: 58 s after the fetch but 29 s after the hand-over. An answer without a call proves
    // that the window is measured from the hand-over.
    now += 29;
    (void)source->GetProgress(false);
    EXPECT_TRUE(client->pending.empty()) << "the hand-over restarted the window";
    // The clock jumps back to -2542, before the hand-over. A negative age counts as fresh, so a
    // clock that runs backwards causes no fetch.
    now -= 3600;
    (void)source->GetProgress(false);
    EXPECT_TRUE(client->pending.empty());
    // The clock reaches 1089, which is 60 s after the hand-over at 1029 and so past the window.
    now += 3600 + 31;
    (void)source->GetProgress(false);
    EXPECT_EQ(client->pending.size(), 1u) << "stale: a call";
    client->pending.clear();
}

struct ExpeditionClientTest : Testing::ClientFixture {
    // Declared before client because members are initialised in declaration order and the client
    // is built from this pointer.
    std::shared_ptr<Moments::Testing::UnreadyConfig> config =
        std::make_shared<Moments::Testing::UnreadyConfig>();
    std::shared_ptr<PlayFabAzureManager> client =
        std::make_shared<PlayFabAzureManager>(BackendClient(), Manager(), config);
};

// Both answers are set up before the first call. The error code -1 accompanies a successful reply
// here, while the next test shows 2 turning into a failure.
TEST_F(ExpeditionClientTest, BothFunctionsGoWithoutAPayloadAndAnswerTheirMember) {
    LogIn();
    AnswerOk("ZuzidOzavirodorGetProgress", R"({"ErrorCode":-1,"GlobalCount":150000})");
    AnswerOk("ZuzidOzavirodorGetPathwordFromClue", R"({"ErrorCode":-1,"Pathword":"Sunrise"})");
    auto progress = Finish(client->GetProgress());
    ASSERT_TRUE(progress.IsCompletedSuccessfully()) << KindOf(progress.Exception());
    // The reply carries only the count; index and fraction are worked out from the milestones in
    // the configuration. 150000 gives 1 and 0.5, as in the HalfwayToTheSecond row.
    EXPECT_EQ(progress.GetResult().CurrentUnlockedMilestoneIndex(), 1) << "the defaults, as they stand";
    EXPECT_FLOAT_EQ(progress.GetResult().ProgressToNextMilestone(), 0.5f);
    EXPECT_EQ(ParameterOf("ZuzidOzavirodorGetProgress"), "none");
    EXPECT_EQ(LastBodyOf("ZuzidOzavirodorGetProgress")["GeneratePlayStreamEvent"], true);
    auto pathword = Finish(client->GetPathwordFromClue());
    ASSERT_TRUE(pathword.IsCompletedSuccessfully()) << KindOf(pathword.Exception());
    EXPECT_EQ(pathword.GetResult().Pathword, "Sunrise");
}

// The request itself is answered, so the failure comes from the code in the body. The message is
// searched for rather than compared whole, because the described text may hold more than this
// part.
TEST_F(ExpeditionClientTest, AnErrorCodeFailsWithTheCommonHandlersMessage) {
    LogIn();
    AnswerOk("ZuzidOzavirodorGetProgress", R"({"ErrorCode":2})");
    auto progress = Finish(client->GetProgress());
    ASSERT_TRUE(progress.IsFaulted());
    EXPECT_NE(KindOf(progress.Exception()).find("Unknown errorCode '2'"), std::string::npos)
        << KindOf(progress.Exception());
}

TEST(ExpeditionMockSettings, TheShippedFileReadsAndBrokenOnesAreRefused) {
    auto text = Platform::Files::ReadAllText(MockSettings::DefaultFile());
    ASSERT_TRUE(text);
    const MockSettings shipped = MockSettings::FromJsonText(*text);
    EXPECT_EQ(shipped.currentGlobalCount, 25000);
    EXPECT_EQ(shipped.momentGrantedItemId, -1);
    // Each text breaks one thing: an array at the top level, a number for a flag, a count far
    // above the int32 maximum of 2147483647, a momentType of 3, and a nested list as author. All
    // must end in the same exception type.
    for (const char* broken : {"[]", R"({"apisShouldFail": 1})", R"({"newGlobalCount": 1e12})",
                               R"({"momentType": 3})", R"({"momentAuthor": [[1]]})"})
        EXPECT_THROW(MockSettings::FromJsonText(broken), std::runtime_error) << broken;
}

#if TESSARY_DEV_TOOLS
TEST_F(ExpeditionClientTest, TheFakeAnswersFromItsSettingsAfterAShortWait) {
    MockSettings settings;
    settings.currentGlobalCount = 250000;
    MockManager fake(config, settings);
    auto progress = fake.GetProgress();
    // This must be checked before Finish, which carries the task to its end and would hide an
    // answer given at once.
    EXPECT_FALSE(progress.IsCompleted()) << "it waits at least 100 ms";
    progress = Finish(std::move(progress));
    ASSERT_TRUE(progress.IsCompletedSuccessfully());
    // 250000 has passed 100000 and 200000 but not 300000, so the index is 2.
    EXPECT_EQ(progress.GetResult().CurrentUnlockedMilestoneIndex(), 2);
    settings.apisShouldFail = true;
    // The failing case uses a second manager built from the changed settings, so the test does not
    // depend on the first one noticing the change.
    MockManager failing(config, settings);
    auto failed = Finish(failing.GetPathwordFromClue());
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_EQ(FailureText(failed), MockFailure);
}
#endif

} // namespace
} // namespace Orvane::Tessary::Network::ZuzidOzavirodor
