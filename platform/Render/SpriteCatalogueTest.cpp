#include "platform/Render/SpriteCatalogue.h"

#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace Platform::Render {
namespace {

class SpriteCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessary-sprites-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_ / "sprites");
        Image pot(30, 20, {10, 20, 30, 255});
        WritePng(folder_ / "sprites" / "pot.png", pot);
        Files::WriteAllText(folder_ / "sprites" / "broken.png", "not a png");
        Files::WriteAllText(folder_ / "catalogue.json", R"({"Assets": [
            {"Key": "Pots/Clay", "File": "sprites/pot.png", "Kind": "Sprite", "Pivot": [0.5, 0], "PixelsPerUnit": 10},
            {"Key": "Sized", "Kind": "Sprite", "Width": 64, "Height": 32},
            {"Key": "Broken", "File": "sprites/broken.png", "Kind": "Sprite"},
            {"Key": "Data/Text", "File": "data/text.txt", "Kind": "Text"}
        ]})");
    }
    void TearDown() override {
        SetSpriteSource(nullptr);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(SpriteCatalogueTest, SizesPivotsAndPicturesComeFromTheCatalogue) {
    auto catalogue = SpriteCatalogue::Load(folder_);
    Sprite clay = catalogue->Get("Pots/Clay");
    EXPECT_EQ(clay.key, "Pots/Clay");
    EXPECT_EQ(clay.pixelWidth, 30) << "the PNG's size";
    EXPECT_EQ(clay.pixelHeight, 20);
    EXPECT_EQ(clay.pivot, (Core::Vector2{0.5f, 0}));
    EXPECT_EQ(clay.pixelsPerUnit, 10);
    ASSERT_TRUE(clay.pixels);
    EXPECT_EQ(clay.pixels->At(0, 0), (Rgba8{10, 20, 30, 255}));

    Sprite sized = catalogue->Get("Sized");
    EXPECT_EQ(sized.pixelWidth, 64);
    EXPECT_EQ(sized.pixelHeight, 32);
    EXPECT_FALSE(sized.pixels);

    // Unlisted keys, and keys of other kinds, are 100 x 100 placeholders; a key is never a path.
    for (const char* key : {"Pots/Unknown", "Data/Text", "sprites/pot.png", "../catalogue.json"}) {
        Sprite s = catalogue->Get(key);
        EXPECT_EQ(s.pixelWidth, 100) << key;
        EXPECT_EQ(s.pixelHeight, 100) << key;
        EXPECT_FALSE(s.pixels) << key;
    }
}

TEST_F(SpriteCatalogueTest, AnUnreadablePngDrawsAsPlaceholderAndIsReportedOnce) {
    auto catalogue = SpriteCatalogue::Load(folder_);
    Core::Console::StartRecording();
    Sprite first = catalogue->Get("Broken");
    Sprite second = catalogue->Get("Broken");
    auto lines = Core::Console::StopRecording();
    EXPECT_FALSE(first.pixels);
    EXPECT_EQ(second.pixelWidth, 100);
    int errors = 0;
    for (const auto& line : lines)
        errors += line.level == Core::ConsoleLevel::Error && line.text.find("'Broken'") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(SpriteCatalogueTest, SpriteFromKeyReadsTheSourceThatIsSet) {
    SetSpriteSource(SpriteCatalogue::Load(folder_));
    EXPECT_TRUE(Sprite::FromKey("Pots/Clay").pixels);
    SetSpriteSource(nullptr);
    EXPECT_FALSE(Sprite::FromKey("Pots/Clay").pixels) << "the shipped catalogue lists no such sprite";
}

struct RefusedCase {
    const char* name;
    const char* entry;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedSprite : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSprite, IsACatalogueError) {
    auto json = nlohmann::json::parse(std::string(R"({"Assets": [)") + GetParam().entry + "]}");
    EXPECT_THROW(SpriteCatalogue::FromJson("/assets", json), SpriteCatalogueError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSprite,
    ::testing::Values(
        RefusedCase{"FileOutsideTheFolder", R"({"Key": "A", "File": "../secret.png", "Kind": "Sprite"})"},
        RefusedCase{"AbsoluteFile", R"({"Key": "A", "File": "/etc/passwd", "Kind": "Sprite"})"},
        RefusedCase{"DotInThePath", R"({"Key": "A", "File": "sprites/./a.png", "Kind": "Sprite"})"},
        RefusedCase{"NoKey", R"({"File": "a.png", "Kind": "Sprite"})"},
        RefusedCase{"NeitherSizeNorFile", R"({"Key": "A", "Kind": "Sprite"})"},
        RefusedCase{"OnlyAWidth", R"({"Key": "A", "Kind": "Sprite", "Width": 10})"},
        RefusedCase{"ZeroWidth", R"({"Key": "A", "Kind": "Sprite", "Width": 0, "Height": 10})"},
        RefusedCase{"WiderThanAnImage", R"({"Key": "A", "Kind": "Sprite", "Width": 8193, "Height": 10})"},
        RefusedCase{"FractionalHeight", R"({"Key": "A", "Kind": "Sprite", "Width": 10, "Height": 1.5})"},
        RefusedCase{"PivotNotAPair",
                    R"({"Key": "A", "Kind": "Sprite", "Width": 1, "Height": 1, "Pivot": [1]})"},
        RefusedCase{"PixelsPerUnitZero",
                    R"({"Key": "A", "Kind": "Sprite", "Width": 1, "Height": 1, "PixelsPerUnit": 0})"},
        RefusedCase{"ListedTwice", R"({"Key": "A", "Kind": "Sprite", "Width": 1, "Height": 1},
                                      {"Key": "A", "Kind": "Sprite", "Width": 2, "Height": 2})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteCatalogue, AMissingCatalogueIsAnError) {
    EXPECT_THROW(SpriteCatalogue::Load("/nonexistent-tessary-assets"), SpriteCatalogueError);
    EXPECT_THROW(SpriteCatalogue::FromJson("/assets", nlohmann::json::parse(R"({"Sprites": []})")),
                 SpriteCatalogueError);
}

} // namespace
} // namespace Platform::Render
