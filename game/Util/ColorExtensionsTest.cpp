/*
 * Checks the hexadecimal form of colours against a table of named cases, then the replacing of
 * alpha and the colour tags put around text. The table feeds one parameterised test, and the other
 * two tests use literal values. They share no state, so they can run in any order.
 */
#include "game/Util/ColorExtensions.h"
#include "game/Util/StringExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Orvane::Tessary {
namespace {

using Platform::Core::Color;

struct HexCase {
    const char* name;
    Color color;
    const char* hex;
};

class ColorToHex : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorToHex, WritesSixUpperCaseDigitsWithoutAlpha) {
    EXPECT_EQ(ColorExtensions::ToHex(GetParam().color), GetParam().hex);
}

// In SmallValuesRound, 0.001 * 255 = 0.255 gives 00, 0.999 * 255 = 254.745 gives FF and 0.0039 *
// 255 = 0.9945 gives 01. The lambda names each run after its row, so row names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorToHex,
    ::testing::Values(HexCase{"PureRedHalfAlpha", {1, 0, 0, 0.5f}, "#FF0000"},
                      HexCase{"HalfRoundsUp", {0.5f, 0.5f, 0.5f, 1}, "#808080"},
                      HexCase{"SmallValuesRound", {0.001f, 0.999f, 0.0039f, 1}, "#00FF01"},
                      HexCase{"ClampedToRange", {-1, 2, 1.5f, 1}, "#00FFFF"},
                      HexCase{
                          "NotANumberIsZero", {std::numeric_limits<float>::quiet_NaN(), 0, 1, 1}, "#0000FF"},
                      HexCase{"UpperCaseDigits", {0.6706f, 0.8039f, 0.9373f, 1}, "#ABCDEF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorExtensions, WithAlphaReplacesOnlyAlpha) {
    EXPECT_EQ(ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 0.4f}, 0.9f), (Color{0.1f, 0.2f, 0.3f, 0.9f}));
}

TEST(StringExtensions, InColorTagsWrapsOnceWithTheHashedHex) {
    EXPECT_EQ(StringExtensions::InColorTags("Hello", {1, 0, 0, 0.5f}), "<color=#FF0000>Hello</color>");
    EXPECT_EQ(StringExtensions::InColorTags("", {0, 0, 1, 1}), "<color=#0000FF></color>");
    // Already tagged text is wrapped again, not merged.
    EXPECT_EQ(StringExtensions::InColorTags("<color=#00FF00>a</color>", {0, 0, 0, 1}),
              "<color=#000000><color=#00FF00>a</color></color>");
}

} // namespace
} // namespace Orvane::Tessary
