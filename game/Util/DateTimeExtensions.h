#pragma once
// DateTimeExtensions: hour-level adjustments of a date and time; the kind is kept.

#include "platform/Core/DateTime.h"

namespace Orvane::Tessary {

class DateTimeExtensions {
public:
    // The same date and hour with minutes, seconds and fractions set to 0.
    static Platform::Core::DateTime FlattenMinutes(const Platform::Core::DateTime& value);
    // The same date and time with the hour replaced. Throws std::out_of_range unless 0 <= hour <= 23.
    static Platform::Core::DateTime SetHour(const Platform::Core::DateTime& value, int hour);
};

} // namespace Orvane::Tessary
