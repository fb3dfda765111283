/*
 * Checks the comparer's results for every operator, its exceptions, and its ordering of NaN and of
 * dates. A small helper sets the operator on a new comparer for each call, so no test depends on
 * an operator left by another. The main test crosses a table of value pairs with a table of
 * expected relations.
 */
#include "game/Util/ComparisonOperatorComparer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Orvane::Tessary {
namespace {

using Platform::Core::DateTime;
using Op = ComparisonOperator;

int32_t Compare(Op op, const ComparableValue& x, const ComparableValue& y) {
    ComparisonOperatorComparer c;
    c.Operator = op;
    return c.Compare(x, y);
}

TEST(ComparisonOperatorComparer, ZeroExactlyWhenTheRelationHolds) {
    // For each pair (less, equal, greater) of each type, the relation table of every operator.
    struct Pair {
        // Each pair must have lo strictly below hi, since the rows are checked as (lo, hi), (lo,
        // lo) and (hi, lo).
        ComparableValue lo, hi;
    };
    const Pair pairs[] = {
        {int32_t{3}, int32_t{5}},
        {1.5f, 2.5f},
        {-1.0, 1e9},
        {std::string("apple"), std::string("banana")},
        {false, true},
        {DateTime(2024, 1, 1), DateTime(2024, 1, 2)},
    };
    struct Row {
        Op op;
        bool holdsLess, holdsEqual, holdsGreater; // x < y, x == y, x > y
    };
    // Equal has no row because it returns a signed ordering, which would break the 0 to 1 range
    // check below; it is tested on its own after the inner loop.
    const Row rows[] = {
        {Op::NotEqual, true, false, true},        {Op::GreaterThan, false, false, true},
        {Op::LessThan, true, false, false},       {Op::GreaterThanOrEqual, false, true, true},
        {Op::LessThanOrEqual, true, true, false},
    };
    for (const auto& p : pairs) {
        for (const auto& r : rows) {
            // A result of 0 means the relation holds, so it is compared with the expected flag.
            // The operator's number is printed on failure to show which row broke.
            EXPECT_EQ(Compare(r.op, p.lo, p.hi) == 0, r.holdsLess) << static_cast<int>(r.op);
            EXPECT_EQ(Compare(r.op, p.lo, p.lo) == 0, r.holdsEqual) << static_cast<int>(r.op);
            EXPECT_EQ(Compare(r.op, p.hi, p.lo) == 0, r.holdsGreater) << static_cast<int>(r.op);
            // The other results are exactly 1.
            EXPECT_LE(Compare(r.op, p.lo, p.hi), 1);
            EXPECT_GE(Compare(r.op, p.lo, p.hi), 0);
        }
        // Equal returns the ordering itself.
        EXPECT_LT(Compare(Op::Equal, p.lo, p.hi), 0);
        EXPECT_EQ(Compare(Op::Equal, p.lo, p.lo), 0);
        EXPECT_GT(Compare(Op::Equal, p.hi, p.lo), 0);
    }
    EXPECT_EQ(Compare(Op::LessThan, int32_t{3}, int32_t{5}), 0);
    EXPECT_EQ(Compare(Op::LessThan, int32_t{5}, int32_t{3}), 1);
}

TEST(ComparisonOperatorComparer, DifferentTypesAndBadOperatorsThrow) {
    // The exception is caught by hand so that its message can be checked as well as its type.
    try {
        (void)Compare(Op::Equal, int32_t{1}, 1.0);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Cannot compare objects of different types.");
    }
    // float and double are separate alternatives, so equal numbers are still refused: nothing is
    // converted first.
    EXPECT_THROW((void)Compare(Op::Equal, 1.0f, 1.0), std::invalid_argument);
    EXPECT_THROW((void)Compare(Op::Equal, std::string("1"), int32_t{1}), std::invalid_argument);
    try {
        (void)Compare(static_cast<Op>(9), int32_t{1}, int32_t{1});
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Invalid comparison operator: 9");
    }
    // The type check comes first.
    EXPECT_THROW((void)Compare(static_cast<Op>(9), int32_t{1}, false), std::invalid_argument);
}

TEST(ComparisonOperatorComparer, NotANumberSortsFirstAndEqualsItself) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Compare(Op::Equal, nan, nan), 0);
    // NaN sorts below -1e300, so the ordering is -1 and LessThan returns 0.
    EXPECT_EQ(Compare(Op::LessThan, nan, -1e300), 0);
    EXPECT_EQ(Compare(Op::GreaterThan, 0.0, nan), 0);
    EXPECT_EQ(Compare(Op::Equal, std::nanf(""), std::nanf("")), 0);
}

TEST(ComparisonOperatorComparer, DateTimesCompareByInstantTicks) {
    DateTime a(2024, 3, 5, 7, 0, 0, 0, Platform::Core::DateTimeKind::Utc);
    // One tick apart is enough to order two dates.
    DateTime b = a.AddTicks(1);
    EXPECT_EQ(Compare(Op::LessThan, a, b), 0);
    // The kind plays no part in the comparison: the same ticks marked Utc and Local are equal.
    EXPECT_EQ(Compare(Op::Equal, a, a.WithKind(Platform::Core::DateTimeKind::Local)), 0);
}

} // namespace
} // namespace Orvane::Tessary
