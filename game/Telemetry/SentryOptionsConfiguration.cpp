#include "game/Telemetry/SentryOptionsConfiguration.h"

namespace Orvane::Tessary::Telemetry {

const std::set<std::string> SentryOptionsConfiguration::s_filteredExceptions{
    "Platform::Crash::ApplicationNotRespondingException",
};

void SentryOptionsConfiguration::Configure(Platform::Crash::Options& options) {
    options.beforeSend = &Filter;
}

std::optional<Platform::Crash::Report> SentryOptionsConfiguration::Filter(Platform::Crash::Report report) {
    if (!report.exception)
        return report;
    const std::string type = Platform::Crash::Client::ExceptionTypeName(report.exception);
    if (s_filteredExceptions.contains(type))
        return std::nullopt;
    return report;
}

} // namespace Orvane::Tessary::Telemetry
