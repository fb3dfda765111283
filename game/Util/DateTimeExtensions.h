#pragma once
// DateTimeExtensions: hour-level adjustments of a date and time (the kind is kept), and the reading
// and short writing of dates that come from outside (the backend's title data, the shop's dates).

#include "platform/Core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Tessary {

class DateTimeExtensions {
public:
    // The same date and hour with minutes, seconds and fractions set to 0.
    static Platform::Core::DateTime FlattenMinutes(const Platform::Core::DateTime& value);
    // The same date and time with the hour replaced. Throws std::out_of_range unless 0 <= hour <= 23.
    static Platform::Core::DateTime SetHour(const Platform::Core::DateTime& value, int hour);
    // ISO 8601, else "M/d/yyyy" with an optional " H:mm" or " H:mm:ss" (month and day of one or two
    // digits, a 24-hour clock). Anything else, or a date that does not exist, gives none.
    static std::optional<Platform::Core::DateTime> TryParseInvariant(std::string_view text);
    // The date as the player's short date: "M/d/yyyy", the year in four digits.
    static std::string ToShortDateString(const Platform::Core::DateTime& value);
};

} // namespace Orvane::Tessary
