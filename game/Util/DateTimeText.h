#pragma once
// DateTimeText: a date and time as the player reads it in the general form "M/d/yyyy h:mm:ss AM"
// (a 12-hour clock, the year in four digits).

#include "platform/Core/DateTime.h"

#include <string>

namespace Orvane::Tessary {

std::string ToGeneralDateTimeString(const Platform::Core::DateTime& value);

} // namespace Orvane::Tessary
