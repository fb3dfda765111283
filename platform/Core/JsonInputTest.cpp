/*
 * Tests the limits that the JSON input helpers put on nesting depth and on number conversion. The
 * depth tests build bracket text with one helper and push it through the parsers, the text scan
 * and the tree measurement, at the limit and one level past it. The whole-number tests run one
 * parameterised body over a table, where an empty optional means the conversion must be refused.
 * The floating-point test checks values around the edge of the float range by hand.
 */
#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace Platform::JsonInput {
namespace {

// Nested(3) gives "[[[]]]", which is valid JSON whose innermost array is empty. `levels` must not
// be negative, because the cast to size_t would turn it into a huge length.
std::string Nested(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

TEST(JsonInputDepth, TheLimitItselfIsReadAndOneMoreIsRefusedWithAParseError) {
    EXPECT_NO_THROW(Parse(Nested(MaxDepth)));
    EXPECT_NO_THROW(ParseOrdered(Nested(MaxDepth)));
    // A plain try block instead of EXPECT_THROW, because the message and the byte position of the
    // exception are checked too. If Parse returns normally, FAIL ends the test.
    try {
        Parse(Nested(MaxDepth + 1));
        FAIL() << "parsed";
    } catch (const nlohmann::json::parse_error& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 128 levels"), std::string::npos) << e.what();
        // The parser's byte count starts at 1: the 129th bracket sits at offset 128 and is
        // reported as 129. FindTooDeep below reports offsets that start at 0.
        EXPECT_EQ(e.byte, static_cast<size_t>(MaxDepth + 1)) << "where the level past the limit opens";
    }
    // Objects count as levels as well: the outer object plus 128 arrays makes 129.
    EXPECT_THROW(ParseOrdered("{\"a\":" + Nested(MaxDepth) + "}"), nlohmann::json::parse_error);
}

TEST(JsonInputDepth, BracketsInsideStringsAreText) {
    // Brackets in strings, escaped quotes and backslashes do not open levels.
    const std::string brackets(1000, '[');
    EXPECT_EQ(FindTooDeep("[\"" + brackets + "\"]"), std::nullopt);
    EXPECT_EQ(FindTooDeep("[\"a\\\"" + brackets + "\"]"), std::nullopt) << "an escaped quote stays inside";
    // The text before the nested arrays is 7 characters long and already holds one open array. The
    // 128th nested bracket therefore opens level 129, at offset 7 + 127 = 134.
    EXPECT_EQ(FindTooDeep("[\"a\\\\\"," + Nested(MaxDepth) + "]"), 134u)
        << "an escaped backslash ends before the quote, so the arrays after it count";
    // With a limit of 2, the third bracket is the first one too deep, and its offset is 2.
    EXPECT_EQ(FindTooDeep(Nested(3), 2), 2u);
    // Closing brackets bring the count down: siblings are not added up.
    EXPECT_EQ(FindTooDeep("[" + Nested(MaxDepth - 1) + "," + Nested(MaxDepth - 1) + "]"), std::nullopt);
}

TEST(JsonInputDepth, ABuiltTreeIsMeasuredWithoutRecursing) {
    nlohmann::json deep = nlohmann::json::array();
    // `node` follows the innermost array. Each array receives a single element, so no later
    // insertion moves an element that `node` has already passed through.
    auto* node = &deep;
    // Together with the root this makes 200001 nested arrays, a depth at which one call frame per
    // level could exhaust the stack.
    for (int i = 0; i < 200000; ++i)
        node = &node->emplace_back(nlohmann::json::array());
    EXPECT_TRUE(IsDeeperThan(deep));
    // The library's own parse is used here so that the tree reaches IsDeeperThan without passing
    // through the depth check of Parse.
    EXPECT_FALSE(IsDeeperThan(nlohmann::json::parse(Nested(MaxDepth))));
    EXPECT_TRUE(IsDeeperThan(nlohmann::ordered_json::parse(Nested(MaxDepth + 1))));
    EXPECT_FALSE(IsDeeperThan(nlohmann::json(5), 0)) << "a scalar has no depth";
    // An empty object is already one level, so it exceeds a limit of 0, while the scalar above
    // does not.
    EXPECT_TRUE(IsDeeperThan(nlohmann::json::object(), 0));
}

// One JSON text and the result expected for each of three integer types. std::nullopt means the
// value does not fit that type exactly.
struct WholeCase {
    const char* name;
    const char* json;
    std::optional<int32_t> asInt;
    std::optional<uint32_t> asUnsigned;
    std::optional<int64_t> asInt64;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing row shows its name and
// JSON text instead of raw bytes.
void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << c.name << " (" << c.json << ")";
}

class JsonInputWholeNumber : public ::testing::TestWithParam<WholeCase> {};

TEST_P(JsonInputWholeNumber, ConvertsOnlyWhatFitsExactly) {
    // The library picks the stored kind from the text: signed, unsigned or floating point. That is
    // why the table writes 100 both as "100.0" and as "1e2".
    const auto value = nlohmann::json::parse(GetParam().json);
    // Comparing optionals checks both whether there is a value and what it is, so a refused
    // conversion and a wrong number both fail.
    EXPECT_EQ(WholeNumber<int32_t>(value), GetParam().asInt);
    EXPECT_EQ(WholeNumber<uint32_t>(value), GetParam().asUnsigned);
    EXPECT_EQ(WholeNumber<int64_t>(value), GetParam().asInt64);
}

constexpr int32_t intMin = std::numeric_limits<int32_t>::min();
constexpr int32_t intMax = std::numeric_limits<int32_t>::max();
constexpr int64_t longMin = std::numeric_limits<int64_t>::min();

// The rows sit on both sides of each type's limits. 2147483648 is one past the int32_t maximum but
// fits uint32_t. As a double, 9.223372036854775808e18 is exactly 2^63, one past the int64_t
// maximum, while its negative is exactly the int64_t minimum and is accepted. 18446744073709551615
// parses as an unsigned integer but is too large for all three types.
INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonInputWholeNumber,
    ::testing::Values(
        WholeCase{"Zero", "0", 0, 0u, 0}, WholeCase{"Negative", "-1", -1, std::nullopt, -1},
        WholeCase{"IntMax", "2147483647", intMax, 2147483647u, intMax},
        WholeCase{"IntMaxPlusOne", "2147483648", std::nullopt, 2147483648u, 2147483648},
        WholeCase{"IntMin", "-2147483648", intMin, std::nullopt, intMin},
        WholeCase{"IntMinMinusOne", "-2147483649", std::nullopt, std::nullopt, -2147483649},
        WholeCase{"UnsignedMaxPlusOne", "4294967296", std::nullopt, std::nullopt, 4294967296},
        WholeCase{"WholeFloat", "100.0", 100, 100u, 100}, WholeCase{"Exponent", "1e2", 100, 100u, 100},
        WholeCase{"Fraction", "1.5", std::nullopt, std::nullopt, std::nullopt},
        WholeCase{"NegativeFraction", "-0.5", std::nullopt, std::nullopt, std::nullopt},
        WholeCase{"TwoE19", "2e19", std::nullopt, std::nullopt, std::nullopt},
        WholeCase{"MinusOneE20", "-1e20", std::nullopt, std::nullopt, std::nullopt},
        WholeCase{"TwoToThe63AsFloat", "9.223372036854775808e18", std::nullopt, std::nullopt, std::nullopt},
        WholeCase{"MinusTwoToThe63AsFloat", "-9.223372036854775808e18", std::nullopt, std::nullopt, longMin},
        WholeCase{"UnsignedAbove63Bits", "18446744073709551615", std::nullopt, std::nullopt, std::nullopt},
        WholeCase{"Text", "\"5\"", std::nullopt, std::nullopt, std::nullopt},
        WholeCase{"Bool", "true", std::nullopt, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

TEST(JsonInputFloatNumber, FiniteValuesInTheFloatRangeOnly) {
    EXPECT_EQ(FloatNumber(nlohmann::json::parse("0.25")), 0.25f);
    // "-3" is stored as an integer, so FloatNumber has to accept integer values as well as
    // floating-point ones.
    EXPECT_EQ(FloatNumber(nlohmann::json::parse("-3")), -3.0f);
    EXPECT_EQ(FloatNumber(nlohmann::json::parse("3.4028234663852886e38")), std::numeric_limits<float>::max());
    EXPECT_EQ(FloatNumber(nlohmann::json::parse("3.4028235e38")), std::numeric_limits<float>::max())
        << "the largest float's shortest text lies just above it";
    EXPECT_EQ(FloatNumber(nlohmann::json::parse("3.4028235677973366e38")), std::nullopt)
        << "half a step past the largest float rounds to infinity";
    EXPECT_EQ(FloatNumber(nlohmann::json::parse("1e39")), std::nullopt);
    EXPECT_EQ(FloatNumber(nlohmann::json::parse("-1e39")), std::nullopt);
    // JSON text has no spelling for infinity or NaN, so these values are built directly.
    EXPECT_EQ(FloatNumber(nlohmann::json(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(FloatNumber(nlohmann::json(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    EXPECT_EQ(FloatNumber(nlohmann::json("1")), std::nullopt);
    // 1e300 is far outside the float range but is an ordinary double, so only DoubleNumber can
    // return it.
    EXPECT_EQ(DoubleNumber(nlohmann::json::parse("1e300")), 1e300);
    EXPECT_EQ(DoubleNumber(nlohmann::json(std::numeric_limits<double>::infinity())), std::nullopt);
}

} // namespace
} // namespace Platform::JsonInput
