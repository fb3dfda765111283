/*
 * Checks the small container, enum, date-time and text helpers against literal inputs. Each test
 * calls static helpers directly and shares no objects with the others, so they can run in any
 * order. The cases lean on boundaries: empty containers, the last index, hours just outside the
 * day, and text that is missing rather than empty.
 */
#include "game/Util/ArrayExtensions.h"
#include "game/Util/DateTimeExtensions.h"
#include "game/Util/EnumExtensions.h"
#include "game/Util/ListExtensions.h"
#include "game/Util/StringExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Orvane::Tessary {
namespace {

using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

TEST(ArrayExtensions, ContainsSameValuesCountsMultiplicities) {
    using V = std::vector<int>;
    struct Case {
        V a, b;
        bool same;
    };
    // The first pair has equal sizes and the same distinct values, so only counting how often each
    // value occurs tells {1, 1, 2} from {1, 2, 2}.
    const Case cases[] = {
        {{1, 1, 2}, {1, 2, 2}, false}, {{2, 1, 1}, {1, 2, 1}, true},  {{}, {}, true},
        {{1, 2}, {1, 2, 3}, false},    {{1, 2, 3}, {3, 2, 4}, false}, {{5}, {5}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayExtensions::ContainsSameValues(c.a, c.b), c.same);
        // The swapped call requires symmetry: every element of {1, 2} is in {1, 2, 3}, so a check
        // made from one side only could pass.
        EXPECT_EQ(ArrayExtensions::ContainsSameValues(c.b, c.a), c.same);
    }
    // The two arguments may be different container types, here an array and a vector.
    std::array<std::string, 2> words{"b", "a"};
    EXPECT_TRUE(ArrayExtensions::ContainsSameValues(words, std::vector<std::string>{"a", "b"}));
}

TEST(ArrayExtensions, IndicesWrap) {
    std::vector<int> three{7, 8, 9};
    EXPECT_EQ(ArrayExtensions::GetNextIndex(three, 0), 1);
    EXPECT_EQ(ArrayExtensions::GetNextIndex(three, 1), 2);
    EXPECT_EQ(ArrayExtensions::GetNextIndex(three, 2), 0);
    EXPECT_EQ(ArrayExtensions::GetLastIndex(three), 2);
    // An empty list has no last index; the result is -1, one less than its size.
    EXPECT_EQ(ArrayExtensions::GetLastIndex(std::vector<int>{}), -1);
}

TEST(ListExtensions, PopAndRemoveLastTakeTheEnd) {
    std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(ListExtensions::Pop(list), "c");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    ListExtensions::RemoveLast(list);
    EXPECT_EQ(list, (std::vector<std::string>{"a"}));
    // This removes the last remaining element, so both calls below meet an empty list.
    ListExtensions::RemoveLast(list);
    EXPECT_THROW(ListExtensions::Pop(list), std::out_of_range);
    EXPECT_THROW(ListExtensions::RemoveLast(list), std::out_of_range);
}

enum class Colour { Red, Green, Blue };

TEST(EnumExtensions, IsOneOf) {
    // A braced list cannot deduce the range parameter, so this picks the initializer_list
    // overload; the vector below picks the range one.
    EXPECT_TRUE(EnumExtensions::IsOneOf(Colour::Green, {Colour::Red, Colour::Green}));
    EXPECT_FALSE(EnumExtensions::IsOneOf(Colour::Blue, {Colour::Red, Colour::Green}));
    EXPECT_FALSE(EnumExtensions::IsOneOf(Colour::Blue, std::vector<Colour>{}));
}

TEST(DateTimeExtensions, FlattenMinutesAndSetHourKeepDateAndKind) {
    // The three extra ticks sit below the millisecond, so the checks show whether a helper clears
    // or keeps the finest part.
    DateTime t = DateTime(2024, 2, 29, 14, 37, 12, 500, DateTimeKind::Local).AddTicks(3);
    DateTime flat = DateTimeExtensions::FlattenMinutes(t);
    EXPECT_EQ(flat, DateTime(2024, 2, 29, 14, 0, 0, 0));
    // The expected value above names no kind, so the kind needs its own check.
    EXPECT_EQ(flat.Kind(), DateTimeKind::Local);

    DateTime seven = DateTimeExtensions::SetHour(t, 7);
    EXPECT_EQ(seven, DateTime(2024, 2, 29, 7, 37, 12, 500).AddTicks(3));
    EXPECT_EQ(seven.Kind(), DateTimeKind::Local);
    // Hours 23 and 0 are the ends of the accepted range, and neither may move the date off the
    // 29th.
    EXPECT_EQ(DateTimeExtensions::SetHour(t, 23).Day(), 29);
    EXPECT_EQ(DateTimeExtensions::SetHour(t, 0).Day(), 29);
    EXPECT_THROW(DateTimeExtensions::SetHour(t, 24), std::out_of_range);
    EXPECT_THROW(DateTimeExtensions::SetHour(t, -1), std::out_of_range);
}

TEST(StringExtensions, MissingTextIsNotEmpty) {
    EXPECT_TRUE(StringExtensions::IsEmpty(std::string()));
    EXPECT_FALSE(StringExtensions::IsEmpty(std::string("x")));
    // An absent optional is missing, not empty: IsEmpty is false for it, while IsNullOrEmpty below
    // is true.
    EXPECT_FALSE(StringExtensions::IsEmpty(std::optional<std::string>()));
    EXPECT_TRUE(StringExtensions::IsEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(StringExtensions::IsEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(StringExtensions::IsEmpty(""));

    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(std::optional<std::string>("x")));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::string()));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty("x"));
}

} // namespace
} // namespace Orvane::Tessary
