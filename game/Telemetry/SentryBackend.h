#pragma once
// Telemetry::SentryBackend: the telemetry sink over the crash-reporting client. It keeps no state of its
// own; the player id, attributes and breadcrumbs live in the client's global scope.

#include "game/Telemetry/IBackend.h"

#include "platform/Crash/CrashClient.h"
#include "platform/DI/Interfaces.h"

namespace Orvane::Tessary::Telemetry {

class SentryBackend : public IBackend, public Platform::DI::IInitializable {
public:
    explicit SentryBackend(Platform::Crash::Client& client = Platform::Crash::Client::Global())
        : client_(client) {}

    // Runs once after the project-wide context is built: environment "production", scope level Warning.
    void Initialize() override;

    void SetPlayerId(const std::string& id) override;
    void SetPlayerAttribute(const std::string& name, const std::string& value) override;
    void AddBreadCrumb(const std::string& message, const std::optional<std::string>& category, LogLevel level,
                       const std::optional<BreadCrumbData>& data,
                       const std::optional<std::string>& type) override;
    void LogMessage(const std::string& message, LogLevel level) override;
    void LogException(std::exception_ptr exception) override;

    // Level conversions; a value outside the enumeration reads as info.
    static Platform::Crash::TrailLevel ToBreadcrumbLevel(LogLevel level);
    static Platform::Crash::ReportLevel ToMessageLevel(LogLevel level);

private:
    Platform::Crash::Client& client_;
};

} // namespace Orvane::Tessary::Telemetry
