// Canvas groups, sorting groups and skeleton skins.
#include "game/Util/CanvasGroupExtensions.h"
#include "game/Util/SkeletonExtensions.h"
#include "game/Util/SortingGroupExtensions.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Media/Skeleton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Orvane::Tessary {
namespace {

namespace Engine = Platform::Engine;
namespace Media = Platform::Media;
using Platform::Core::Console;

// Gives each test its own application, a skeleton catalogue with one entry and a recorded console,
// and undoes all three afterwards.
class DisplayHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        // The catalogue is set through a static call, not on the application, so it is in place
        // before any component names "Skeletons/Leaf".
        Media::SkeletonCatalogue::SetDefaultForTesting(Media::SkeletonCatalogue::Parse(R"({
            "Skeletons/Leaf": {"animations": {"idle": 1}, "skins": ["default", "grown"]}
        })"));
        dir_ = std::filesystem::temp_directory_path() / "tessary-display-helpers";
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
        // Recording starts last, so the record holds what the test causes and not what building
        // the application writes.
        Console::StartRecording();
    }
    void TearDown() override {
        Console::StopRecording();
        app_.reset();
        std::filesystem::remove_all(dir_);
        // Drops the test catalogue so that it does not carry over into other tests of the same
        // process.
        Media::SkeletonCatalogue::SetDefaultForTesting(std::nullopt);
    }
    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
};

TEST_F(DisplayHelpers, CanvasGroupTurnsOnAndOff) {
    auto& group = app_->CreateGameObject("Panel").AddComponent<Engine::UI::CanvasGroup>();
    // Turning off comes first, so that the later checks for the on state cannot pass merely on the
    // values a new group starts with.
    CanvasGroupExtensions::TurnOff(group);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
    CanvasGroupExtensions::TurnOn(group);
    EXPECT_EQ(group.alpha, 1);
    EXPECT_TRUE(group.interactable);
    EXPECT_TRUE(group.blocksRaycasts);
}

TEST_F(DisplayHelpers, SortingGroupTakesTheRenderersLayerAndOrder) {
    Engine::GameObject& o = app_->CreateGameObject("Pot");
    auto& renderer = o.AddComponent<Platform::Render::SpriteRenderer>();
    renderer.SetSortingLayerName("Plant");
    renderer.SetSortingOrder(7);
    // The group is added after the renderer is set up and is given no layer or order of its own,
    // so "Plant" and 7 show that the helper copied them.
    auto& group = o.AddComponent<Platform::Render::SortingGroup>();
    SortingGroupExtensions::ApplyFromSpriteRenderer(group, renderer);
    EXPECT_EQ(group.SortingLayerName(), "Plant");
    EXPECT_EQ(group.SortingOrder(), 7);
}

TEST_F(DisplayHelpers, SetSkinSafeInitialisesWithoutOverwriting) {
    auto& leaf = app_->CreateGameObject("Leaf").AddComponent<Media::SkeletonAnimation>();
    // The data and starting animation are only named here; the test leaves the initialising to
    // SetSkinSafe.
    leaf.Skeleton().SetSkeletonData("Skeletons/Leaf");
    leaf.Skeleton().SetStartingAnimation("idle", true);
    // Not yet initialised: SetSkinSafe builds it, then sets the skin.
    SkeletonExtensions::SetSkinSafe(&leaf, "grown");
    EXPECT_TRUE(leaf.Skeleton().IsValid());
    EXPECT_EQ(leaf.Skeleton().SkinName(), "grown");
    // Stops the test if nothing plays on track 0, because the entry kept below would then prove
    // nothing.
    ASSERT_TRUE(leaf.State().GetCurrent(0));
    auto entry = leaf.State().GetCurrent(0);
    // Initialised: the animation that plays stays.
    SkeletonExtensions::SetSkinSafe(&leaf, "default");
    EXPECT_EQ(leaf.Skeleton().SkinName(), "default");
    // The same entry as before shows that changing the skin did not start the animation again.
    EXPECT_EQ(leaf.State().GetCurrent(0), entry);
    EXPECT_FALSE(Console::Contains(SkeletonExtensions::NullSkeletonError));
}

TEST_F(DisplayHelpers, SetSkinSafeWithoutASkeletonWritesTheError) {
    // The cast gives the null pointer a type, so that the SkeletonGraphic form of SetSkinSafe is
    // called.
    SkeletonExtensions::SetSkinSafe(static_cast<Media::SkeletonGraphic*>(nullptr), "grown");
    // This component exists but has been given no skeleton data, the second way to have no
    // skeleton.
    auto& empty = app_->CreateGameObject("Empty").AddComponent<Media::SkeletonGraphic>();
    SkeletonExtensions::SetSkinSafe(&empty, "grown");
    // Counts only lines with both the error level and the exact text, so the expected 2 means one
    // error for each call above.
    int errors = 0;
    for (const auto& line : Console::Recorded())
        if (line.level == Platform::Core::ConsoleLevel::Error &&
            line.text == "Tried to set skin on skeleton that is null. Abort.")
            ++errors;
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(empty.Skeleton().SkinName(), "");
}

} // namespace
} // namespace Orvane::Tessary
