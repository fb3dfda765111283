/*
 * Tests the sprite catalogue from its JSON to drawn pixels. The fixture tests load a small
 * catalogue written to a temporary folder, with a good PNG and a broken one. The refusal tests
 * hand FromJson one faulty entry at a time, with no files on disk. The emoji tests draw real
 * glyphs and check single pixels, so they need the emoji font to be available. Tests about
 * reporting record the console around the lookups and count the lines that name a key.
 */
#include "platform/Render/SpriteCatalogue.h"

#include "platform/Core/Console.h"
#include "platform/Files/Files.h"
#include "platform/Render/Raster.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace Platform::Render {
namespace {

class SpriteCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests of this fixture do not write into each
        // other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessary-sprites-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_ / "sprites");
        // The sides differ, so a mix-up of width and height would show.
        Image pot(30, 20, {10, 20, 30, 255});
        WritePng(folder_ / "sprites" / "pot.png", pot);
        Files::WriteAllText(folder_ / "sprites" / "broken.png", "not a png");
        // The entries cover a file without a size, a size without a file, a file that is no PNG,
        // and a kind the sprite catalogue must skip.
        Files::WriteAllText(folder_ / "catalogue.json", R"({"Assets": [
            {"Key": "Pots/Clay", "File": "sprites/pot.png", "Kind": "Sprite", "Pivot": [0.5, 0], "PixelsPerUnit": 10},
            {"Key": "Sized", "Kind": "Sprite", "Width": 64, "Height": 32},
            {"Key": "Broken", "File": "sprites/broken.png", "Kind": "Sprite"},
            {"Key": "Data/Text", "File": "data/text.txt", "Kind": "Text"}
        ]})");
    }
    void TearDown() override {
        // The source is shared by the whole process, so a test that set one must not leave it for
        // the next. This also drops the reference to that test's catalogue.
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
    // Recording starts after loading, so only lines written by the two lookups are counted.
    Core::Console::StartRecording();
    Sprite first = catalogue->Get("Broken");
    Sprite second = catalogue->Get("Broken");
    auto lines = Core::Console::StopRecording();
    EXPECT_FALSE(first.pixels);
    // The entry has no size and its file gives none, so the fallback of 100 applies.
    EXPECT_EQ(second.pixelWidth, 100);
    int errors = 0;
    // The comparison adds 1 for an error that quotes the key and 0 for any other line.
    for (const auto& line : lines)
        errors += line.level == Core::ConsoleLevel::Error && line.text.find("'Broken'") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(SpriteCatalogueTest, SpriteFromKeyReadsTheSourceThatIsSet) {
    SetSpriteSource(SpriteCatalogue::Load(folder_));
    // Pixels, not the size, tell the sources apart: a placeholder would carry the same key but no
    // picture.
    EXPECT_TRUE(Sprite::FromKey("Pots/Clay").pixels);
    SetSpriteSource(nullptr);
    EXPECT_FALSE(Sprite::FromKey("Pots/Clay").pixels) << "the shipped catalogue lists no such sprite";
}

struct RefusedCase {
    const char* name;
    // Raw JSON pasted between the brackets of the "Assets" list, so one case may hold two entries,
    // as ListedTwice does.
    const char* entry;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedSprite : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSprite, IsACatalogueError) {
    auto json = nlohmann::json::parse(std::string(R"({"Assets": [)") + GetParam().entry + "]}");
    // The folder need not exist, since FromJson only stores it and checks the entries.
    EXPECT_THROW(SpriteCatalogue::FromJson("/assets", json), SpriteCatalogueError);
}

// Each case is valid except for one thing, so a refusal can only come from the rule it is named
// after. A new case should keep to that: a missing size, for instance, would be refused whatever
// else is being tested. The width of 8193 works only while Image::MaxSide is below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSprite,
    ::testing::Values(
        RefusedCase{"FileOutsideTheFolder", R"({"Key": "A", "File": "../secret.png", "Kind": "Sprite"})"},
        RefusedCase{"AbsoluteFile", R"({"Key": "A", "File": "/etc/passwd", "Kind": "Sprite"})"},
        RefusedCase{"DotInThePath", R"({"Key": "A", "File": "sprites/./a.png", "Kind": "Sprite"})"},
        RefusedCase{"NoKey", R"({"File": "a.png", "Kind": "Sprite"})"},
        RefusedCase{"KindNotText", R"({"Key": "A", "Kind": 2, "Width": 1, "Height": 1})"},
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

// Two different failures: a file that cannot be read, and sound JSON that lacks the "Assets" list.
TEST(SpriteCatalogue, AMissingCatalogueIsAnError) {
    EXPECT_THROW(SpriteCatalogue::Load("/nonexistent-tessary-assets"), SpriteCatalogueError);
    EXPECT_THROW(SpriteCatalogue::FromJson("/assets", nlohmann::json::parse(R"({"Sprites": []})")),
                 SpriteCatalogueError);
}

// --- emoji sprites ---

// The colours (alpha included) of the pixels inside `rect` of an image.
std::set<uint32_t> ColoursIn(const Image& image, PixelRect rect) {
    std::set<uint32_t> colours;
    for (int y = rect.y; y < rect.Bottom(); ++y)
        for (int x = rect.x; x < rect.Right(); ++x) {
            Rgba8 p = image.At(x, y);
            // Packs the four channels into one number, red highest and alpha lowest, so the set
            // can compare colours: {20, 30, 40, 255} becomes 0x141E28FF. Widening each channel
            // first keeps the shift by 24 out of signed int.
            colours.insert(uint32_t{p.r} << 24 | uint32_t{p.g} << 16 | uint32_t{p.b} << 8 | p.a);
        }
    return colours;
}

// Looks at the stored picture first, then at the same picture painted over a plain background. The
// first part covers sizes and sharing, the second what ends up on screen.
TEST(EmojiSprite, DrawsItsGlyphInColourInsideItsRectangleAtTwoSizes) {
    auto catalogue = SpriteCatalogue::FromJson("/assets", nlohmann::json::parse(R"({"Assets": [
        {"Key": "Plant", "Kind": "Sprite", "Emoji": "🪴"},
        {"Key": "Tall", "Kind": "Sprite", "Emoji": "🪴", "Width": 200, "Height": 400, "Pivot": [0.5, 0]}
    ]})"));
    Sprite plant = catalogue->Get("Plant");
    ASSERT_TRUE(plant.pixels);
    EXPECT_EQ(plant.pixelWidth, SpriteCatalogue::EmojiSide) << "no size given: the fixed side";
    EXPECT_EQ(plant.pixelHeight, SpriteCatalogue::EmojiSide);
    EXPECT_EQ(plant.pixels->At(0, 0).a, 0) << "a transparent corner";
    // Compares pointers, so an equal picture drawn a second time would fail.
    EXPECT_EQ(catalogue->Get("Plant").pixels, plant.pixels) << "drawn once, then shared";

    Sprite tall = catalogue->Get("Tall");
    ASSERT_TRUE(tall.pixels);
    EXPECT_EQ(tall.pixelWidth, 200) << "the entry's own size, as for a PNG";
    EXPECT_EQ(tall.pivot, (Core::Vector2{0.5f, 0}));
    // The entry is 200 x 400 while its picture is 80 x 160: the sprite's size and the picture's
    // resolution are separate, and only the aspect must agree.
    EXPECT_EQ(tall.pixels->Width() * 2, tall.pixels->Height()) << "the picture has the sprite's aspect";
    EXPECT_EQ(tall.pixels->Height(), SpriteCatalogue::EmojiSide);
    // A square glyph in 80 x 160 would fill about rows 40 to 119, so row 2 has to be empty. A
    // stretched glyph would reach it.
    EXPECT_EQ(tall.pixels->At(tall.pixels->Width() / 2, 2).a, 0) << "the glyph keeps its aspect, centred";

    const Rgba8 background{20, 30, 40, 255};
    // Both sizes shrink the 160 pixel picture, one strongly and one slightly. The larger rectangle
    // ends at 140 x 150, still inside the target, so its far corner can be read.
    for (int side : {24, 120}) {
        SCOPED_TRACE("side " + std::to_string(side));
        Image target(160, 160, background);
        const PixelRect rect{20, 30, side, side};
        Paint paint;
        paint.texture = plant.pixels.get();
        FillQuad(target, Quad::Rect(20, 30, static_cast<float>(side), static_cast<float>(side)), paint,
                 PixelRect::Of(target));
        // A flat placeholder over the background would give two colours at most.
        EXPECT_GT(ColoursIn(target, rect).size(), 4u) << "more than one colour";
        EXPECT_EQ(target.At(rect.x, rect.y), background) << "the picture's corner shows what is below";
        EXPECT_EQ(target.At(rect.Right() - 1, rect.Bottom() - 1), background);
        EXPECT_NE(target.At(rect.x + side / 2, rect.y + side / 2), background) << "its middle is drawn";
        // Nothing outside the rectangle changes.
        int outside = 0;
        // Counts changed pixels instead of expecting on each one, so a spill gives one failure
        // with its extent.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x)
                if ((x < rect.x || x >= rect.Right() || y < rect.y || y >= rect.Bottom()) &&
                    !(target.At(x, y) == background))
                    ++outside;
        EXPECT_EQ(outside, 0);
    }
}

struct RefusedEmojiCase {
    const char* name;
    // A JSON value with its own quotes, which lets NotText pass a bare number.
    const char* emoji;
};

void PrintTo(const RefusedEmojiCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedEmoji : public ::testing::TestWithParam<RefusedEmojiCase> {};

TEST_P(RefusedEmoji, IsRefusedNamingTheEntry) {
    auto json =
        nlohmann::json::parse(std::string(R"({"Assets": [{"Key": "Shelf/Odd", "Kind": "Sprite", "Emoji": )") +
                              GetParam().emoji + "}]}");
    // Caught by hand because the message matters as well as the type: it has to name the entry at
    // fault.
    try {
        SpriteCatalogue::FromJson("/assets", json);
        ADD_FAILURE() << "accepted";
    } catch (const SpriteCatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find("'Shelf/Odd'"), std::string::npos) << e.what();
    }
}

// The empty string and the number fail on their form alone. The letter, the pair and the private
// use character are refused only by asking the font, so those three cases need it loaded.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedEmoji,
                         ::testing::Values(RefusedEmojiCase{"ALetterTheFontLacks", R"("q")"},
                                           RefusedEmojiCase{"TwoEmoji", R"("🐕🐈")"},
                                           RefusedEmojiCase{"Empty", R"("")"},
                                           RefusedEmojiCase{"NotText", "128021"},
                                           RefusedEmojiCase{"APrivateUseCharacter", R"("\ue000")"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmojiSprite, AJoinedSequenceIsOneEmoji) {
    // A family: four people joined by zero-width joiners; a heart with its variation selector.
    auto catalogue = SpriteCatalogue::FromJson("/assets", nlohmann::json::parse(R"({"Assets": [
        {"Key": "Family", "Kind": "Sprite", "Emoji": "👨‍👩‍👧‍👦"},
        {"Key": "Heart", "Kind": "Sprite", "Emoji": "❤️"}
    ]})"));
    // Pixels here mean that the whole sequence was accepted as one emoji and drawn.
    EXPECT_TRUE(catalogue->Get("Family").pixels);
    EXPECT_TRUE(catalogue->Get("Heart").pixels);
}

TEST(EmojiSprite, BothAFileAndAnEmojiIsRefused) {
    // The file need not exist: the entry is refused while it is parsed, before any picture is
    // opened.
    EXPECT_THROW(SpriteCatalogue::FromJson("/assets", nlohmann::json::parse(R"({"Assets": [
        {"Key": "A", "Kind": "Sprite", "Emoji": "🪴", "File": "a.png"}]})")),
                 SpriteCatalogueError);
}

TEST_F(SpriteCatalogueTest, AKeyNotInTheCatalogueIsReportedOncePerKey) {
    // The catalogue must have entries here, because an empty one gives no warnings for missing
    // keys.
    auto catalogue = SpriteCatalogue::Load(folder_);
    Core::Console::StartRecording();
    catalogue->Get("Pots/Missing");
    catalogue->Get("Pots/Missing");
    catalogue->Get("Pots/Other");
    auto lines = Core::Console::StopRecording();
    // Counted per key: the repeated lookup must add nothing, and a second missing key must still
    // get its own line.
    int missing = 0, other = 0;
    for (const auto& line : lines) {
        missing += line.text.find("'Pots/Missing'") != std::string::npos;
        other += line.text.find("'Pots/Other'") != std::string::npos;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(other, 1);
}

} // namespace
} // namespace Platform::Render
