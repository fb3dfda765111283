/*
 * Orders two values of one type, then turns that ordering into 0 when the chosen operator holds.
 * Compare takes -1, 0 or 1 from DefaultCompare and maps it by operator. Floating-point values go
 * through their own helper, because NaN is neither below, above nor equal to anything.
 */
#include "game/Util/ComparisonOperatorComparer.h"

#include <cmath>
#include <stdexcept>

namespace Orvane::Tessary {
namespace {

template <typename F>
int32_t CompareFloating(F a, F b) {
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    if (a == b)
        return 0;
    // At least one is NaN: NaN sorts first and equals itself.
    if (std::isnan(a))
        return std::isnan(b) ? 0 : -1;
    // Only b is NaN here, so the number a sorts after it.
    return 1;
}

} // namespace

int32_t ComparisonOperatorComparer::DefaultCompare(const ComparableValue& x, const ComparableValue& y) {
    if (x.index() != y.index())
        throw std::invalid_argument("Cannot compare objects of different types.");
    return std::visit(
        [&y](const auto& a) -> int32_t {
            using T = std::decay_t<decltype(a)>;
            const auto& b = std::get<T>(y);
            if constexpr (std::is_floating_point_v<T>) {
                return CompareFloating(a, b);
            } else if constexpr (std::is_same_v<T, std::string>) {
                // string::compare promises only a sign, so the result is narrowed to -1, 0 or 1.
                const int c = a.compare(b);
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            } else {
                return a < b ? -1 : (b < a ? 1 : 0);
            }
        },
        x);
}

int32_t ComparisonOperatorComparer::Compare(const ComparableValue& x, const ComparableValue& y) const {
    const int32_t c = DefaultCompare(x, y);
    switch (Operator) {
    case ComparisonOperator::Equal:
        // Equal keeps the sign: 3 against 5 gives -1, not 1.
        return c;
    case ComparisonOperator::NotEqual:
        return c == 0 ? 1 : 0;
    case ComparisonOperator::GreaterThan:
        // The test is the opposite of the operator: 5 > 3 has c = 1, so this returns 0.
        return c <= 0 ? 1 : 0;
    case ComparisonOperator::LessThan:
        return c >= 0 ? 1 : 0;
    case ComparisonOperator::GreaterThanOrEqual:
        return c < 0 ? 1 : 0;
    case ComparisonOperator::LessThanOrEqual:
        return c > 0 ? 1 : 0;
    }
    // Reached only by a value cast from outside the enumeration.
    throw std::logic_error("Invalid comparison operator: " + std::to_string(static_cast<int32_t>(Operator)));
}

} // namespace Orvane::Tessary
