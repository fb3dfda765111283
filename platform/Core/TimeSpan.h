#pragma once
// TimeSpan: a signed duration counted in 100-nanosecond ticks.
// Text form "[-][d.]hh:mm:ss[.fffffff]" ("00:00:30", "1.02:03:04.5000000"): days only when not 0,
// seven fraction digits only when the seconds are not whole. Reading also takes "hh:mm", a fraction
// of one to seven digits and a bare number of days; anything else is malformed.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Core {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromMilliseconds(double ms) {
        return TimeSpan(RoundTicks(ms * TicksPerMillisecond));
    }
    static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(RoundTicks(s * TicksPerSecond)); }
    static constexpr TimeSpan FromMinutes(double m) { return TimeSpan(RoundTicks(m * TicksPerMinute)); }
    static constexpr TimeSpan FromHours(double h) { return TimeSpan(RoundTicks(h * TicksPerHour)); }
    static constexpr TimeSpan FromDays(double d) { return TimeSpan(RoundTicks(d * TicksPerDay)); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    std::string ToString() const;
    // None for malformed text or a value beyond the range of ticks.
    static std::optional<TimeSpan> TryParse(std::string_view text);
    // Throws std::invalid_argument for malformed text.
    static TimeSpan Parse(std::string_view text);

private:
    // Nearest tick: a plain cast would turn 0.043 s into 429999 ticks.
    static constexpr int64_t RoundTicks(double ticks) {
        return static_cast<int64_t>(ticks >= 0 ? ticks + 0.5 : ticks - 0.5);
    }

    int64_t ticks_ = 0;
};

} // namespace Platform::Core
