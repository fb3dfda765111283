#include "platform/Media/Skeleton.h"
#include "platform/Engine/Application.h"
#include "platform/Media/MediaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;
using namespace Platform::Media;

namespace {

struct FaultCase {
    const char* name;
    const char* json;
    const char* fault; // what the error must name
};

// Every row is refused with an error that names its fault.
template <typename Table, size_t N>
void ExpectFaults(const FaultCase (&cases)[N]) {
    for (const FaultCase& c : cases) {
        try {
            Table::Parse(c.json);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        SkeletonCatalogue::SetDefaultForTesting(SkeletonCatalogue::Parse(R"({
            "Leaf": {"animations": {"idle": 1.0, "entry": 0.5}, "skins": ["default", "rare", "grown"]},
            "RareLeaf": {"animations": {"idle": 2.0}, "skins": ["golden"]}
        })"));
        dir_ = std::filesystem::temp_directory_path() / "tessary-skeleton-test";
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        app_.reset();
        std::filesystem::remove_all(dir_);
        SkeletonCatalogue::SetDefaultForTesting(std::nullopt);
    }

    SkeletonAnimation& Make(const std::string& key) {
        auto& s = app_->CreateGameObject("leaf").AddComponent<SkeletonAnimation>();
        s.Skeleton().SetSkeletonData(key);
        s.Skeleton().Initialize(false);
        return s;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
};

} // namespace

TEST_F(SkeletonTest, InitialiseWithoutOverwriteKeepsWhatPlaysAndOverwriteRebuildsFromNewData) {
    auto& s = Make("Leaf");
    EXPECT_EQ(s.Skeleton().SkinName(), "default");
    ASSERT_TRUE(s.Skeleton().SetSkin("rare"));
    s.State().SetAnimation(0, "idle", true);
    int ends = 0;
    auto sub = s.State().End.Add([&](auto&) { ++ends; });

    s.Skeleton().Initialize(false);
    EXPECT_EQ(s.Skeleton().SkinName(), "rare");
    ASSERT_TRUE(s.State().GetCurrent(0));

    // The data differs: the caller re-initialises with overwrite.
    s.Skeleton().SetSkeletonData("RareLeaf");
    EXPECT_NE(s.Skeleton().Data(), s.State().Data()) << "the state still plays the old data until then";
    s.Skeleton().Initialize(true);
    EXPECT_EQ(s.State().Data(), s.Skeleton().Data());
    EXPECT_EQ(s.State().GetCurrent(0), nullptr);
    EXPECT_EQ(s.Skeleton().SkinName(), "") << "the new data has no default skin";
    EXPECT_EQ(ends, 0) << "rebuilding raises no events";
    EXPECT_TRUE(s.Skeleton().SetSkin("golden"));
    EXPECT_FALSE(s.Skeleton().SetSkin("rare"));
    EXPECT_EQ(s.Skeleton().SkinName(), "golden") << "an unknown skin leaves the skin";
    EXPECT_NO_THROW(s.State().SetAnimation(0, "idle", true));
    EXPECT_EQ(s.State().GetCurrent(0)->duration, 2.0);
}

TEST_F(SkeletonTest, StartingAnimationPlaysOnInitialise) {
    auto& s = app_->CreateGameObject("vuzu").AddComponent<SkeletonGraphic>();
    s.Skeleton().SetSkeletonData("Leaf");
    s.Skeleton().SetStartingAnimation("entry", false);
    s.Skeleton().Initialize(false);
    auto current = s.State().GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->animation, "entry");
    app_->Tick(0.25);
    EXPECT_DOUBLE_EQ(s.State().GetCurrent(0)->trackTime, 0.25) << "the interface skeleton runs on frames too";
}

TEST_F(SkeletonTest, ReplacingAndClearingRaiseEndAndStartInOrder) {
    auto& s = Make("Leaf");
    std::vector<std::string> events;
    auto a = s.State().Start.Add([&](auto& e) { events.push_back("start " + e.animation); });
    auto b = s.State().End.Add([&](auto& e) { events.push_back("end " + e.animation); });
    auto c = s.State().Complete.Add([&](auto& e) { events.push_back("complete " + e.animation); });
    s.State().SetAnimation(0, "entry", false);
    s.State().AddAnimation(0, "idle", true, 0);
    s.State().SetAnimation(0, "idle", true); // drops the queued idle
    s.State().ClearTracks();
    EXPECT_EQ(events, (std::vector<std::string>{"start entry", "end entry", "start idle", "end idle"}));
    EXPECT_EQ(s.State().GetCurrent(0), nullptr);
    EXPECT_THROW(s.State().SetAnimation(0, "wave", false), std::invalid_argument);
    EXPECT_THROW(s.State().SetAnimation(-1, "idle", false), std::invalid_argument);
}

TEST_F(SkeletonTest, AStateTimeScaleMultipliesEveryTrack) {
    auto& s = Make("Leaf");
    s.State().SetAnimation(0, "idle", true);
    s.State().SetAnimation(1, "entry", false);
    s.Skeleton().SetTimeScale(0.5f);
    app_->Tick(0.5);
    EXPECT_DOUBLE_EQ(s.State().GetCurrent(0)->trackTime, 0.25);
    EXPECT_DOUBLE_EQ(s.State().GetCurrent(1)->trackTime, 0.25);
    app_->Tick(1.0);
    EXPECT_DOUBLE_EQ(s.State().GetCurrent(1)->AnimationTime(), 0.5) << "a one-way entry holds its last pose";
}

TEST(SkeletonCatalogueTest, FaultsAreNamedAndKeysAreNeverPaths) {
    const FaultCase cases[] = {
        {"NegativeDuration", R"({"A": {"animations": {"idle": -1}}})", "animation \"idle\""},
        {"DurationNotANumber", R"({"A": {"animations": {"idle": "long"}}})", "not a number"},
        {"SkinsNotAList", R"({"A": {"skins": "default"}})", "skins is not a list"},
        {"TooDeep", R"({"A": {"animations": {"idle": [[[[1]]]]}}})", "nested deeper"},
        {"NotJson", R"({"A": )", "skeleton catalogue"},
        {"SkeletonNotAnObject", R"({"A": 3})", "skeleton \"A\""},
    };
    ExpectFaults<SkeletonCatalogue>(cases);
    auto catalogue = SkeletonCatalogue::Parse(R"({"Skeletons/Leaf": {"animations": {"idle": 1}}})");
    EXPECT_TRUE(catalogue.Find("Skeletons/Leaf"));
    EXPECT_FALSE(catalogue.Find("../skeletons/Skeletons/Leaf"));
    EXPECT_FALSE(catalogue.Find("skeletons.json"));
}

TEST(MediaCatalogueTest, FaultsAreNamedAndTheShippedTablesRead) {
    const FaultCase cases[] = {
        {"ClipLengthNegative", R"({"clips": {"Tap": -0.5}})", "clips \"Tap\""},
        {"ClipLengthHuge", R"({"clips": {"Tap": 1e300}})", "out of range"},
        {"VideosNotATable", R"({"videos": [1]})", "videos is not an object"},
        {"SheetCountTooLarge", R"({"sheets": {"s": {"count": 100000}}})", "sheet \"s\" count"},
        {"MaterialValueText", R"({"materials": {"m": {"_Level": "x"}}})", "property \"_Level\""},
        {"TooDeep", R"({"clips": {"a": {"b": {"c": {"d": {"e": {"f": {"g": 1}}}}}}}})", "nested deeper"},
        {"RootNotAnObject", R"([])", "media catalogue"},
        {"MixerLevelTooLoud", R"({"mixers": {"M": {"parameters": {"Music Volume": 40}}}})",
         "mixer \"M\" parameter \"Music Volume\""},
        {"MixerGroupNamesNoParameter", R"({"mixers": {"M": {"groups": {"Music": "Music Volume"}}}})",
         "group \"Music\" names no exposed parameter \"Music Volume\""},
        {"MixerGroupNotAName", R"({"mixers": {"M": {"groups": {"Music": 1}}}})", "group \"Music\" is not"},
    };
    ExpectFaults<MediaCatalogue>(cases);
    // The game's own tables read without a fault.
    auto media = MediaCatalogue::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "media/catalogue.json");
    EXPECT_TRUE(media.Sheet("visitors_spritesheet"));
    EXPECT_TRUE(media.MaterialFloat("Materials/SandLayer", "_FadeAmount"));
    EXPECT_TRUE(media.MaterialFloat("Materials/CardDisappear", "_Level"));
    const auto mixer = media.Mixer("MainAudioMixer");
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->groups.at("Music"), "Music Volume");
    EXPECT_EQ(mixer->groups.at("SFX"), "SFX Volume");
    EXPECT_NO_THROW(
        SkeletonCatalogue::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "skeletons/skeletons.json"));
}
