#include "game/Network/CachedRequestService/CachedRequestService.h"
#include "game/Network/NetworkTestSupport.h"
#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"

namespace Orvane::Tessary::CachedRequestService {
namespace {

using Platform::Backend::LocalTitle;
using PlayFabWrappers::ExecuteCloudFunction;

struct CacheTest : Network::Testing::BackendFixture {
    std::shared_ptr<DefaultManager> cache = std::make_shared<DefaultManager>();
    RequestConfig status{"SocialGetStatus", 300};
    int served = 0;

    CacheTest() {
        LogIn();
        title->RegisterFunction("SocialGetStatus", [this](LocalTitle&, const LocalTitle::FunctionCall&) {
            ++served;
            return LocalTitle::FunctionReply::Ok({{"ErrorCode", -1}, {"Serial", served}});
        });
    }
    std::shared_ptr<ExecuteCloudFunction> Start(const RequestConfig& config) {
        auto call = std::make_shared<ExecuteCloudFunction>(client);
        call->Name = "SocialGetStatus";
        cache->Run(config, call);
        return call;
    }
    int SerialOf(const std::shared_ptr<ExecuteCloudFunction>& call) {
        auto t = Finish(call->LoopTask());
        return t.GetResult().Result->FunctionResult["Serial"].get<int>();
    }
    // Advances the unscaled clock in whole seconds, with the game paused (time scale 0).
    void PausedSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            scheduler.Tick(0.0, 1.0);
            Settle();
        }
    }
};

TEST_F(CacheTest, RequestsInTheSameFrameMakeOneCall) {
    auto a = Start(status);
    auto b = Start(status);
    EXPECT_EQ(SerialOf(a), 1);
    EXPECT_EQ(SerialOf(b), 1);
    EXPECT_EQ(title->CallCount("ExecuteFunction"), 1);
}

TEST_F(CacheTest, StoredOutcomeServesUntilItsTimeOnTheUnscaledClock) {
    EXPECT_EQ(SerialOf(Start(status)), 1);
    PausedSeconds(10);
    auto cached = Start(status);
    ASSERT_TRUE(cached->LoopTask().IsCompleted()) << "a stored outcome completes at once";
    EXPECT_EQ(SerialOf(cached), 1);
    PausedSeconds(291);
    EXPECT_EQ(SerialOf(Start(status)), 2);
    EXPECT_EQ(title->CallCount("ExecuteFunction"), 2);
}

TEST_F(CacheTest, FailuresAreNeverStored) {
    // An error text.
    title->RegisterFunction("SocialGetStatus", [](LocalTitle&, const LocalTitle::FunctionCall&) {
        return LocalTitle::FunctionReply::Failed("bad");
    });
    auto failed = Start(status);
    (void)Finish(failed->LoopTask());
    EXPECT_TRUE(failed->IsError);
    EXPECT_FALSE(cache->HasEntry(status.Key));

    // A transport failure reaches the joined wrapper too and leaves the key absent.
    title->FailNext("ExecuteFunction", Platform::Backend::MakeError(2, "offline"));
    auto running = Start(status);
    auto joined = Start(status);
    EXPECT_TRUE(Finish(running->LoopTask()).IsFaulted());
    auto joinedTask = Finish(joined->LoopTask());
    EXPECT_EQ(joinedTask.Exception(), running->LoopTask().Exception());
    EXPECT_FALSE(cache->HasEntry(status.Key));
    EXPECT_EQ(title->CallCount("ExecuteFunction"), 2);
}

TEST_F(CacheTest, AClientThatThrowsInsideTheCallLeavesNoKeyInFlight) {
    auto client = std::make_shared<Network::Testing::ThrowingClient>(title);
    client->throwing = {"ExecuteFunction"};
    auto broken = std::make_shared<ExecuteCloudFunction>(client);
    broken->Name = "SocialGetStatus";
    cache->Run(status, broken);
    Frames();
    EXPECT_TRUE(broken->LoopTask().IsFaulted());
    EXPECT_FALSE(cache->HasEntry(status.Key)) << "later callers must not join a call that never ends";
    EXPECT_EQ(SerialOf(Start(status)), 1) << "the next request runs its own call";
    EXPECT_EQ(served, 1);
}

TEST_F(CacheTest, ADurationOfZeroJoinsInFlightButStoresNothing) {
    RequestConfig uncached{"SocialGetStatus", 0};
    auto a = Start(uncached);
    auto b = Start(uncached);
    EXPECT_EQ(SerialOf(a), 1);
    EXPECT_EQ(SerialOf(b), 1);
    EXPECT_FALSE(cache->HasEntry(uncached.Key));
    EXPECT_EQ(SerialOf(Start(uncached)), 2);
}

TEST_F(CacheTest, AnOlderCallNeverReplacesOrRemovesANewerEntry) {
    title->SetReplyDelay(1.0);
    auto older = Start(status);
    cache->ClearCache(status);
    Frames(30, 1.0 / 60); // half a second: the older call is still in flight
    auto newer = Start(status);
    EXPECT_TRUE(cache->IsInFlight(status.Key));
    EXPECT_EQ(SerialOf(older), 1);
    // The older call's success leaves the newer call in flight, not its own outcome.
    EXPECT_TRUE(cache->IsInFlight(status.Key));
    auto joinsNewer = Start(status);
    EXPECT_EQ(SerialOf(newer), 2);
    EXPECT_EQ(SerialOf(joinsNewer), 2);
    EXPECT_FALSE(cache->IsInFlight(status.Key));

    // The same for a failure: an older failed call keeps the newer entry.
    cache->ClearCache(status);
    title->FailNext("ExecuteFunction", Platform::Backend::MakeError(1123, "busy"));
    auto failing = Start(status);
    cache->ClearCache(status);
    title->SetReplyDelay(2.0);
    auto fresh = Start(status);
    EXPECT_TRUE(Finish(failing->LoopTask()).IsFaulted());
    EXPECT_TRUE(cache->IsInFlight(status.Key));
    EXPECT_EQ(SerialOf(fresh), 3);
    EXPECT_TRUE(cache->HasEntry(status.Key));
}

TEST_F(CacheTest, ClearIfOwnedRemovesOnlyTheEntryThatHoldsTheCallersOutcome) {
    // Stored by the wrapper itself, or by the one it joined: either caller may take it back out.
    auto owner = Start(status);
    auto joined = Start(status);
    EXPECT_EQ(SerialOf(owner), 1);
    EXPECT_EQ(SerialOf(joined), 1);
    cache->ClearCacheIfOwned(status, joined);
    EXPECT_FALSE(cache->HasEntry(status.Key));

    auto stored = Start(status);
    EXPECT_EQ(SerialOf(stored), 2);
    auto servedFromStore = Start(status);
    EXPECT_EQ(SerialOf(servedFromStore), 2);
    cache->ClearCacheIfOwned(status, servedFromStore);
    EXPECT_FALSE(cache->HasEntry(status.Key));

    // A wrapper whose entry was cleared and replaced leaves the newer entry alone, in flight or stored.
    auto older = Start(status);
    EXPECT_EQ(SerialOf(older), 3);
    cache->ClearCache(status);
    auto newer = Start(status);
    cache->ClearCacheIfOwned(status, older);
    EXPECT_TRUE(cache->IsInFlight(status.Key));
    EXPECT_EQ(SerialOf(newer), 4);
    cache->ClearCacheIfOwned(status, older);
    EXPECT_TRUE(cache->HasEntry(status.Key));
    EXPECT_EQ(SerialOf(Start(status)), 4);

    // In flight: the entry goes at once and the late outcome is not stored.
    cache->ClearCache(status);
    auto inFlight = Start(status);
    cache->ClearCacheIfOwned(status, inFlight);
    EXPECT_FALSE(cache->HasEntry(status.Key));
    EXPECT_EQ(SerialOf(inFlight), 5);
    EXPECT_FALSE(cache->HasEntry(status.Key));
}

} // namespace
} // namespace Orvane::Tessary::CachedRequestService
