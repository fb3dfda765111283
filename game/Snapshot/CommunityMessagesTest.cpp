/*
 * Checks the splitting of single lines with a table of rows, the random pick over many seeds, and
 * the wishes file in the assets directory.
 */
#include "game/Snapshot/CommunityMessages.h"

#include "platform/Core/Random.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace {

struct LineRow {
    const char* name;
    const char* line;
    CommunityMessage expected;
};
// GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const LineRow& row, std::ostream* os) {
    *os << row.name;
}

class CommunityMessageSplit : public ::testing::TestWithParam<LineRow> {};

TEST_P(CommunityMessageSplit, TextAndAuthor) {
    EXPECT_EQ(SplitCommunityMessage(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CommunityMessageSplit,
    ::testing::Values(LineRow{"TextAndAuthor", "Be kind to yourself|Ana", {"Be kind to yourself", "Ana"}},
                      LineRow{"NoBar", "Just a wish", {"Just a wish", ""}},
                      LineRow{"BlanksAroundPieces", "  Rest well \t| Kofi \r", {"Rest well", "Kofi"}},
                      LineRow{"EmptyAuthor", "Rest well|", {"Rest well", ""}},
                      LineRow{"SecondBarEndsTheAuthor", "Hi|Mira|extra", {"Hi", "Mira"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines of blanks are never drawn; what remains is drawn, and nothing to draw gives none.
TEST(CommunityMessagePick, BlankLinesAreNeverPicked) {
    // Six pieces come out of this text, and only "Only one|Jun" holds more than blanks, so each
    // draw has a single candidate.
    const std::string text = "\n   \nOnly one|Jun\r\n\r\n\t\n";
    // One seed could miss a blank line by luck. Fifty seeds make it very likely that a blank line
    // left among the candidates would be drawn.
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        Platform::Core::Random::InitState(seed);
        EXPECT_EQ(PickCommunityMessage(text), (CommunityMessage{"Only one", "Jun"})) << "seed " << seed;
    }
    EXPECT_EQ(PickCommunityMessage(""), std::nullopt);
    EXPECT_EQ(PickCommunityMessage("\n \r\n"), std::nullopt);
}

// The shipped wishes: at least 20, each with a text and an author.
TEST(CommunityMessagePick, TheShippedWishesEachHaveATextAndAnAuthor) {
    const auto text = Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "data" /
                                                   "snapshot" / "CommunityMessages.txt");
    // Stops here when the file cannot be read, because the optional is dereferenced next.
    ASSERT_TRUE(text);
    const auto lines = CommunityMessageLines(*text);
    EXPECT_GE(lines.size(), 20u);
    // The line is added to each failure, so the wish to correct can be found in the file.
    for (const auto& line : lines) {
        const auto message = SplitCommunityMessage(line);
        EXPECT_FALSE(message.Text.empty()) << line;
        EXPECT_FALSE(message.Author.empty()) << line;
    }
}

} // namespace
