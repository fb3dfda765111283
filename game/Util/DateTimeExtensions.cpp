/*
 * Adjusts dates by arithmetic on their ticks and converts them from and to text. TryParseInvariant
 * tries the ISO form first, then walks the text with one position, which DigitsAt and SkipChar
 * move forward only when they match. The numbers are range-checked together at the end, before a
 * date is built from them.
 */
#include "game/Util/DateTimeExtensions.h"

#include <charconv>
#include <stdexcept>

namespace Orvane::Tessary {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

DateTime DateTimeExtensions::FlattenMinutes(const DateTime& value) {
    // The remainder is the time past the hour: 14:37:20 loses 37 minutes and 20 seconds and
    // becomes 14:00:00.
    return DateTime(value.Ticks() - value.Ticks() % TimeSpan::TicksPerHour, value.Kind());
}

DateTime DateTimeExtensions::SetHour(const DateTime& value, int hour) {
    if (hour < 0 || hour > 23)
        throw std::out_of_range("SetHour: hour must be 0 to 23");
    // Minutes and smaller parts are kept aside and added back: 14:37 with hour 9 becomes midnight
    // + 9 hours + 37 minutes.
    const int64_t withinHour = value.Ticks() % TimeSpan::TicksPerHour;
    return DateTime(value.Date().Ticks() + hour * TimeSpan::TicksPerHour + withinHour, value.Kind());
}

namespace {

// A run of 1 to maxDigits decimal digits at `at`, moved past; none otherwise.
std::optional<int> DigitsAt(std::string_view text, size_t& at, size_t minDigits, size_t maxDigits) {
    size_t end = at;
    while (end < text.size() && end - at < maxDigits && text[end] >= '0' && text[end] <= '9')
        ++end;
    // Too few digits leaves the position where it was. Digits beyond maxDigits are left for the
    // caller's next check to refuse.
    if (end - at < minDigits)
        return std::nullopt;
    int value = 0;
    // The result needs no overflow check, since callers ask for at most four digits.
    std::from_chars(text.data() + at, text.data() + end, value);
    at = end;
    return value;
}

bool SkipChar(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

} // namespace

std::optional<DateTime> DateTimeExtensions::TryParseInvariant(std::string_view text) {
    if (auto iso = DateTime::TryParseIso(text))
        return iso;
    size_t at = 0;
    auto month = DigitsAt(text, at, 1, 2);
    if (!month || !SkipChar(text, at, '/'))
        return std::nullopt;
    auto day = DigitsAt(text, at, 1, 2);
    if (!day || !SkipChar(text, at, '/'))
        return std::nullopt;
    auto year = DigitsAt(text, at, 4, 4);
    if (!year)
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    // Text that ends after the year is a date at midnight.
    if (at < text.size()) {
        if (!SkipChar(text, at, ' '))
            return std::nullopt;
        auto h = DigitsAt(text, at, 1, 2);
        if (!h || !SkipChar(text, at, ':'))
            return std::nullopt;
        auto m = DigitsAt(text, at, 2, 2);
        if (!m)
            return std::nullopt;
        // Starting at 0 accepts a time without seconds, while a second colon without two digits
        // after it turns this to none.
        std::optional<int> s = 0;
        if (SkipChar(text, at, ':'))
            s = DigitsAt(text, at, 2, 2);
        // Leftover text, such as " PM" after the seconds, is refused.
        if (!s || at != text.size())
            return std::nullopt;
        hour = *h, minute = *m, second = *s;
    }
    // The month is checked before DaysInMonth is asked about it; 2/30/2024 then fails on the day.
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > Platform::Core::DaysInMonth(*year, *month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return DateTime(*year, *month, *day, hour, minute, second);
}

std::string DateTimeExtensions::ToShortDateString(const DateTime& value) {
    // The year always in four digits, so that the short form reads back (year 226 is "0226").
    std::string year = std::to_string(value.Year());
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    return std::to_string(value.Month()) + "/" + std::to_string(value.Day()) + "/" + year;
}

} // namespace Orvane::Tessary
