#pragma once
// Bootstrap::DeviceClock: the clock the project-wide context binds as the device clock and gives the
// offline title. It is the system clock; a development build can move it (--now): it then starts at
// the given local wall-clock time and runs on from there at the system clock's pace.

#include "platform/Core/Clock.h"

#include <memory>
#include <optional>

namespace Orvane::Tessary::Bootstrap {

// The system clock shifted by a fixed span.
class ShiftedClock final : public Platform::Core::IClock {
public:
    explicit ShiftedClock(Platform::Core::TimeSpan shift) : shift_(shift) {}
    Platform::Core::DateTime UtcNow() const override { return system_.UtcNow() + shift_; }

private:
    Platform::Core::SystemClock system_;
    Platform::Core::TimeSpan shift_;
};

// The clock of the next project-wide context: the system clock, or, after SetDeviceNow, one that
// reads that local time now. SetDeviceNow(none) goes back to the system clock.
std::shared_ptr<Platform::Core::IClock> DeviceClock();
void SetDeviceNow(std::optional<Platform::Core::DateTime> localNow);

} // namespace Orvane::Tessary::Bootstrap
