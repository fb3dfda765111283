// end_date: a date text from the backend's title data ("FeaturedPotEndDate", the shop's dates), as
// DateTimeExtensions::TryParseInvariant reads it. Reading never fails loudly: it gives a date or none.
// A date it gives is a real one, and its short form reads back to the same day.
#include "fuzz/FuzzTarget.h"

#include "game/Util/DateTimeExtensions.h"

namespace {
constexpr const char* Name = "end_date";
using Orvane::Tessary::DateTimeExtensions;
} // namespace

TESSARY_FUZZ_TARGET(EndDate) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto date = DateTimeExtensions::TryParseInvariant(text);
    if (!date)
        return 0;
    const std::string shortDate = DateTimeExtensions::ToShortDateString(*date);
    const auto again = DateTimeExtensions::TryParseInvariant(shortDate);
    TessaryFuzz::Check(again.has_value(), Name, "the short date " + shortDate + " does not read back");
    TessaryFuzz::Check(again->Year() == date->Year() && again->Month() == date->Month() &&
                           again->Day() == date->Day(),
                       Name, "the short date " + shortDate + " reads back as another day");
    return 0;
}
