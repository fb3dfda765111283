#pragma once
// RecordingHelpDesk: the help desk's stand-in for tests and the desktop program. It logs every call
// with its configuration, and tests raise the desk's events on a later frame through RaiseEvent.

#include "platform/Device/HelpDesk.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Platform::Device {

class RecordingHelpDesk final : public IHelpDesk {
public:
    struct Call {
        std::string
            name; // "Install", "ShowConversation", "ShowFAQs", "ShowFAQSection", "RequestUnreadMessageCount"
        std::string argument; // the platform id, or the FAQ section id
        nlohmann::ordered_json configuration;
    };

    void Install(const std::string& platformId, const std::string& domain,
                 const nlohmann::ordered_json& configuration) override {
        calls_.push_back({"Install", platformId, {{"domain", domain}, {"configuration", configuration}}});
    }
    void SetListener(Listener listener) override { listener_ = std::move(listener); }
    void ShowConversation(const nlohmann::ordered_json& configuration) override {
        calls_.push_back({"ShowConversation", "", configuration});
    }
    void ShowFAQs(const nlohmann::ordered_json& configuration) override {
        calls_.push_back({"ShowFAQs", "", configuration});
    }
    void ShowFAQSection(const std::string& sectionId, const nlohmann::ordered_json& configuration) override {
        calls_.push_back({"ShowFAQSection", sectionId, configuration});
    }
    void RequestUnreadMessageCount() override {
        calls_.push_back({"RequestUnreadMessageCount", "", nullptr});
    }

    // Hands an event to the listener, as the desk would; nothing without one.
    void RaiseEvent(const std::string& name, const nlohmann::json& data) const {
        if (listener_)
            listener_(name, data);
    }
    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    Listener listener_;
    std::vector<Call> calls_;
};

} // namespace Platform::Device
