#pragma once
// DateTime: a calendar instant in 100-ns ticks since 0001-01-01T00:00:00, with a kind.
// Text form is the ISO-8601 round-trip form with seven fractional digits:
//   universal   2024-03-05T07:00:00.0000000Z
//   local       2024-03-05T07:00:00.0000000+01:00
//   unspecified 2024-03-05T07:00:00.0000000

#include "platform/Core/TimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Core {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL; // 9999-12-31T23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind) {}
    // Throws std::out_of_range for an invalid calendar date or time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime FromUnixSeconds(int64_t seconds);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    // 0 = Sunday.
    int DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime AddTicks(int64_t ticks) const { return DateTime(ticks_ + ticks, kind_); }
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    // Conversions through the C library's time zone (localtime_r). Unspecified counts as local for
    // ToUniversalTime and as universal for ToLocalTime, as stored records expect. Results are held within
    // MinValue and MaxValue.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    int64_t ToUnixSeconds() const;
    // The packed 64-bit form: the ticks in the low 62 bits and the kind above them. A local time packs
    // its universal ticks with the top bit set (so the number is negative), a universal one its ticks
    // with bit 62 set, an unspecified one its ticks alone.
    int64_t ToBinary() const;
    // Offset of local time from universal time at this instant.
    TimeSpan LocalOffset() const;

    // ISO-8601 round-trip text with seven fractional digits.
    std::string ToIsoString() const;
    // Reads ISO-8601 text: date, optional time with up to seven fractional digits, optional 'Z' or
    // +hh:mm offset. An offset yields a local time, 'Z' a universal one, none an unspecified one.
    static std::optional<DateTime> TryParseIso(std::string_view text);
    // Throws std::invalid_argument on malformed text.
    static DateTime ParseIso(std::string_view text);

    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.Ticks()); }
    // Comparison is by ticks only, whatever the kinds.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

} // namespace Platform::Core
