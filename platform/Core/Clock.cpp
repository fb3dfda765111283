/*
 * Reads the time from the standard library's clocks and turns it into DateTime ticks of 100 ns.
 * SystemClock asks the wall clock afresh on each call, while StartedClock pairs a start instant
 * with a steady reading taken at construction and adds the time elapsed since.
 */
#include "platform/Core/Clock.h"

#include <chrono>

namespace Platform::Core {

DateTime SystemClock::UtcNow() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

namespace {
int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

StartedClock::StartedClock(DateTime start)
    : start_(start.Kind() == DateTimeKind::Utc ? start
                                               : start.WithKind(DateTimeKind::Local).ToUniversalTime()),
      startedAtNanoseconds_(SteadyNanoseconds()) {}

// Later changes to the system's wall clock do not move this one, since only the steady difference
// is added: 2,500 ns after construction gives start_ plus 25 ticks.
DateTime StartedClock::UtcNow() const {
    return DateTime(start_.Ticks() + (SteadyNanoseconds() - startedAtNanoseconds_) / 100, DateTimeKind::Utc);
}

} // namespace Platform::Core
