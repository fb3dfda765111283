/*
 * Drives both key fetchers frame by frame against the local title and checks how requested keys
 * are grouped, delayed, answered and failed. Title reads pass through a recorder between the
 * fetcher and the real wrapper, so tests can compare exact batches; player reads go straight to
 * their wrapper and are checked by the title's call counts. The fake clock's step feeds both the
 * scheduler and the fetchers. The fetchers are ticked by hand, with no container involved.
 */
#include "game/Network/PlayFabServices/KeyFetchers.h"
#include "game/Network/NetworkTestSupport.h"

namespace Orvane::Tessary::PlayFabServices {
namespace {

using PlayFabWrappers::TitleDataMap;

// The fetchers read DeltaTime alone, so the absolute times can stay at zero.
class FakeTime final : public Util::ITimeSource {
public:
    // Tests change this to alter the frame length; zero plays a paused game.
    float delta = 1.0f / 60;
    float DeltaTime() const override { return delta; }
    double Time() const override { return 0; }
    double TimeSinceLevelLoad() const override { return 0; }
};

// Passes title reads to the real wrapper, remembering each batch; can add an extra key or fail.
class RecordingTitleData final : public PlayFabWrappers::IGetTitleData {
public:
    explicit RecordingTitleData(std::shared_ptr<PlayFabWrappers::IGetTitleData> inner)
        : inner_(std::move(inner)) {}
    Platform::Async::Task<TitleDataMap>
    GetData(std::vector<std::string> keys, std::shared_ptr<Platform::Backend::AuthContext> auth) override {
        // Recorded before the failure check and before the keys are moved away, so a batch that
        // fails is listed too.
        batches.push_back(keys);
        if (throwNext) {
            throwNext = false;
            // Thrown directly and not through a task. It still lands in FetchData's try block,
            // because the call is made inside it.
            throw std::runtime_error("not a network failure");
        }
        if (!extraKey.empty())
            return WithExtra(inner_->GetData(keys, auth), extraKey);
        return inner_->GetData(std::move(keys), std::move(auth));
    }
    // A coroutine that takes its arguments by value: they live in its frame while it waits,
    // whatever happens to the recorder's extraKey meanwhile.
    static Platform::Async::Task<TitleDataMap> WithExtra(Platform::Async::Task<TitleDataMap> inner,
                                                         std::string key) {
        auto map = co_await inner;
        map[key] = "surprise";
        co_return map;
    }
    std::vector<std::vector<std::string>> batches;
    bool throwNext = false;
    // Unlike throwNext this is not reset, so once set it affects every later read.
    std::string extraKey;

private:
    std::shared_ptr<PlayFabWrappers::IGetTitleData> inner_;
};

struct KeyFetcherTest : Network::Testing::BackendFixture {
    // The order of these members matters: each initialiser uses those above it, from the clock and
    // wrappers to the recorder and then the fetchers.
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<PlayFabWrappers::GetTitleData> titleWrapper =
        std::make_shared<PlayFabWrappers::GetTitleData>(client, telemetry);
    std::shared_ptr<PlayFabWrappers::GetUserData> userWrapper =
        std::make_shared<PlayFabWrappers::GetUserData>(client, telemetry);
    std::shared_ptr<RecordingTitleData> recorder = std::make_shared<RecordingTitleData>(titleWrapper);
    std::shared_ptr<DefaultTitleKeyFetcher> titleKeys =
        std::make_shared<DefaultTitleKeyFetcher>(0.034f, recorder, telemetry, time);
    std::shared_ptr<DefaultUserKeyFetcher> userKeys =
        std::make_shared<DefaultUserKeyFetcher>(0.034f, userWrapper, telemetry, time);

    KeyFetcherTest() { LogIn(); }

    // One frame: replies first, then the ticked services.
    void Frame() {
        // The first step follows the fake clock and stops with it; the second is fixed and runs on
        // during a pause.
        scheduler.Tick(time->delta, 1.0 / 60);
        Settle();
        titleKeys->Tick();
        userKeys->Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    template <typename T>
    void RunUntil(const Platform::Async::Task<T>& task, int frames = 50) {
        for (int i = 0; i < frames && !task.IsCompleted(); ++i)
            Frame();
        // A fatal assertion leaves this helper but not the test that called it, which goes on with
        // its next line.
        ASSERT_TRUE(task.IsCompleted());
    }
};

TEST_F(KeyFetcherTest, TwelveKeysInOneFrameGoInTwoRequestsWithoutASecondDelay) {
    std::vector<Platform::Async::Task<std::optional<std::string>>> asked;
    std::vector<std::string> keys;
    for (int i = 0; i < 12; ++i) {
        keys.push_back("key" + std::to_string(i));
        title->SetTitleData(keys.back(), "value" + std::to_string(i));
        asked.push_back(titleKeys->RequestKey(keys.back()));
    }
    // The delay of 0.034 s loses 1/60 s per tick: about 0.0173 is left after the first and 0.0007
    // after the second, so the third tick sends.
    Frame();
    Frame();
    EXPECT_TRUE(recorder->batches.empty()) << "the delay has not run out after two frames";
    Frame();
    ASSERT_EQ(recorder->batches.size(), 1u);
    // The batch keeps the order of asking, so the first ten keys go and key10 and key11 are put
    // back.
    EXPECT_EQ(recorder->batches[0], std::vector<std::string>(keys.begin(), keys.begin() + 10));
    Frame(); // the reply arrives, and the deferred keys go at once
    // Putting keys back sets the waiting flag without restarting the delay, which has already run
    // out, so the tick after the reply sends them.
    ASSERT_EQ(recorder->batches.size(), 2u);
    EXPECT_EQ(recorder->batches[1], (std::vector<std::string>{"key10", "key11"}));
    RunUntil(asked.back());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(asked[i].GetResult(), "value" + std::to_string(i));
    EXPECT_TRUE(titleKeys->IsIdle());
    // The two requests ran one after the other, so a single pooled object could serve both.
    EXPECT_EQ(titleWrapper->PooledRequestCount(), 1u) << "the request object is reused";
}

TEST_F(KeyFetcherTest, StartUpConfigurationKeysComeInTwoRequests) {
    titleKeys->RequestKey("gameConfig").Forget();
    for (int digit = 0; digit < 10; ++digit)
        titleKeys->RequestKey("experimentConfig" + std::to_string(digit)).Forget();
    // Eleven keys make one full batch, gameConfig with experimentConfig0 to 8, and leave
    // experimentConfig9 for the second.
    Frames(10);
    ASSERT_EQ(recorder->batches.size(), 2u);
    EXPECT_EQ(recorder->batches[0].front(), "gameConfig");
    EXPECT_EQ(recorder->batches[0].size(), 10u);
    EXPECT_EQ(recorder->batches[1], std::vector<std::string>{"experimentConfig9"});
}

TEST_F(KeyFetcherTest, EqualKeysShareASlotAndMissingKeysYieldNone) {
    title->SetTitleData("gameConfig", "{}");
    auto a = titleKeys->RequestKey("gameConfig");
    auto b = titleKeys->RequestKey("gameConfig");
    auto c = titleKeys->RequestKey("gameConfig");
    auto missing = titleKeys->RequestKey("absent");
    // Absent keys are completed after the found ones, so once this task is done the other three
    // are too.
    RunUntil(missing);
    ASSERT_EQ(recorder->batches.size(), 1u);
    // Three requests for gameConfig left one slot, placed where it was first asked for.
    EXPECT_EQ(recorder->batches[0], (std::vector<std::string>{"gameConfig", "absent"}));
    for (auto* t : {&a, &b, &c})
        EXPECT_EQ(t->GetResult(), "{}");
    EXPECT_FALSE(missing.IsFaulted());
    EXPECT_EQ(missing.GetResult(), std::nullopt);
}

TEST_F(KeyFetcherTest, AKeyAskedDuringAFetchWaitsItsOwnDelayAfterTheReply) {
    title->SetReplyDelay(0.2);
    auto first = titleKeys->RequestKey("a");
    Frames(3);
    ASSERT_EQ(recorder->batches.size(), 1u);
    auto second = titleKeys->RequestKey("b");
    // Ticks keep counting down b's delay during the fetch, but Tick returns early while a request
    // is outstanding.
    Frames(3); // its delay runs out while the first fetch is in flight
    EXPECT_EQ(recorder->batches.size(), 1u) << "one request in flight at a time";
    RunUntil(first);
    // The delay is already spent, so b needs no further wait; one more frame is enough for it to
    // be sent.
    Frame();
    EXPECT_EQ(recorder->batches.size(), 2u);
    EXPECT_EQ(recorder->batches[1], std::vector<std::string>{"b"});
    RunUntil(second);
}

TEST_F(KeyFetcherTest, NothingIsFetchedWhileTheGameIsPaused) {
    time->delta = 0;
    auto t = titleKeys->RequestKey("a");
    // With a step of zero the remaining delay stays at 0.034, however many frames pass. The key
    // remains queued and goes out once the clock moves again.
    Frames(100);
    EXPECT_TRUE(recorder->batches.empty());
    time->delta = 1.0f / 60;
    RunUntil(t);
}

TEST_F(KeyFetcherTest, PlayerKeysWithOtherParametersGoInOtherRequests) {
    auto me = *title->PlayFabIdFor(Network::Testing::TestCustomId);
    auto friendId = title->CreateAccount("friend-device");
    title->SetUserData(me, "gameConfig", "mine", true);
    title->SetUserData(me, "gameConfig", "mine-writable", false);
    title->SetUserData(friendId, "gameConfig", "theirs", true);
    // The same key is asked with three different parameter sets, so it takes three slots. Each
    // fetch takes the parameters of its first entry and puts the rest back, which gives three
    // requests in the order of asking.
    auto own = userKeys->RequestKey("gameConfig", true, std::nullopt);
    auto writable = userKeys->RequestKey("gameConfig", false, std::nullopt);
    auto theirs = userKeys->RequestKey("gameConfig", true, friendId);
    RunUntil(theirs);
    RunUntil(own);
    RunUntil(writable);
    // The read-only flag picks the backend call: own and theirs use the read-only one, writable
    // the other.
    EXPECT_EQ(title->CallCount("GetUserReadOnlyData"), 2);
    EXPECT_EQ(title->CallCount("GetUserData"), 1);
    EXPECT_EQ(own.GetResult()->Value, "mine");
    EXPECT_EQ(writable.GetResult()->Value, "mine-writable");
    // Another player's private data is not theirs to read.
    EXPECT_EQ(theirs.GetResult(), std::nullopt);
}

TEST_F(KeyFetcherTest, AFailedBatchFailsEveryWaiterAndTheFetcherGoesOn) {
    struct Case {
        int code;
        const char* kind;
    } cases[] = {{2, "Connection"}, {1123, "ServerError"}, {1001, "Generic"}};
    for (auto& c : cases) {
        title->FailNext("GetUserReadOnlyData", Platform::Backend::MakeError(c.code, "failed"));
        // Both calls share one slot with two waiters, so a single failed request has to reach both
        // tasks.
        auto a = userKeys->RequestKey("x", true, std::nullopt);
        auto b = userKeys->RequestKey("x", true, std::nullopt);
        // Waiters are failed in the order they asked, so when b is done a is done as well.
        RunUntil(b);
        std::string kind;
        try {
            a.GetResult();
        } catch (const Network::Error::Connection&) {
            kind = "Connection";
        } catch (const Network::Error::ServerError&) {
            kind = "ServerError";
        } catch (const Network::Error::Generic&) {
            kind = "Generic";
        }
        EXPECT_EQ(kind, c.kind);
        EXPECT_TRUE(b.Exception());
        // The in-flight flag must be cleared after a failure, or Tick would hold back every later
        // key.
        EXPECT_TRUE(userKeys->IsIdle());
    }
    // A failure of another kind also completes the batch and leaves the fetcher idle.
    recorder->throwNext = true;
    auto broken = titleKeys->RequestKey("a");
    RunUntil(broken);
    // An exception that is not a network error is also logged to telemetry, yet the waiter
    // receives it unchanged.
    EXPECT_EQ(FailureText(broken), "not a network failure");
    EXPECT_TRUE(titleKeys->IsIdle());
    title->SetTitleData("a", "fine");
    // Asking for the same key again starts a new batch; the earlier failure is not remembered.
    auto later = titleKeys->RequestKey("a");
    RunUntil(later);
    EXPECT_EQ(later.GetResult(), "fine");
}

TEST_F(KeyFetcherTest, UnaskedReplyKeysAndForeignCallbacksAreReported) {
    // The reply will hold a key that has no slot. It is logged and skipped, and the task for the
    // real key still completes.
    recorder->extraKey = "stray";
    auto t = titleKeys->RequestKey("a");
    RunUntil(t);
    bool logged = false;
    for (auto& m : telemetry->messages)
        logged |= m.level == Telemetry::LogLevel::Error &&
                  m.message == "Got result for key stray with parameters Parameters { } but no task sources";
    EXPECT_TRUE(logged);

    // These call the wrappers' callbacks directly with no request pending. Each must report one
    // fatal message instead of completing a task, hence the count of two.
    titleWrapper->Result(Platform::Backend::GetTitleDataResult{});
    userWrapper->Error(Platform::Backend::MakeError(2, "x"));
    int fatal = 0;
    for (auto& m : telemetry->messages)
        if (m.level == Telemetry::LogLevel::Fatal &&
            m.message == "Error invoked where request doesn't have task source!")
            ++fatal;
    EXPECT_EQ(fatal, 2);
}

} // namespace
} // namespace Orvane::Tessary::PlayFabServices
