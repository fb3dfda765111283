#pragma once
// The help desk: the support chat and the frequently asked questions through the device's help-desk
// client, with the player's identity and game version as issue fields on every conversation.
//   SupportSettings        the deployment's help-desk settings (assets/config/Support.json)
//   SupportEventListener   turns the client's events into HasAlertsUpdated, AlertNumberUpdated and
//                          VisibilityUpdated; an unread count that is missing or no 32-bit integer is
//                          logged and ignored, and nothing it receives makes it throw
//   SupportManager         one live instance (a second one removes itself); installs the client once,
//                          follows HasAlertsUpdated into HasAlerts, and opens the chat and the FAQs with
//                          the configuration map: "customIssueFields" ("game_version", "player_id",
//                          "profile_link", then the chat context in insertion order, each
//                          {"type": "singleline", "value": ...}) and "enableInAppNotification" false.
//                          The player id is the backend's player id of this run's login, never the
//                          account's custom id (the login secret); without a login the two player
//                          fields are left out. Without a client every call is skipped after the debug
//                          line "The Helpshift Instance is null." (tag Support).

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Device {
class IHelpDesk;
}
namespace Orvane::Tessary::Settings {
class ISettingsGame;
}

namespace Orvane::Tessary::Support {

struct SupportSettings {
    std::string platformId;
    std::string domain;
    std::string consoleBaseUrl; // https only; ends with "/"
    std::string titleId;

    // Throws std::runtime_error naming the first missing or unusable value.
    static SupportSettings Parse(std::string_view text);
    static const SupportSettings& Shipped();
    static std::filesystem::path DefaultFile();
};

class SupportEventListener {
public:
    static Platform::Event<bool> HasAlertsUpdated;
    static Platform::Event<int32_t> AlertNumberUpdated;
    static Platform::Event<bool> VisibilityUpdated;

    void HandleEvent(const std::string& name, const nlohmann::json& data) noexcept;
};

class SupportManager final : public Platform::Engine::Component {
public:
    static constexpr const char* GameVersionKey = "game_version";
    static constexpr const char* PlayerIdKey = "player_id";
    static constexpr const char* ProfileLinkKey = "profile_link";

    static Platform::Engine::Ref<SupportManager> Instance;

    // The app's version text for "game_version".
    std::string gameVersion;
    // The shipped settings unless set before it wakes.
    std::optional<SupportSettings> settings;

    bool HasAlerts = false;

    void InjectDependencies(Platform::DI::Optional<Platform::Device::IHelpDesk> help,
                            Platform::DI::Optional<Settings::ISettingsGame> game);

    void OpenChat();
    void OpenFaq();
    void OpenFaq(const std::string& section);
    void OpenPrivateChat();
    void RequestReplyCountUpdate();
    // A key already present keeps its place and takes the new value, with a warning.
    void AddChatContext(const std::string& key, const std::string& value);
    void ResetChatContext();

    // The configuration map given with every chat and FAQ call.
    nlohmann::ordered_json Configuration() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The client, looked up again when missing; null after the debug line.
    Platform::Device::IHelpDesk* Client();

    std::shared_ptr<Platform::Device::IHelpDesk> help_;
    std::shared_ptr<Settings::ISettingsGame> game_;
    std::shared_ptr<SupportEventListener> listener_;
    std::vector<std::pair<std::string, std::string>> additionalContext_;
    Platform::Subscription alerts_;
    bool removed_ = false;
};

} // namespace Orvane::Tessary::Support
