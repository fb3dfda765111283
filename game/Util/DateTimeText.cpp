/*
 * Writes the short date followed by the time on a 12-hour clock.
 */
#include "game/Util/DateTimeText.h"

#include "game/Util/DateTimeExtensions.h"

#include <cstdio>

namespace Orvane::Tessary {

std::string ToGeneralDateTimeString(const Platform::Core::DateTime& value) {
    // Hours 0 and 12 both show as 12, while 14 shows as 2.
    const int hour = value.Hour() % 12 == 0 ? 12 : value.Hour() % 12;
    char time[16];
    std::snprintf(time, sizeof time, " %d:%02d:%02d %s", hour, value.Minute(), value.Second(),
                  value.Hour() < 12 ? "AM" : "PM");
    return DateTimeExtensions::ToShortDateString(value) + time;
}

} // namespace Orvane::Tessary
