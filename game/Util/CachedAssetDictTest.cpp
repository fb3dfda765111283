#include "game/Util/CachedAssetDict.h"

#include "game/Telemetry/RecordingBackend.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary {
namespace {

namespace Assets = Platform::Assets;
namespace Async = Platform::Async;
using Dict = CachedAssetDict<std::string>;
using Telemetry::LogLevel;

// A cache of pictures over a loader whose loads wait until the test finishes or fails them.
class CachedAssetDictTest : public ::testing::Test {
protected:
    CachedAssetDictTest()
        : held_(std::make_shared<Assets::HeldProvider>()),
          loader_(Assets::Catalogue("/nowhere",
                                    {
                                        {"Pictures/Sunrise", "sunrise.png", Assets::AssetKind::Sprite},
                                        {"Pictures/Sunrise Alt", "sunrise2.png", Assets::AssetKind::Sprite},
                                        {"Pictures/Garden", "garden.png", Assets::AssetKind::Sprite},
                                    }),
                  held_, &scheduler_) {
        dict_.emplace(telemetry_, "CG", loader_);
        dict_->Setup(Elements({{"sunrise", "Pictures/Sunrise"}, {"garden", "Pictures/Garden"}}));
    }

    static std::vector<Dict::Element> Elements(std::vector<std::pair<std::string, std::string>> pairs) {
        std::vector<Dict::Element> out;
        for (auto& [key, runtimeKey] : pairs)
            out.emplace_back(key, Assets::AssetReference{runtimeKey, Assets::AssetKind::Sprite});
        return out;
    }

    void Frames(int count = 3) {
        for (int i = 0; i < count; ++i)
            scheduler_.Tick(1.0 / 60, 1.0 / 60);
    }

    std::vector<std::string> ErrorMessages() const {
        std::vector<std::string> out;
        for (const auto& m : telemetry_.messages) {
            EXPECT_EQ(m.level, LogLevel::Error) << m.message;
            out.push_back(m.message);
        }
        return out;
    }

    // Every load the cache started was given back exactly once.
    void ExpectEveryLoadReleased(uint64_t loads) {
        EXPECT_EQ(loader_.LoadCount(), loads);
        EXPECT_EQ(loader_.ReleaseCount(), loads);
        EXPECT_TRUE(loader_.UnreleasedKeys().empty());
    }

    static Dict::AssetPtr ResultOf(const Async::Task<Dict::AssetPtr>& task) {
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.GetResult() : nullptr;
    }

    Async::Scheduler scheduler_;
    Telemetry::RecordingBackend telemetry_;
    std::shared_ptr<Assets::HeldProvider> held_;
    Assets::Loader loader_;
    std::optional<Dict> dict_;
};

TEST_F(CachedAssetDictTest, TwoLoadsOfOneKeyInOneFrameShareOneLoad) {
    auto first = dict_->Load("sunrise");
    auto second = dict_->Load("sunrise");
    EXPECT_EQ(loader_.LoadCount(), 1u);
    Frames();
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted()) << "the second caller waits for the load the first started";

    ASSERT_TRUE(held_->Finish("Pictures/Sunrise", "sun bytes"));
    Frames();
    auto asset = ResultOf(first);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Bytes, "sun bytes");
    EXPECT_EQ(ResultOf(second), asset) << "both callers hold the same asset";

    auto third = dict_->Load("sunrise");
    EXPECT_EQ(ResultOf(third), asset) << "a loaded key answers at once";
    EXPECT_EQ(loader_.LoadCount(), 1u);
    EXPECT_EQ(loader_.ReleaseCount(), 0u);

    dict_->UnloadAll();
    ExpectEveryLoadReleased(1);
    EXPECT_TRUE(telemetry_.messages.empty());
}

TEST_F(CachedAssetDictTest, PreloadStartsOneLoadThatALaterLoadWaitsFor) {
    dict_->Preload("garden");
    dict_->Preload("garden");
    EXPECT_EQ(loader_.LoadCount(), 1u) << "a second preload of a loading key starts nothing";
    EXPECT_TRUE(dict_->IsLoading("garden"));

    auto load = dict_->Load("garden");
    EXPECT_EQ(loader_.LoadCount(), 1u);
    ASSERT_TRUE(held_->Finish("Pictures/Garden", "garden bytes"));
    Frames();
    ASSERT_NE(ResultOf(load), nullptr);
    EXPECT_EQ(ResultOf(load)->Bytes, "garden bytes");
    EXPECT_FALSE(dict_->IsLoading("garden"));

    dict_->Preload("garden");
    EXPECT_EQ(loader_.LoadCount(), 1u) << "preloading a loaded key starts nothing";

    dict_->Unload("garden");
    dict_->Unload("garden");
    EXPECT_FALSE(dict_->IsLoaded("garden"));
    ExpectEveryLoadReleased(1);
}

TEST_F(CachedAssetDictTest, SetupDuringALoadReleasesTheLateAssetAndTheWaitersGetNothing) {
    auto starter = dict_->Load("sunrise"); // awaits the load it started
    auto poller = dict_->Load("sunrise");  // polls the loading list
    dict_->Preload("garden");
    ASSERT_TRUE(held_->Finish("Pictures/Garden", "garden bytes"));
    Frames();
    ASSERT_TRUE(dict_->IsLoaded("garden"));

    dict_->Setup(Elements({{"sunrise", "Pictures/Sunrise Alt"}}));
    EXPECT_EQ(loader_.ReleaseCount(), 1u) << "Setup releases what was loaded";
    EXPECT_EQ(dict_->PendingLoadCount(), 0u);
    EXPECT_FALSE(dict_->IsLoading("sunrise"));

    ASSERT_TRUE(held_->Finish("Pictures/Sunrise", "old sun"));
    Frames();
    EXPECT_EQ(ResultOf(starter), nullptr);
    EXPECT_EQ(ResultOf(poller), nullptr);
    EXPECT_FALSE(dict_->IsLoaded("sunrise")) << "the late asset is not stored";
    ExpectEveryLoadReleased(2);

    // The new contents load from the new reference.
    auto fresh = dict_->Load("sunrise");
    ASSERT_TRUE(held_->Finish("Pictures/Sunrise Alt", "new sun"));
    Frames();
    ASSERT_NE(ResultOf(fresh), nullptr);
    EXPECT_EQ(ResultOf(fresh)->Bytes, "new sun");
    EXPECT_FALSE(dict_->Knows("garden"));
    dict_->UnloadAll();
    ExpectEveryLoadReleased(3);
}

TEST_F(CachedAssetDictTest, ALateLoadDoesNotDropANewerLoadOfTheSameKey) {
    auto old = dict_->Load("sunrise");
    dict_->Setup(Elements({{"sunrise", "Pictures/Sunrise"}}));
    auto newer = dict_->Load("sunrise");
    auto waiter = dict_->Load("sunrise");
    EXPECT_EQ(loader_.LoadCount(), 2u);

    ASSERT_TRUE(held_->Finish("Pictures/Sunrise", "old"));
    Frames();
    EXPECT_EQ(ResultOf(old), nullptr);
    EXPECT_TRUE(dict_->IsLoading("sunrise")) << "the newer load is still in flight";
    EXPECT_FALSE(waiter.IsCompleted());

    ASSERT_TRUE(held_->Finish("Pictures/Sunrise", "new"));
    Frames();
    ASSERT_NE(ResultOf(newer), nullptr);
    EXPECT_EQ(ResultOf(newer)->Bytes, "new");
    EXPECT_EQ(ResultOf(waiter), ResultOf(newer));
    dict_->UnloadAll();
    ExpectEveryLoadReleased(2);
}

TEST_F(CachedAssetDictTest, ADuplicateKeyKeepsTheFirstReferenceAndIsReportedOnce) {
    dict_->Setup(Elements({{"sunrise", "Pictures/Sunrise"},
                           {"garden", "Pictures/Garden"},
                           {"sunrise", "Pictures/Sunrise Alt"}}));
    EXPECT_EQ(ErrorMessages(),
              (std::vector<std::string>{"CG list contains multiple cgs with the same name: 'sunrise'"}));
    EXPECT_EQ(dict_->ReferenceOf("sunrise").RuntimeKey, "Pictures/Sunrise");
    EXPECT_TRUE(dict_->Knows("garden"));
}

TEST_F(CachedAssetDictTest, UnloadAllKeepsTheKeysSoALaterLoadLoadsAgain) {
    auto first = dict_->Load("garden");
    ASSERT_TRUE(held_->Finish("Pictures/Garden", "one"));
    Frames();
    dict_->UnloadAll();
    EXPECT_EQ(dict_->LoadedCount(), 0u);
    ExpectEveryLoadReleased(1);

    auto second = dict_->Load("garden");
    EXPECT_EQ(loader_.LoadCount(), 2u);
    ASSERT_TRUE(held_->Finish("Pictures/Garden", "two"));
    Frames();
    ASSERT_NE(ResultOf(second), nullptr);
    EXPECT_EQ(ResultOf(second)->Bytes, "two");
    dict_->UnloadAll();
    ExpectEveryLoadReleased(2);
}

TEST_F(CachedAssetDictTest, UnknownKeysAndFailedLoadsAreReportedAndYieldNothing) {
    auto unknown = dict_->Load("moon");
    dict_->Preload("moon");
    EXPECT_EQ(ResultOf(unknown), nullptr);
    EXPECT_EQ(loader_.LoadCount(), 0u);

    auto starter = dict_->Load("garden");
    auto poller = dict_->Load("garden");
    ASSERT_TRUE(held_->Fail("Pictures/Garden", "disk on fire"));
    Frames();
    EXPECT_EQ(ResultOf(starter), nullptr);
    EXPECT_EQ(ResultOf(poller), nullptr);
    EXPECT_FALSE(dict_->IsLoading("garden"));
    EXPECT_FALSE(dict_->IsLoaded("garden"));
    EXPECT_EQ(ErrorMessages(), (std::vector<std::string>{"Unknown CG: 'moon'", "Unknown CG: 'moon'",
                                                         "Could not load CG: 'garden', see log for errors"}));
    ExpectEveryLoadReleased(1);

    auto retry = dict_->Load("garden");
    EXPECT_EQ(loader_.LoadCount(), 2u) << "a failed load is not remembered";
    ASSERT_TRUE(held_->Finish("Pictures/Garden", "garden bytes"));
    Frames();
    EXPECT_NE(ResultOf(retry), nullptr);
    dict_->UnloadAll();
    ExpectEveryLoadReleased(2);
}

TEST_F(CachedAssetDictTest, DestroyingTheCacheEndsTheWaitsAndReleasesLateAndLoadedAssets) {
    dict_->Preload("garden");
    ASSERT_TRUE(held_->Finish("Pictures/Garden", "garden bytes"));
    Frames();
    auto starter = dict_->Load("sunrise");
    auto poller = dict_->Load("sunrise");
    Frames();

    dict_.reset();
    EXPECT_EQ(loader_.ReleaseCount(), 1u) << "the destructor releases what was loaded";
    Frames();
    EXPECT_EQ(ResultOf(poller), nullptr) << "the wait ends once the cache is gone";

    ASSERT_TRUE(held_->Finish("Pictures/Sunrise", "late sun"));
    Frames();
    EXPECT_EQ(ResultOf(starter), nullptr);
    ExpectEveryLoadReleased(2);
}

TEST_F(CachedAssetDictTest, ALoadFailingAfterTheCacheWentReportsNothing) {
    auto load = dict_->Load("sunrise");
    dict_.reset();
    ASSERT_TRUE(held_->Fail("Pictures/Sunrise", "gone"));
    Frames();
    EXPECT_EQ(ResultOf(load), nullptr);
    EXPECT_TRUE(telemetry_.messages.empty()) << "the cache's telemetry may be gone with it";
    ExpectEveryLoadReleased(1);
}

TEST(CachedAddressableDict, IsTheSameCache) {
    static_assert(std::is_same_v<CachedAddressableDict<std::string>, CachedAssetDict<std::string>>);
    static_assert(std::is_same_v<CachedAddressableDict<int, Assets::Asset>, CachedAssetDict<int>>);
}

} // namespace
} // namespace Orvane::Tessary
