#pragma once
// CheckedNumber: conversions that check the range first and give none instead of a wrapped,
// truncated or undefined result. Used wherever a number from outside becomes a narrower type.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace Platform::Core::CheckedNumber {

template <std::integral T>
constexpr std::optional<T> WholeFrom(std::int64_t value) {
    if (!std::in_range<T>(value))
        return std::nullopt;
    return static_cast<T>(value);
}

template <std::integral T>
constexpr std::optional<T> WholeFrom(std::uint64_t value) {
    if (!std::in_range<T>(value))
        return std::nullopt;
    return static_cast<T>(value);
}

// A double that is finite, has no fraction and lies within T (compared before converting, so 2e19
// or -1e20 never reaches the cast).
template <std::integral T>
std::optional<T> WholeFrom(double value) {
    if (!std::isfinite(value) || std::trunc(value) != value)
        return std::nullopt;
    // Both bounds are exact powers of two as doubles: T's minimum, and one past T's maximum.
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double pastHigh = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
    if (value < low || value >= pastHigh)
        return std::nullopt;
    return static_cast<T>(value);
}

// A finite double that rounds to a finite 32-bit float: up to half a step past the largest float
// (3.4028235e38, the shortest text of that float, is a little above it); values below the smallest
// float round to zero.
inline std::optional<float> FloatFrom(double value) {
    constexpr double pastFloatRange = 0x1.ffffffp127; // the largest float plus half its last step
    if (!std::isfinite(value) || std::fabs(value) >= pastFloatRange)
        return std::nullopt;
    return static_cast<float>(value);
}

inline std::optional<double> DoubleFrom(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace Platform::Core::CheckedNumber
