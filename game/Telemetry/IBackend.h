#pragma once
// Telemetry::IBackend: the crash-telemetry sink that the newer code reports to.

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>

namespace Orvane::Tessary::Telemetry {

// Stored as a 32-bit integer; Warning comes before Info.
enum class LogLevel : int32_t { Debug = 0, Warning = 1, Info = 2, Error = 3, Fatal = 4 };

using BreadCrumbData = std::map<std::string, std::string>;

class IBackend {
public:
    virtual ~IBackend() = default;
    virtual void SetPlayerId(const std::string& id) = 0;
    virtual void SetPlayerAttribute(const std::string& name, const std::string& value) = 0;
    // category, data and type may be absent.
    virtual void AddBreadCrumb(const std::string& message,
                               const std::optional<std::string>& category = std::nullopt,
                               LogLevel level = LogLevel::Info,
                               const std::optional<BreadCrumbData>& data = std::nullopt,
                               const std::optional<std::string>& type = std::nullopt) = 0;
    virtual void LogMessage(const std::string& message, LogLevel level) = 0;
    virtual void LogException(std::exception_ptr exception) = 0;
};

} // namespace Orvane::Tessary::Telemetry
