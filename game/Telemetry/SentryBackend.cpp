#include "game/Telemetry/SentryBackend.h"

namespace Orvane::Tessary::Telemetry {

using Platform::Crash::ReportLevel;
using Platform::Crash::Scope;
using Platform::Crash::TrailLevel;

void SentryBackend::Initialize() {
    client_.ConfigureScope([](Scope& scope) {
        scope.environment = "production";
        scope.level = ReportLevel::Warning;
    });
}

void SentryBackend::SetPlayerId(const std::string& id) {
    client_.ConfigureScope([&id](Scope& scope) { scope.user.id = id; });
}

void SentryBackend::SetPlayerAttribute(const std::string& name, const std::string& value) {
    client_.ConfigureScope([&](Scope& scope) { scope.user.other[name] = value; });
}

void SentryBackend::AddBreadCrumb(const std::string& message, const std::optional<std::string>& category,
                                  LogLevel level, const std::optional<BreadCrumbData>& data,
                                  const std::optional<std::string>& type) {
    client_.AddTrail({message, category, ToBreadcrumbLevel(level), data, type});
}

void SentryBackend::LogMessage(const std::string& message, LogLevel level) {
    client_.ReportMessage(message, ToMessageLevel(level));
}

void SentryBackend::LogException(std::exception_ptr exception) {
    client_.ReportException(std::move(exception));
}

TrailLevel SentryBackend::ToBreadcrumbLevel(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return TrailLevel::Debug;
    case LogLevel::Warning:
        return TrailLevel::Warning;
    case LogLevel::Info:
        return TrailLevel::Info;
    case LogLevel::Error:
        return TrailLevel::Error;
    case LogLevel::Fatal:
        return TrailLevel::Critical;
    }
    return TrailLevel::Info;
}

ReportLevel SentryBackend::ToMessageLevel(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return ReportLevel::Debug;
    case LogLevel::Warning:
        return ReportLevel::Warning;
    case LogLevel::Info:
        return ReportLevel::Info;
    case LogLevel::Error:
        return ReportLevel::Error;
    case LogLevel::Fatal:
        return ReportLevel::Fatal;
    }
    return ReportLevel::Info;
}

} // namespace Orvane::Tessary::Telemetry
