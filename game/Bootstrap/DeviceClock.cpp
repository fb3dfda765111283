#include "game/Bootstrap/DeviceClock.h"

namespace Orvane::Tessary::Bootstrap {

namespace {
std::optional<Platform::Core::TimeSpan>& Shift() {
    static std::optional<Platform::Core::TimeSpan> shift;
    return shift;
}
} // namespace

std::shared_ptr<Platform::Core::IClock> DeviceClock() {
    if (Shift())
        return std::make_shared<ShiftedClock>(*Shift());
    return std::make_shared<Platform::Core::SystemClock>();
}

void SetDeviceNow(std::optional<Platform::Core::DateTime> localNow) {
    if (!localNow) {
        Shift().reset();
        return;
    }
    const auto target = localNow->Kind() == Platform::Core::DateTimeKind::Utc
                            ? *localNow
                            : localNow->WithKind(Platform::Core::DateTimeKind::Local).ToUniversalTime();
    Shift() = target - Platform::Core::SystemClock().UtcNow();
}

} // namespace Orvane::Tessary::Bootstrap
