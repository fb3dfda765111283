#include "platform/Assets/AssetCheck.h"

#include "platform/Files/Files.h"
#include "platform/Render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform::Assets {
namespace {

class AssetCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("tessary-asset-check-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets" / "sprites");
        std::filesystem::create_directories(root_ / "assets" / "skeletons");
        std::filesystem::create_directories(root_ / "game" / "Rooms");
        Render::WritePng(root_ / "assets" / "sprites" / "chair.png", Render::Image(4, 4, {1, 2, 3, 255}));
        Files::WriteAllText(root_ / "assets" / "sprites" / "broken.png", "not a png");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Write(const std::string& relative, const std::string& text) {
        Files::WriteAllText(root_ / relative, text);
    }

    std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const auto& p : CheckAssets({root_ / "assets", {root_ / "game", root_ / "assets"}}))
            out.push_back(p.ToString());
        return out;
    }

    void WriteShippedLikeFixture() {
        Write("assets/catalogue.json", R"({"Assets": [
            {"Key": "Sprites/Chair", "File": "sprites/chair.png", "Kind": "Sprite"},
            {"Key": "Sprites/Plant", "Kind": "Sprite", "Emoji": "🪴"},
            {"Key": "Data/Notes", "File": "notes.txt", "Kind": "Text"}
        ]})");
        Write("assets/skeletons/skeletons.json",
              R"({"Skeletons/Dog": {"animations": {"idle": 1}, "emoji": "🐕"}})");
        Write("game/Rooms/Room.cpp", "auto a = \"Sprites/Chair\";\nauto b = \"Sprites/Pots/\" + name;\n"
                                     "auto c = \"Skeletons/Dog\";\n");
        Write("game/Rooms/RoomTest.cpp", "auto t = \"Sprites/OnlyInATest\";\n");
    }

    std::filesystem::path root_;
};

bool Has(const std::vector<std::string>& problems, const std::string& fragment) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(fragment) != std::string::npos; });
}

TEST_F(AssetCheckTest, ContentWhereEverythingHasAPicturePasses) {
    WriteShippedLikeFixture();
    auto problems = Problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(AssetCheckTest, EachProblemNamesItsFileAndKey) {
    WriteShippedLikeFixture();
    Write("assets/catalogue.json", R"({"Assets": [
        {"Key": "Sprites/Chair", "File": "sprites/chair.png", "Kind": "Sprite"},
        {"Key": "Sprites/Gone", "File": "sprites/gone.png", "Kind": "Sprite"},
        {"Key": "Sprites/Broken", "File": "sprites/broken.png", "Kind": "Sprite"},
        {"Key": "Sprites/Box", "Kind": "Sprite", "Width": 10, "Height": 10},
        {"Key": "Sprites/Odd", "Kind": "Sprite", "Emoji": "q"}
    ]})");
    Write("assets/skeletons/skeletons.json",
          R"({"Skeletons/Dog": {"emoji": "🐕"}, "Skeletons/Cat": {"animations": {}}})");
    Write("game/Rooms/Shop.cpp", "\n\nauto k = \"Sprites/Unlisted\";\nauto s = \"Skeletons/Bird\";\n");
    Write("assets/rooms.json", R"({"Decoration": "Sprites/Lamp"})");

    auto problems = Problems();
    EXPECT_EQ(problems.size(), 8u);
    EXPECT_TRUE(
        Has(problems, "catalogue.json: 'Sprites/Gone': the sprite has a picture file that does not read"));
    EXPECT_TRUE(
        Has(problems, "catalogue.json: 'Sprites/Broken': the sprite has a picture file that does not read"));
    EXPECT_TRUE(Has(problems, "catalogue.json: 'Sprites/Box': the sprite has no picture"));
    EXPECT_TRUE(
        Has(problems, "catalogue.json: 'Sprites/Odd': the sprite names an emoji the emoji font has no"));
    EXPECT_TRUE(Has(problems, "skeletons/skeletons.json: 'Skeletons/Cat': the skeleton has no picture"));
    EXPECT_TRUE(
        Has(problems, "game/Rooms/Shop.cpp:3: 'Sprites/Unlisted': names a sprite the asset catalogue"));
    EXPECT_TRUE(
        Has(problems, "game/Rooms/Shop.cpp:4: 'Skeletons/Bird': names a skeleton the skeleton table"));
    EXPECT_TRUE(Has(problems, "assets/rooms.json:1: 'Sprites/Lamp'"));
    EXPECT_FALSE(Has(problems, "Sprites/Pots/")) << "a folder that code completes is not a key";
    EXPECT_FALSE(Has(problems, "OnlyInATest")) << "tests are not shipped";
    for (const auto& p : problems)
        EXPECT_FALSE(Has({p}, "Sprites/Chair")) << p;
}

TEST_F(AssetCheckTest, AnUnreadableCatalogueIsAProblem) {
    Write("assets/catalogue.json", "{ not json");
    EXPECT_TRUE(Has(Problems(), "catalogue.json: is not a JSON object"));
}

} // namespace
} // namespace Platform::Assets
