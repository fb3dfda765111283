/*
 * Converts tick counts to text and back. Writing splits the unsigned magnitude into days, clock
 * fields and a fraction, leaving out the parts that are 0 where the format allows it. Reading
 * walks the text once from left to right, with a shared position that the digit reader advances,
 * then checks field ranges and the total before applying the sign. The throwing parser is a thin
 * layer over the optional one, so both accept the same text.
 */
#include "platform/Core/TimeSpan.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

namespace Platform::Core {

namespace {

// Reads a run of decimal digits at `pos`; false when there is none or it does not fit.
bool ReadNumber(std::string_view text, size_t& pos, uint64_t& out, size_t& digits) {
    // Both outputs start again at 0 on each call, which lets TryParse reuse one `digits` variable
    // for field after field.
    out = 0;
    digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Checked before the multiplication: any `out` that passes can take a further digit, even
        // 9, without wrapping around uint64_t.
        if (out > (std::numeric_limits<uint64_t>::max() - 9) / 10)
            return false;
        out = out * 10 + static_cast<uint64_t>(text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

} // namespace

std::string TimeSpan::ToString() const {
    // The magnitude as unsigned: the smallest tick count has no positive counterpart.
    const bool negative = ticks_ < 0;
    // Adding 1 before negating keeps the signed step in range. For the smallest value this gives
    // 9223372036854775807, and the final unsigned + 1 makes it 9223372036854775808.
    const uint64_t magnitude =
        negative ? static_cast<uint64_t>(-(ticks_ + 1)) + 1 : static_cast<uint64_t>(ticks_);
    const uint64_t days = magnitude / TicksPerDay;
    const uint64_t rest = magnitude % TicksPerDay;
    // The longest result, "-10675199.02:48:05.4775808", has 26 characters, so snprintf never
    // truncates and `n` stays the true length.
    char buf[64];
    int n = 0;
    if (negative)
        buf[n++] = '-';
    if (days != 0)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%llu.",
                           static_cast<unsigned long long>(days));
    // `rest` is less than a day, so the hours stay within 0 to 23. 90 seconds is 900000000 ticks
    // and gives "00:01:30".
    n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%02llu:%02llu:%02llu",
                       static_cast<unsigned long long>(rest / TicksPerHour),
                       static_cast<unsigned long long>(rest / TicksPerMinute % 60),
                       static_cast<unsigned long long>(rest / TicksPerSecond % 60));
    // One second is 10000000 ticks, so the remainder is at most seven digits and needs leading
    // zeros: a single tick is written ".0000001".
    if (const uint64_t fraction = rest % TicksPerSecond; fraction != 0)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%07llu",
                           static_cast<unsigned long long>(fraction));
    return std::string(buf, static_cast<size_t>(n));
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    size_t pos = 0;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative)
        ++pos;
    // `first` is read before its meaning is known: the end of the text or a '.' after it makes it
    // days, anything else makes it hours.
    uint64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    size_t digits = 0;
    if (!ReadNumber(text, pos, first, digits))
        return std::nullopt;
    if (pos == text.size()) {
        days = first; // a bare number of days
    } else {
        if (text[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadNumber(text, pos, hours, digits) || digits > 2)
                return std::nullopt;
        } else {
            // The two-digit limit applies only once the number turns out to be hours; a day count
            // may have more digits.
            if (digits > 2)
                return std::nullopt;
            hours = first;
        }
        if (pos >= text.size() || text[pos] != ':')
            return std::nullopt;
        ++pos;
        if (!ReadNumber(text, pos, minutes, digits) || digits > 2)
            return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, seconds, digits) || digits > 2)
                return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                if (!ReadNumber(text, pos, fraction, digits) || digits > 7)
                    return std::nullopt;
                // Pads the fraction to seven digits so that it counts ticks: ".5" is read as 5
                // with one digit and becomes 5000000.
                for (; digits < 7; ++digits)
                    fraction *= 10;
            }
        }
        // The whole text must be used up, so trailing characters are refused here along with
        // fields out of range, such as hour 24.
        if (pos != text.size() || hours > 23 || minutes > 59 || seconds > 59)
            return std::nullopt;
    }
    constexpr uint64_t maxDays = static_cast<uint64_t>(std::numeric_limits<int64_t>::max() / TicksPerDay);
    // Tested before multiplying: at most 10675199 days, plus less than one day of clock time,
    // cannot overflow the unsigned sum below.
    if (days > maxDays)
        return std::nullopt;
    const uint64_t magnitude = days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                               seconds * TicksPerSecond + fraction;
    // The same cap applies to both signs, so negating `ticks` cannot overflow.
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    const auto ticks = static_cast<int64_t>(magnitude);
    return TimeSpan(negative ? -ticks : ticks);
}

// A well-formed value beyond the range throws the same exception as malformed text, since TryParse
// does not tell the two apart.
TimeSpan TimeSpan::Parse(std::string_view text) {
    auto parsed = TryParse(text);
    if (!parsed)
        throw std::invalid_argument("not a time span: " + std::string(text));
    return *parsed;
}

} // namespace Platform::Core
