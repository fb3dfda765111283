#include "game/Analytics/UserProperties.h"

#include <fmt/format.h>

namespace Orvane::Tessary::Analytics::UserProperties {

void ExperimentVariant::PopulateData(Data& data, Destination) const {
    data.Set("ExperimentVariants", fmt::format("{0}_Group_{1}_Source_{2}", Name, Group, NameOf(Source)));
}

std::string Install::InstallDate::Format(const Platform::Core::DateTime& t) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.Month(), t.Day(), t.Year(), t.Hour(),
                       t.Minute(), t.Second());
}

} // namespace Orvane::Tessary::Analytics::UserProperties
