#pragma once
// NullTelemetry: a crash-telemetry sink that drops everything, for benchmarks.

#include "game/Telemetry/IBackend.h"

namespace Orvane::Tessary::Bench {

class NullTelemetry final : public Telemetry::IBackend {
public:
    void SetPlayerId(const std::string&) override {}
    void SetPlayerAttribute(const std::string&, const std::string&) override {}
    void AddBreadCrumb(const std::string&, const std::optional<std::string>&, Telemetry::LogLevel,
                       const std::optional<Telemetry::BreadCrumbData>&,
                       const std::optional<std::string>&) override {}
    void LogMessage(const std::string&, Telemetry::LogLevel) override {}
    void LogException(std::exception_ptr) override {}
};

} // namespace Orvane::Tessary::Bench
