#pragma once
// IHelpDesk: the device's support-desk client (conversations, FAQs, unread replies); a device may have
// none. The recording stand-in is in RecordingHelpDesk.h. Configurations keep their keys in the order
// given (the desk shows issue fields in that order).

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace Platform::Device {

class IHelpDesk {
public:
    // An event of the desk: its name and its data (an object).
    using Listener = std::function<void(const std::string& name, const nlohmann::json& data)>;

    virtual ~IHelpDesk() = default;
    virtual void Install(const std::string& platformId, const std::string& domain,
                         const nlohmann::ordered_json& configuration) = 0;
    virtual void SetListener(Listener listener) = 0;
    virtual void ShowConversation(const nlohmann::ordered_json& configuration) = 0;
    virtual void ShowFAQs(const nlohmann::ordered_json& configuration) = 0;
    virtual void ShowFAQSection(const std::string& sectionId,
                                const nlohmann::ordered_json& configuration) = 0;
    virtual void RequestUnreadMessageCount() = 0;
};

} // namespace Platform::Device
