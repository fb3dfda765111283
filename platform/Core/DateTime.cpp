/*
 * Converts between ticks, calendar fields, local time and ISO text. Day numbers count from 0 at 1
 * January of year 1, and FromDayNumber undoes the sum made by the calendar constructor. Zone
 * conversions pass whole seconds through the C library and carry the sub-second ticks separately,
 * then clamp the result to the calendar. The text and packed forms of a local time are built on
 * ToUniversalTime, so they depend on the process's time zone.
 */
#include "platform/Core/DateTime.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace Platform::Core {
namespace {

// Counts the days in the full years before this one, with a leap day for each fourth year except
// centuries not divisible by 400. For 2024, y is 2023 and the sum is 738395 + 505 - 20 + 5 =
// 738885.
constexpr int64_t DaysBeforeYear(int year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// The second row is for leap years. Entry m - 1 holds the days before month m and entry m the days
// up to its end, so their difference is the month's length.
constexpr int CumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

struct Ymd {
    int year, month, day;
};

Ymd FromDayNumber(int64_t days) {
    // Find the year by the 400/100/4/1 year cycles.
    int64_t n400 = days / 146097;
    // 400 years hold 146097 days, 100 years 36524 and 4 years 1461, when the longer cycle's extra
    // leap day is left out.
    int64_t d = days % 146097;
    int64_t n100 = d / 36524;
    // The last day of a 400-year cycle would open a fifth century: 146096 / 36524 is 4. Held at 3,
    // it stays 31 December of the cycle's last year.
    if (n100 == 4)
        n100 = 3;
    d -= n100 * 36524;
    int64_t n4 = d / 1461;
    d -= n4 * 1461;
    int64_t n1 = d / 365;
    // The same happens on the last day of a leap year: day 1460 divides to 4 but belongs to year
    // 4, not year 5.
    if (n1 == 4)
        n1 = 3;
    d -= n1 * 365;
    int year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    const int* cum = CumulativeDays[IsLeapYear(year) ? 1 : 0];
    int month = 1;
    // d is now the zero-based day of the year, below the row's last entry, so the loop ends by
    // month 12. Day 59 is 29 February in a leap year and 1 March otherwise.
    while (d >= cum[month])
        ++month;
    return {year, month, static_cast<int>(d - cum[month - 1] + 1)};
}

// Reads exactly count digits, refusing signs and spaces as well as text that ends early. out is
// written only on success.
bool ParseDigits(std::string_view s, size_t pos, size_t count, int& out) {
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Conversions near the ends of the calendar stay inside it.
int64_t ClampTicks(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month indexes the table directly, so it must already be within 1 to 12.
int DaysInMonth(int year, int month) {
    const int* cum = CumulativeDays[IsLeapYear(year) ? 1 : 0];
    return cum[month] - cum[month - 1];
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // The month is tested before DaysInMonth is called; swapping them would read outside the
    // table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::out_of_range("DateTime: date or time out of range");
    int64_t days = DaysBeforeYear(year) + CumulativeDays[IsLeapYear(year) ? 1 : 0][month - 1] + day - 1;
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

int DateTime::Year() const {
    return FromDayNumber(ticks_ / TimeSpan::TicksPerDay).year;
}
int DateTime::Month() const {
    return FromDayNumber(ticks_ / TimeSpan::TicksPerDay).month;
}
int DateTime::Day() const {
    return FromDayNumber(ticks_ / TimeSpan::TicksPerDay).day;
}

int64_t DateTime::ToUnixSeconds() const {
    int64_t rel = ticks_ - UnixEpochTicks;
    int64_t s = rel / TimeSpan::TicksPerSecond;
    // Division truncates toward zero, so instants before 1970 need one step down: half a second
    // before the epoch divides to 0 and becomes -1.
    if (rel % TimeSpan::TicksPerSecond < 0)
        --s;
    return s;
}

TimeSpan DateTime::LocalOffset() const {
    // Offset at the universal instant this value names (for a universal value) or nearly names.
    time_t t = static_cast<time_t>(ToUnixSeconds());
    struct tm local {};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of Greenwich, daylight saving included.
    return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local)
        return *this;
    time_t t = static_cast<time_t>(ToUnixSeconds());
    struct tm local {};
    localtime_r(&t, &local);
    // The offset is added to the full ticks, not to the whole seconds, which keeps the fraction.
    return DateTime(ClampTicks(ticks_ + local.tm_gmtoff * TimeSpan::TicksPerSecond), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc)
        return *this;
    // Treat the wall-clock value as local time and let mktime find the offset (DST included).
    int64_t sub = ticks_ % TimeSpan::TicksPerSecond;
    Ymd ymd = FromDayNumber(ticks_ / TimeSpan::TicksPerDay);
    struct tm local {};
    local.tm_year = ymd.year - 1900;
    local.tm_mon = ymd.month - 1;
    local.tm_mday = ymd.day;
    local.tm_hour = Hour();
    local.tm_min = Minute();
    local.tm_sec = Second();
    // A negative value asks mktime to work out whether daylight saving applies; 0 would declare
    // standard time even in summer.
    local.tm_isdst = -1;
    time_t t = mktime(&local);
    return DateTime(ClampTicks(UnixEpochTicks + static_cast<int64_t>(t) * TimeSpan::TicksPerSecond + sub),
                    DateTimeKind::Utc);
}

int64_t DateTime::ToBinary() const {
    // MaxTicks is below 2^62, so neither flag overlaps the ticks.
    constexpr uint64_t UtcFlag = uint64_t{1} << 62, LocalFlag = uint64_t{1} << 63;
    switch (kind_) {
    case DateTimeKind::Utc:
        return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | UtcFlag);
    case DateTimeKind::Local:
        return static_cast<int64_t>(static_cast<uint64_t>(ToUniversalTime().Ticks()) | LocalFlag);
    case DateTimeKind::Unspecified:
        break;
    }
    return ticks_;
}

std::string DateTime::ToIsoString() const {
    Ymd ymd = FromDayNumber(ticks_ / TimeSpan::TicksPerDay);
    char buf[48];
    int n =
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", ymd.year, ymd.month, ymd.day,
                      Hour(), Minute(), Second(), static_cast<long long>(ticks_ % TimeSpan::TicksPerSecond));
    std::string out(buf, static_cast<size_t>(n));
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        // The difference is universal minus local, hence the negative divisor: 06:00 - 07:00 is
        // -60 minutes and yields +60.
        int64_t offsetMinutes = (ToUniversalTime() - *this).Ticks() / -TimeSpan::TicksPerMinute;
        // The sign is taken before splitting into hours and minutes, because -30 minutes has an
        // hour part of 0 and would lose it.
        char sign = offsetMinutes < 0 ? '-' : '+';
        if (offsetMinutes < 0)
            offsetMinutes = -offsetMinutes;
        std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", sign, static_cast<long long>(offsetMinutes / 60),
                      static_cast<long long>(offsetMinutes % 60));
        out += buf;
    }
    return out;
}

std::optional<DateTime> DateTime::TryParseIso(std::string_view s) {
    int year, month, day, hour = 0, minute = 0, second = 0;
    // The length test comes ahead of the direct indexing at 4 and 7, so short text is refused
    // without reading past its end.
    if (!ParseDigits(s, 0, 4, year) || s.size() < 10 || s[4] != '-' || !ParseDigits(s, 5, 2, month) ||
        s[7] != '-' || !ParseDigits(s, 8, 2, day))
        return std::nullopt;
    size_t pos = 10;
    int64_t fraction = 0;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
        if (!ParseDigits(s, pos + 1, 2, hour) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !ParseDigits(s, pos + 4, 2, minute))
            return std::nullopt;
        pos += 6;
        if (pos < s.size() && s[pos] == ':') {
            if (!ParseDigits(s, pos + 1, 2, second))
                return std::nullopt;
            pos += 3;
            if (pos < s.size() && s[pos] == '.') {
                ++pos;
                int digits = 0;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    // Digits after the seventh are consumed but dropped, so a finer fraction is
                    // cut, not rounded.
                    if (digits < 7) {
                        fraction = fraction * 10 + (s[pos] - '0');
                        ++digits;
                    }
                    ++pos;
                }
                if (digits == 0)
                    return std::nullopt;
                // Pads to seven places: ".5" becomes 5,000,000 ticks.
                for (; digits < 7; ++digits)
                    fraction *= 10;
            }
        }
    }
    // These checks return none where the constructor would throw. No lower bound is needed for the
    // time, since ParseDigits yields no negatives.
    if (month < 1 || month > 12 || year < 1 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    DateTime base(year, month, day, hour, minute, second, 0, DateTimeKind::Unspecified);
    base = base.AddTicks(fraction);
    if (pos == s.size())
        return base;
    if (s[pos] == 'Z' && pos + 1 == s.size())
        return base.WithKind(DateTimeKind::Utc);
    if ((s[pos] == '+' || s[pos] == '-') && pos + 6 == s.size() && s[pos + 3] == ':') {
        int oh, om;
        if (!ParseDigits(s, pos + 1, 2, oh) || !ParseDigits(s, pos + 4, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // The offset is subtracted to reach universal time: 07:00 at +01:00 is 06:00. The text's
        // own offset is not kept; the result is in the process's zone.
        int64_t offset = (oh * 60 + om) * TimeSpan::TicksPerMinute * (s[pos] == '-' ? -1 : 1);
        DateTime utc(base.Ticks() - offset, DateTimeKind::Utc);
        return utc.ToLocalTime();
    }
    return std::nullopt;
}

DateTime DateTime::ParseIso(std::string_view text) {
    auto r = TryParseIso(text);
    if (!r)
        throw std::invalid_argument("not an ISO-8601 date: " + std::string(text));
    return *r;
}

} // namespace Platform::Core
