#pragma once
// RecordingBackend: a Telemetry::IBackend that keeps everything it is given, for tests and for
// offline runs that want to inspect what would have been reported.

#include "game/Telemetry/IBackend.h"

#include <string>
#include <vector>

namespace Orvane::Tessary::Telemetry {

class RecordingBackend : public IBackend {
public:
    struct BreadCrumb {
        std::string message;
        std::optional<std::string> category;
        LogLevel level;
        std::optional<BreadCrumbData> data;
        std::optional<std::string> type;
    };
    struct Message {
        std::string message;
        LogLevel level;
    };

    void SetPlayerId(const std::string& id) override { playerId = id; }
    void SetPlayerAttribute(const std::string& name, const std::string& value) override {
        attributes[name] = value;
    }
    void AddBreadCrumb(const std::string& message, const std::optional<std::string>& category, LogLevel level,
                       const std::optional<BreadCrumbData>& data,
                       const std::optional<std::string>& type) override {
        breadCrumbs.push_back({message, category, level, data, type});
    }
    void LogMessage(const std::string& message, LogLevel level) override {
        messages.push_back({message, level});
    }
    void LogException(std::exception_ptr exception) override { exceptions.push_back(exception); }

    // What the exceptions say, in order.
    std::vector<std::string> ExceptionTexts() const {
        std::vector<std::string> out;
        for (auto& e : exceptions) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                out.emplace_back(ex.what());
            } catch (...) {
                out.emplace_back("unknown exception");
            }
        }
        return out;
    }

    std::string playerId;
    std::map<std::string, std::string> attributes;
    std::vector<BreadCrumb> breadCrumbs;
    std::vector<Message> messages;
    std::vector<std::exception_ptr> exceptions;
};

} // namespace Orvane::Tessary::Telemetry
