#pragma once
// ComparisonOperatorComparer: compares two values of one type under a ComparisonOperator. The result
// is 0 exactly when "x operator y" holds, so callers test for 0.

#include "platform/Core/DateTime.h"

#include <cstdint>
#include <string>
#include <variant>

namespace Orvane::Tessary {

enum class ComparisonOperator : int32_t {
    Equal = 0,
    NotEqual = 1,
    GreaterThan = 2,
    LessThan = 3,
    GreaterThanOrEqual = 4,
    LessThanOrEqual = 5,
};

// The comparable values: each compares only with a value of the same alternative.
using ComparableValue = std::variant<int32_t, float, double, std::string, bool, Platform::Core::DateTime>;

class ComparisonOperatorComparer {
public:
    ComparisonOperator Operator = ComparisonOperator::Equal;

    // Throws std::invalid_argument "Cannot compare objects of different types." when x and y hold
    // different alternatives, std::logic_error "Invalid comparison operator: N" for an operator outside
    // the enumeration.
    int32_t Compare(const ComparableValue& x, const ComparableValue& y) const;

    // The natural ordering of two values of one alternative: negative, 0 or positive. Floating-point
    // values order NaN below every number and equal to itself; text compares byte by byte.
    static int32_t DefaultCompare(const ComparableValue& x, const ComparableValue& y);
};

} // namespace Orvane::Tessary
