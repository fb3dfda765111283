/*
 * Checks skeleton poses in two stages. The parameterised cases call PoseAt directly with a name, a
 * loop flag and a time, and test the returned numbers with a predicate. The later tests go through
 * a real SkeletonInstance and the default tables, so they also cover how a skin's look joins the
 * playing track. Those tables are shared by the whole process, so the test that replaces them puts
 * them back at its end.
 */
#include "platform/Render/SkeletonLook.h"

#include "platform/Media/MediaCatalogue.h"
#include "platform/Media/Skeleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace Platform::Render {
namespace {

struct PoseCase {
    const char* name;
    const char* animation;
    bool loop;
    double time, duration;
    // Tests bounds rather than exact values, so the size of a movement can be tuned a little
    // without breaking the case.
    std::function<bool(const SkeletonPose&)> holds;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name instead of
// raw bytes.
void PrintTo(const PoseCase& c, std::ostream* out) {
    *out << c.name;
}

class Pose : public ::testing::TestWithParam<PoseCase> {};

// Compares within 1e-4 because poses are computed in floats. The tint is left out: only the shape
// and place count as rest.
bool AtRest(const SkeletonPose& p) {
    return std::abs(p.scale.x - 1) < 1e-4f && std::abs(p.scale.y - 1) < 1e-4f && std::abs(p.lift) < 1e-4f &&
           std::abs(p.tilt) < 1e-4f;
}

TEST_P(Pose, FollowsTheAnimation) {
    const auto& c = GetParam();
    SkeletonPose pose = PoseAt(c.animation, c.loop, c.time, c.duration);
    EXPECT_TRUE(c.holds(pose)) << "scale " << pose.scale.x << " x " << pose.scale.y << ", lift " << pose.lift
                               << ", tilt " << pose.tilt;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pose,
    ::testing::Values(
        PoseCase{"IdleStartsAtRest", "idle", true, 0, 3, AtRest},
        PoseCase{"IdleBreathesIn", "idle", true, 0.75, 3,
                 [](auto& p) { return p.scale.y > 1.03f && p.scale.x < 1 && p.lift == 0; }},
        PoseCase{"IdleBreathesOut", "idle", true, 2.25, 3, [](auto& p) { return p.scale.y < 0.97f; }},
        PoseCase{"AnIdleVariantBreathes", "idle_no letter", true, 0.75, 3,
                 [](auto& p) { return p.scale.y > 1.03f; }},
        PoseCase{"TalkBobs", "talk", true, 0.375, 1.5, [](auto& p) { return p.lift > 0.03f && p.tilt == 0; }},
        PoseCase{"WaveTiltsOneWay", "wave", true, 0.5, 2, [](auto& p) { return p.tilt > 0.1f; }},
        PoseCase{"WaveTiltsBack", "wave", true, 1.5, 2, [](auto& p) { return p.tilt < -0.1f; }},
        PoseCase{"AOneShotHopsAtItsMiddle", "letter_drop", false, 0.6, 1.2,
                 [](auto& p) { return p.lift > 0.17f && std::abs(p.scale.y - 1) < 1e-4f; }},
        PoseCase{"AOneShotSquashesAsItLeaves", "letter_drop", false, 0, 1.2,
                 [](auto& p) { return p.lift == 0 && p.scale.y < 0.95f && p.scale.x > 1.05f; }},
        PoseCase{"AOneShotLandsAtItsEnd", "grow", false, 0.8, 0.8, [](auto& p) { return p.lift < 1e-4f; }},
        PoseCase{"AnEmptyAnimationStandsStill", "idle", true, 0, 0, AtRest}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkeletonLook, TheSkinScalesOrTintsAndTheTrackSetsThePose) {
    const char* table = R"({"Skeletons/Leaf": {
        "animations": {"idle": 2}, "skins": ["default", "small", "rare"], "emoji": "🍃",
        "skinLooks": {"small": {"scale": 0.5}, "rare": {"tint": [1, 0.8, 0.2]}}}})";
    // Both catalogues parse the same text: one needs the animation lengths and skins, the other
    // the emoji and looks.
    Media::SkeletonCatalogue::SetDefaultForTesting(Media::SkeletonCatalogue::Parse(table));
    SkeletonPictures::SetDefaultForTesting(SkeletonPictures::Parse(table));
    Media::SkeletonInstance leaf;
    leaf.SetSkeletonData("Skeletons/Leaf");
    leaf.SetStartingAnimation("idle", true);
    leaf.Initialize(true);
    EXPECT_TRUE(AtRest(PoseOf(leaf)));
    leaf.Update(0.5);
    EXPECT_GT(PoseOf(leaf).scale.y, 1.03f) << "a quarter into idle";
    ASSERT_TRUE(leaf.SetSkin("small"));
    // The track still stands at 0.5 of 2 seconds, so the skin's 0.5 meets a breath above 1.03; the
    // bound of 0.6 leaves room for that.
    EXPECT_LT(PoseOf(leaf).scale.y, 0.6f) << "the small skin draws at half the size";
    ASSERT_TRUE(leaf.SetSkin("rare"));
    EXPECT_EQ(PoseOf(leaf).tint, (Core::Color{1, 0.8f, 0.2f, 1}));
    ASSERT_TRUE(SkeletonPictureImage("Skeletons/Leaf"));
    EXPECT_EQ(SkeletonPictureImage("Skeletons/Leaf"), SkeletonPictureImage("Skeletons/Leaf")) << "drawn once";
    EXPECT_FALSE(SkeletonPictureImage("Skeletons/Other"));
    // Without this reset, later tests would find only the leaf of this table instead of the
    // shipped skeletons.
    Media::SkeletonCatalogue::SetDefaultForTesting(std::nullopt);
    SkeletonPictures::SetDefaultForTesting(std::nullopt);
}

TEST(SkeletonLook, APictureEntryIsChecked) {
    // In order: a path leaving the folder, a file together with an emoji, an emoji that is a
    // number, a scale of 0, and a tint channel above 1.
    for (const char* json : {R"({"S": {"file": "../up.png"}})", R"({"S": {"file": "a.png", "emoji": "🍃"}})",
                             R"({"S": {"emoji": 3}})", R"({"S": {"skinLooks": {"a": {"scale": 0}}}})",
                             R"({"S": {"skinLooks": {"a": {"tint": [1, 2, 0]}}}})"})
        EXPECT_THROW(SkeletonPictures::Parse(json), Media::CatalogueError) << json;
    EXPECT_NO_THROW(Media::SkeletonCatalogue::Parse(
        R"({"S": {"animations": {"idle": 1}, "emoji": "🍃", "skinLooks": {"a": {"tint": [1, 1, 0]}}}})"))
        << "the skeleton table reads past the picture";
}

TEST(SkeletonLook, EveryShippedSkeletonHasAPicture) {
    for (const char* key : {"Skeletons/Vuzu", "Skeletons/Mailbox", "Skeletons/Leaf"})
        EXPECT_TRUE(SkeletonPictureImage(key)) << key;
}

} // namespace
} // namespace Platform::Render
