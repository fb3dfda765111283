/*
 * Checks the period limits, the prompt choice, the drawing and browsing of messages and the
 * parsing of a line, then runs the parser over the shipped sample texts. Scripted draws take the
 * place of the random generator, which makes each choice predictable and lets the tests see the
 * range asked for. The tables run one test per row, named after the row. Tests that expect a
 * format error read it from the recorded console, while the last test reads real files through the
 * asset catalogue.
 */
#include "game/Kindness/GratitudeCommunityMessage.h"

#include "platform/Assets/Catalogue.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <set>

namespace {

using namespace Orvane::Tessary::KindnessActivities::Gratitude;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

// One local time and the period expected for it; the rows sit on both sides of each limit.
struct PeriodRow {
    const char* name;
    int hour;
    int minute;
    GratitudePeriod period;
};

// Found by the test framework through the argument's type, so a failure prints the row's name
// instead of its raw bytes.
void PrintTo(const PeriodRow& row, std::ostream* os) {
    *os << row.name;
}

class Period : public ::testing::TestWithParam<PeriodRow> {};

TEST_P(Period, MorningRunsFromThreeUntilBeforeFifteen) {
    const PeriodRow& row = GetParam();
    EXPECT_EQ(PeriodAt(DateTime(2025, 6, 1, row.hour, row.minute, 0, 0, DateTimeKind::Local)), row.period);
}

// The last argument builds the test names, which have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    LocalTimes, Period,
    ::testing::Values(PeriodRow{"Midnight", 0, 0, GratitudePeriod::Evening},
                      PeriodRow{"TwoFiftyNine", 2, 59, GratitudePeriod::Evening},
                      PeriodRow{"Three", 3, 0, GratitudePeriod::Morning},
                      PeriodRow{"FourteenFiftyNine", 14, 59, GratitudePeriod::Morning},
                      PeriodRow{"Fifteen", 15, 0, GratitudePeriod::Evening},
                      PeriodRow{"TwentyThreeFiftyNine", 23, 59, GratitudePeriod::Evening}),
    [](const ::testing::TestParamInfo<PeriodRow>& info) { return std::string(info.param.name); });

// Draws that return the queued numbers in turn (0 once they run out), and remember the counts asked.
struct ScriptedDraws {
    // The returned function captures this object's address, so the draws must outlive the message
    // object using them and must not be moved.
    std::deque<int> next;
    std::vector<int> counts;
    GratitudeCommunityMessage::RandomIndex Random() {
        return [this](int count) {
            counts.push_back(count);
            if (next.empty())
                return 0;
            int n = next.front();
            next.pop_front();
            return n;
        };
    }
};

TEST(GratitudePrompt, IsChosenOncePerPeriodWithTheSampleFileOfTheSameNumber) {
    ScriptedDraws draws;
    // Morning takes 6, giving the seventh prompt and file 7; evening takes 2, giving the third
    // prompt and file 3. The 4 and 9 are left over, and a needless second draw would consume them
    // and change the prompt.
    draws.next = {6, 2, 4, 9};
    GratitudeCommunityMessage message(draws.Random());
    // Asking for the file does not make a choice; only asking for the prompt does.
    EXPECT_EQ(message.SampleFileOf(GratitudePeriod::Morning), "");
    EXPECT_EQ(message.GetGratitudePrompt(GratitudePeriod::Morning),
              "How could you be self compassionate today?");
    EXPECT_EQ(message.GetGratitudePrompt(GratitudePeriod::Morning),
              "How could you be self compassionate today?");
    EXPECT_EQ(message.SampleFileOf(GratitudePeriod::Morning), "Data/Morning Sample Gratitude messages7.txt");
    // One draw after two requests shows that the second answer came from the stored choice.
    EXPECT_EQ(draws.counts, (std::vector<int>{10}));

    // Across 15:00 the evening makes its own choice, and the morning keeps its own.
    EXPECT_EQ(message.GetGratitudePrompt(GratitudePeriod::Evening), "What scent have you enjoyed today?");
    EXPECT_EQ(message.SampleFileOf(GratitudePeriod::Evening), "Data/Evening Sample Gratitude messages3.txt");
    EXPECT_EQ(message.GetGratitudePrompt(GratitudePeriod::Morning),
              "How could you be self compassionate today?");
    // Still two draws in all, one for each period.
    EXPECT_EQ(draws.counts.size(), 2u);
}

TEST(GratitudePrompt, EveryNumberNamesItsOwnSampleFile) {
    // A new object for each number is needed, because an object keeps its first choice for the
    // period.
    for (int k = 0; k < GratitudeCommunityMessage::PromptsPerPeriod; ++k) {
        ScriptedDraws draws;
        draws.next = {k};
        GratitudeCommunityMessage message(draws.Random());
        EXPECT_EQ(message.GetGratitudePrompt(GratitudePeriod::Evening),
                  GratitudeCommunityMessage::EveningPrompts[k]);
        EXPECT_EQ(message.SampleFileOf(GratitudePeriod::Evening),
                  "Data/Evening Sample Gratitude messages" + std::to_string(k + 1) + ".txt");
    }
}

TEST(CommunityMessages, ThreeDifferentLinesAreDrawnAndBrowsedBetweenTheEnds) {
    ScriptedDraws draws;
    // Draws are positions among the lines left, not line numbers. From a b c d e, 3 takes d; from
    // a b c e, 0 takes a; from b c e, 2 takes e.
    draws.next = {3, 0, 2};
    GratitudeCommunityMessage message(draws.Random());
    ASSERT_TRUE(message.LoadMessages("a|A\nb|B\nc|C\nd|D\ne|E"));
    // Each draw is among the lines not drawn yet, so a repeat is impossible and the draws end.
    EXPECT_EQ(draws.counts, (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(message.CommunityMessages, (std::vector<std::string>{"d|D", "a|A", "e|E"}));
    // Loading alone shows nothing: the index waits before the first message.
    EXPECT_EQ(message.CurrentMessageIndex, -1);
    EXPECT_TRUE(message.MinReached);
    EXPECT_FALSE(message.MaxReached);

    EXPECT_EQ(message.ShowNext(), (CommunityLine{"d", "D"}));
    // The first step lands on message 0, so there is still nothing before it.
    EXPECT_TRUE(message.MinReached);
    EXPECT_EQ(message.ShowNext(), (CommunityLine{"a", "A"}));
    EXPECT_EQ(message.ShowNext(), (CommunityLine{"e", "E"}));
    EXPECT_TRUE(message.MaxReached);
    EXPECT_EQ(message.ShowNext(), (CommunityLine{"e", "E"})) << "next stops at the last";
    EXPECT_EQ(message.ShowPrevious(), (CommunityLine{"a", "A"}));
    // In the middle of the set neither end flag is set, so both directions are open.
    EXPECT_FALSE(message.MinReached);
    EXPECT_FALSE(message.MaxReached);
    EXPECT_EQ(message.ShowPrevious(), (CommunityLine{"d", "D"}));
    EXPECT_TRUE(message.MinReached);
    // A further step back at the first message repeats it instead of leaving the set.
    EXPECT_EQ(message.ShowPrevious(), (CommunityLine{"d", "D"}));
}

struct LinesRow {
    const char* name;
    const char* text;
    std::vector<std::string> set; // with every draw 0
};

void PrintTo(const LinesRow& row, std::ostream* os) {
    *os << row.name;
}

class FewLines : public ::testing::TestWithParam<LinesRow> {};

TEST_P(FewLines, OnlyNonEmptyLinesAreMessagesAndFewerThanThreeAreAllShown) {
    const LinesRow& row = GetParam();
    // Nothing is queued, so each draw is 0 and takes the first line left, which keeps the file's
    // order in the expected sets.
    ScriptedDraws draws;
    GratitudeCommunityMessage message(draws.Random());
    EXPECT_EQ(message.LoadMessages(row.text), !row.set.empty());
    EXPECT_EQ(message.CommunityMessages, row.set);
    // With no messages ShowNext returns early and MaxReached stays false, so the checks below
    // would not hold.
    if (row.set.empty())
        return;
    // One step more than there are messages, to show that the index stops at the last one.
    for (size_t i = 0; i < row.set.size() + 1; ++i)
        message.ShowNext();
    EXPECT_EQ(message.CurrentMessageIndex, static_cast<int>(row.set.size()) - 1);
    EXPECT_TRUE(message.MaxReached);
}

// The Windows row shows that the carriage return is stripped, since it would otherwise end up in
// the author's name.
INSTANTIATE_TEST_SUITE_P(
    Texts, FewLines,
    ::testing::Values(LinesRow{"TrailingLineFeed", "a|A\nb|B\nc|C\n", {"a|A", "b|B", "c|C"}},
                      LinesRow{"EmptyLinesBetween", "a|A\n\n\nb|B", {"a|A", "b|B"}},
                      LinesRow{"WindowsLineEnds", "a|A\r\nb|B\r\n", {"a|A", "b|B"}},
                      LinesRow{"OneLine", "a|A", {"a|A"}}, LinesRow{"Empty", "", {}},
                      LinesRow{"OnlyLineFeeds", "\n\n", {}}),
    [](const ::testing::TestParamInfo<LinesRow>& info) { return std::string(info.param.name); });

// The expected count is the number of fields named in the error, not the number of errors.
struct LineRow {
    const char* name;
    const char* line;
    CommunityLine read;
    int loggedCount; // 0: no error
};

void PrintTo(const LineRow& row, std::ostream* os) {
    *os << row.name;
}

class MessageLine : public ::testing::TestWithParam<LineRow> {
protected:
    // Recording starts anew for each row, so an error logged by one row is not counted in another.
    void SetUp() override {
        Platform::Core::Console::SetQuiet(true);
        Platform::Core::Console::StartRecording();
    }
    void TearDown() override {
        Platform::Core::Console::StopRecording();
        Platform::Core::Console::SetQuiet(false);
    }
};

TEST_P(MessageLine, HasExactlyAMessageAndAnAuthor) {
    const LineRow& row = GetParam();
    EXPECT_EQ(GratitudeCommunityMessage::ReadLine(row.line), row.read);
    const auto& lines = Platform::Core::Console::Recorded();
    // An empty author is still a second field, so "Tea|" reads without an error.
    if (row.loggedCount == 0) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text,
              "The format of community message should be two elements. However the length after "
              "split is: " +
                  std::to_string(row.loggedCount));
}

// No separator gives one field and two separators give three; both read as empty texts.
INSTANTIATE_TEST_SUITE_P(
    Lines, MessageLine,
    ::testing::Values(
        LineRow{"MessageAndAuthor", "Tea with my sister|Mira", {"Tea with my sister", "Mira"}, 0},
        LineRow{"EmptyAuthor", "Tea|", {"Tea", ""}, 0}, LineRow{"NoSeparator", "Tea with my sister", {}, 1},
        LineRow{"ThreeFields", "Tea|Mira|extra", {}, 3}),
    [](const ::testing::TestParamInfo<LineRow>& info) { return std::string(info.param.name); });

// Each shipped text answers its prompt with at least five well-formed lines and no empty line.
TEST(SampleMessages, EveryShippedFileIsInTheCatalogueAndEveryLineReads) {
    // Loaded once, outside the loops, and used for all twenty texts.
    const auto catalogue = Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder());
    for (auto period : {GratitudePeriod::Morning, GratitudePeriod::Evening})
        for (int k = 0; k < GratitudeCommunityMessage::PromptsPerPeriod; ++k) {
            const std::string key = GratitudeCommunityMessage::SampleFile(period, k);
            const auto* entry = catalogue.Find(key);
            // A fatal check, because the entry is dereferenced just below; it ends the whole test
            // at the first missing file.
            ASSERT_NE(entry, nullptr) << key;
            const auto text = Platform::Files::ReadAllText(catalogue.PathOf(*entry));
            ASSERT_TRUE(text) << key;
            EXPECT_NE(text->back(), '\n') << key;
            int lines = 0;
            size_t at = 0;
            // Unlike LoadMessages, this loop does not skip empty lines: each goes to ReadLine,
            // comes back with empty texts and fails the checks.
            while (at <= text->size()) {
                // On the last line find returns npos, the largest size_t, so the minimum becomes
                // the text's size.
                size_t end = std::min(text->find('\n', at), text->size());
                const std::string line = text->substr(at, end - at);
                const CommunityLine read = GratitudeCommunityMessage::ReadLine(line);
                EXPECT_FALSE(read.message.empty()) << key << ": " << line;
                EXPECT_FALSE(read.author.empty()) << key << ": " << line;
                ++lines;
                at = end + 1;
            }
            // Five is more than the three drawn for a set, so different visits can show different
            // messages.
            EXPECT_GE(lines, 5) << key;
        }
}

} // namespace
