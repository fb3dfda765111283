#include "game/Util/DateTimeExtensions.h"

#include <stdexcept>

namespace Orvane::Tessary {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

DateTime DateTimeExtensions::FlattenMinutes(const DateTime& value) {
    return DateTime(value.Ticks() - value.Ticks() % TimeSpan::TicksPerHour, value.Kind());
}

DateTime DateTimeExtensions::SetHour(const DateTime& value, int hour) {
    if (hour < 0 || hour > 23)
        throw std::out_of_range("SetHour: hour must be 0 to 23");
    const int64_t withinHour = value.Ticks() % TimeSpan::TicksPerHour;
    return DateTime(value.Date().Ticks() + hour * TimeSpan::TicksPerHour + withinHour, value.Kind());
}

} // namespace Orvane::Tessary
