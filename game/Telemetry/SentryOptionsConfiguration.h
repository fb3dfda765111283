#pragma once
// SentryOptionsConfiguration: the options hook of the crash client. It installs the before-send filter
// that keeps the client's own application-not-responding reports from ever being sent.

#include "platform/Crash/CrashClient.h"

#include <optional>
#include <set>
#include <string>

namespace Orvane::Tessary::Telemetry {

class SentryOptionsConfiguration : public Platform::Crash::IOptionsConfiguration {
public:
    void Configure(Platform::Crash::Options& options) override;

    // A report without an exception passes unchanged; one whose exception's run-time type is filtered is
    // dropped; any other passes unchanged.
    static std::optional<Platform::Crash::Report> Filter(Platform::Crash::Report report);

    // Full type names of the exceptions never sent.
    static const std::set<std::string> s_filteredExceptions;
};

} // namespace Orvane::Tessary::Telemetry
