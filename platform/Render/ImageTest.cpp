/*
 * Checks that pictures survive PNG encoding in memory and through a file, that bad sizes and
 * damaged bytes raise ImageError, and that fills reach exactly the pixels they should. Pattern
 * supplies the pictures for the PNG tests, and Crc32 lets one test forge a valid header. The file
 * test switches on a write fault that outlives the call, so it has to switch it off again itself.
 */
#include "platform/Render/Image.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

using namespace Platform::Render;

namespace {

// At the sizes used here, up to 5 x 3 and 4 x 4, no two pixels are alike, so a swapped row or
// column shows. From x = 7 on red would wrap, as 7 * 40 = 280.
Image Pattern(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60),
                              static_cast<uint8_t>(x + y), static_cast<uint8_t>(255 - 30 * x)};
    return image;
}

// The CRC-32 of PNG chunks.
uint32_t Crc32(std::span<const uint8_t> data) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : data) {
        c ^= b;
        // Works from the low bit up: 0 - (c & 1) is all ones when the bit is set and 0 otherwise,
        // so the polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

struct SizeCase {
    const char* name;
    int width, height;
    const char* named; // the side the error names
};

// A failing row prints its name.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds nothing to the base; TEST_P needs a named fixture to attach the size rows to.
class ImageSizeTest : public ::testing::TestWithParam<SizeCase> {};

} // namespace

TEST(ImageTest, PngRoundTripKeepsEveryPixelAndTheRowOrder) {
    // Unequal sides would expose swapped width and height. Alpha falls with x, so colours changed
    // by alpha would show too: pixel (4, 2) is 4 * 40, 2 * 60, 4 + 2 and 255 - 30 * 4.
    Image image = Pattern(5, 3);
    Image back = DecodePng(EncodePng(image));
    EXPECT_EQ(back, image);
    EXPECT_EQ(back.At(0, 0), (Rgba8{0, 0, 0, 255})) << "row 0 is the top row";
    EXPECT_EQ(back.At(4, 2), (Rgba8{160, 120, 6, 135}));
}

TEST(ImageTest, WritePngGoesThroughATemporaryFileAndKeepsTheOldOneOnFailure) {
    auto dir = std::filesystem::temp_directory_path() / "tessary-image-test";
    // Clears what an earlier run may have left, or the listing at the end could find foreign
    // files. The first write then has to create the directory as well.
    std::filesystem::remove_all(dir);
    auto path = dir / "shot.png";
    WritePng(path, Pattern(4, 4));
    EXPECT_EQ(ReadPng(path), Pattern(4, 4));

    // The hook answers true for every path, so the next write fails. That write uses a 2 x 2
    // picture, which could not be mistaken for the 4 x 4 one already on disk.
    Platform::Files::SetWriteFaultForTesting([](const std::filesystem::path&) { return true; });
    EXPECT_THROW(WritePng(path, Pattern(2, 2)), Platform::Files::FileError);
    // Without this reset, writes in later tests would fail too.
    Platform::Files::SetWriteFaultForTesting(nullptr);
    EXPECT_EQ(ReadPng(path), Pattern(4, 4)) << "a failed write leaves the old picture";
    for (auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "shot.png") << "no temporary file is left behind";
    std::filesystem::remove_all(dir);
}

TEST(ImageTest, DamagedOrMissingPngIsAnImageError) {
    auto bytes = EncodePng(Pattern(3, 3));
    // Half the bytes lack the end of the file, while the three bytes on the next check are shorter
    // than a PNG signature.
    bytes.resize(bytes.size() / 2);
    EXPECT_THROW(DecodePng(bytes), ImageError);
    EXPECT_THROW(DecodePng(std::vector<uint8_t>{'n', 'o', 't'}), ImageError);
    EXPECT_THROW(ReadPng("/nonexistent/tessary/missing.png"), ImageError);
    EXPECT_THROW(EncodePng(Image{}), ImageError);
}

TEST(ImageTest, PngLargerThanTheLimitIsRefusedBeforeItsPixelsAreRead) {
    Image wide(8192, 1);
    auto bytes = EncodePng(wide);
    EXPECT_EQ(DecodePng(bytes).Width(), 8192) << "the limit itself is accepted";
    // The header claims 9000 x 1 (IHDR width at bytes 16..19, big-endian), with a correct CRC, so
    // only the size check can refuse it.
    bytes[16] = 0, bytes[17] = 0, bytes[18] = 0x23, bytes[19] = 0x28;
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12,
    // after the 8-byte signature and the 4-byte length. It is stored right behind them, at 12 + 17
    // = 29.
    uint32_t crc = Crc32(std::span<const uint8_t>(bytes).subspan(12, 17));
    // PNG numbers are big-endian, so i = 0 stores the top byte with a shift of 24.
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    // Caught by hand because the message matters: a complaint about damage would also be an
    // ImageError, but only the size check names 9000 x 1.
    try {
        DecodePng(bytes);
        FAIL() << "a PNG of 9000 pixels width was read";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("9000 x 1"), std::string::npos) << e.what();
    }
}

TEST_P(ImageSizeTest, RefusedWithAnErrorNamingTheSide) {
    const SizeCase& c = GetParam();
    try {
        Image image(c.width, c.height);
        FAIL() << "an image of " << c.width << " x " << c.height << " was made";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("8192"), std::string::npos) << e.what();
    }
}

// Each side is tried at zero and one past the limit. The last argument turns the row's name into
// the test's suffix, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageSizeTest,
                         ::testing::Values(SizeCase{"ZeroWidth", 0, 10, "width 0"},
                                           SizeCase{"ZeroHeight", 10, 0, "height 0"},
                                           SizeCase{"NegativeWidth", -3, 10, "width -3"},
                                           SizeCase{"WiderThanLimit", 8193, 10, "width 8193"},
                                           SizeCase{"TallerThanLimit", 10, 8193, "height 8193"}),
                         [](const auto& info) { return std::string(info.param.name); });

// New pixels are not zeroed first, so a fill must reach every one, whatever the size and whether the
// colour's bytes are all alike (a byte fill) or not; a clear image made where a filled one was is clear.
TEST(ImageTest, AFillReachesEveryPixelWhateverTheSize) {
    // grey has four equal bytes and takes the memset path in FillRows; the other two take the path
    // that stores whole pixels.
    const Platform::Render::Rgba8 colour{10, 20, 30, 40}, other{1, 2, 3, 4}, grey{7, 7, 7, 7};
    for (auto [w, h] :
         {std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 4097}, std::pair{97, 113}, std::pair{1080, 7}}) {
        Platform::Render::Image made(w, h, colour);
        EXPECT_EQ(std::count(made.Pixels().begin(), made.Pixels().end(), colour), w * h) << w << " x " << h;
        Platform::Render::Image alike(w, h, grey);
        EXPECT_EQ(std::count(alike.Pixels().begin(), alike.Pixels().end(), grey), w * h) << w << " x " << h;
        made.Fill(other);
        EXPECT_EQ(std::count(made.Pixels().begin(), made.Pixels().end(), other), w * h) << w << " x " << h;
        // Gives the old pixels back first, so the next image may land in the same memory, where a
        // pixel missed by the clear would still show the old colour.
        made = Platform::Render::Image();
        Platform::Render::Image clear(w, h);
        EXPECT_EQ(std::count(clear.Pixels().begin(), clear.Pixels().end(), Platform::Render::Rgba8{}), w * h);
    }
}

// A fill of some rows (a screen band clearing its own) reaches those rows whole, cut to the image,
// and nothing above or below them.
TEST(ImageTest, ARowFillReachesItsRowsAndNoOthers) {
    const Platform::Render::Rgba8 before{1, 2, 3, 4}, colour{10, 20, 30, 40}, grey{7, 7, 7, 7};
    struct Case {
        const char* name;
        int first, last;       // asked
        int cutFirst, cutLast; // filled
    };
    // Expected rows for an image 11 rows high: 8 to 40 is cut to 8 to 11, and equal cut values
    // mean that no row changes.
    const Case cases[] = {{"middle rows", 3, 7, 3, 7},       {"from above the image", -5, 2, 0, 2},
                          {"past the bottom", 8, 40, 8, 11}, {"none", 5, 5, 5, 5},
                          {"backwards", 7, 3, 0, 0},         {"wholly outside", 20, 30, 0, 0}};
    for (const Case& c : cases)
        for (const Platform::Render::Rgba8 fill : {colour, grey}) {
            Platform::Render::Image image(9, 11, before);
            image.FillRows(c.first, c.last, fill);
            for (int y = 0; y < image.Height(); ++y) {
                // Counting whole rows catches both a fill that stops short in its last row and one
                // that spills into the next.
                const bool filled = y >= c.cutFirst && y < c.cutLast;
                EXPECT_EQ(std::count(image.Row(y), image.Row(y) + image.Width(), filled ? fill : before),
                          image.Width())
                    << c.name << ", row " << y;
            }
        }
}
