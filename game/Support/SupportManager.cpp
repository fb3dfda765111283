#include "game/Support/SupportManager.h"

#include "game/Settings/ISettingsGame.h"
#include "game/Util/Log.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Device/HelpDesk.h"
#include "platform/Engine/GameObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Orvane::Tessary::Support {

namespace {

nlohmann::ordered_json SingleLine(const std::string& value) {
    nlohmann::ordered_json field;
    field["type"] = "singleline";
    field["value"] = value;
    return field;
}

// The count as the desk sends it: a text (or a number) holding a decimal 32-bit integer.
std::optional<int32_t> ReadCount(const nlohmann::json& data) {
    if (!data.is_object())
        return std::nullopt;
    auto it = data.find("count");
    if (it == data.end())
        return std::nullopt;
    std::string text;
    if (it->is_string())
        text = it->get<std::string>();
    else if (it->is_number_integer())
        text = it->dump();
    else
        return std::nullopt;
    int32_t count = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), count, 10);
    if (error != std::errc() || rest != text.data() + text.size() || text.empty())
        return std::nullopt;
    return count;
}

std::string RequiredText(const nlohmann::json& root, const char* key) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_string() || it->get<std::string>().empty())
        throw std::runtime_error(std::string("Support settings: \"") + key + "\" is missing or not a text");
    return it->get<std::string>();
}

} // namespace

SupportSettings SupportSettings::Parse(std::string_view text) {
    nlohmann::json root;
    try {
        root = Platform::JsonInput::Parse(text, 4);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("Support settings cannot be read: ") + e.what());
    }
    if (!root.is_object())
        throw std::runtime_error("Support settings: not an object");
    SupportSettings s;
    s.platformId = RequiredText(root, "platformId");
    s.domain = RequiredText(root, "domain");
    s.consoleBaseUrl = RequiredText(root, "consoleBaseUrl");
    s.titleId = RequiredText(root, "titleId");
    if (s.consoleBaseUrl.rfind("https://", 0) != 0)
        throw std::runtime_error("Support settings: \"consoleBaseUrl\" is not an https address");
    if (s.consoleBaseUrl.back() != '/')
        s.consoleBaseUrl += '/';
    return s;
}

std::filesystem::path SupportSettings::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "config" / "Support.json";
}

const SupportSettings& SupportSettings::Shipped() {
    static const SupportSettings shipped = [] {
        std::ifstream in(DefaultFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        try {
            return Parse(text.str());
        } catch (const std::exception& e) {
            Log::Error(e.what());
            return SupportSettings{};
        }
    }();
    return shipped;
}

Platform::Event<bool> SupportEventListener::HasAlertsUpdated;
Platform::Event<int32_t> SupportEventListener::AlertNumberUpdated;
Platform::Event<bool> SupportEventListener::VisibilityUpdated;

void SupportEventListener::HandleEvent(const std::string& name, const nlohmann::json& data) noexcept {
    try {
        if (name == "receivedUnreadMessageCount") {
            auto count = ReadCount(data);
            if (!count) {
                Platform::Core::Console::Warning(
                    "Helpshift: the unread message count is missing or no number: " +
                    data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
                return;
            }
            AlertNumberUpdated.Invoke(*count);
            HasAlertsUpdated.Invoke(*count > 0);
        } else if (name == "helpshiftSessionStarted") {
            VisibilityUpdated.Invoke(true);
        } else if (name == "helpshiftSessionEnded") {
            VisibilityUpdated.Invoke(false);
        }
    } catch (const std::exception& e) {
        Platform::Core::Console::Error(std::string("Helpshift: an event handler failed: ") + e.what());
    } catch (...) {
        Platform::Core::Console::Error("Helpshift: an event handler failed");
    }
}

Platform::Engine::Ref<SupportManager> SupportManager::Instance;

void SupportManager::InjectDependencies(Platform::DI::Optional<Platform::Device::IHelpDesk> help,
                                        Platform::DI::Optional<Settings::ISettingsGame> game) {
    help_ = help;
    game_ = game;
}

void SupportManager::Awake() {
    if (Instance && Instance.Get() != this) {
        removed_ = true;
        GetGameObject().Destroy();
        return;
    }
    Instance = this;
    if (!settings)
        settings = SupportSettings::Shipped();
    if (auto* client = Client()) {
        client->Install(settings->platformId, settings->domain, Configuration());
        listener_ = std::make_shared<SupportEventListener>();
        std::weak_ptr<SupportEventListener> weak = listener_;
        client->SetListener([weak](const std::string& name, const nlohmann::json& data) {
            if (auto listener = weak.lock())
                listener->HandleEvent(name, data);
        });
    }
}

void SupportManager::OnEnable() {
    if (removed_)
        return;
    alerts_ = SupportEventListener::HasAlertsUpdated.Add([this](bool alerts) { HasAlerts = alerts; });
}

void SupportManager::OnDisable() {
    alerts_.Reset();
}

void SupportManager::OnDestroy() {
    if (Instance.Get() == this)
        Instance.Reset();
}

Platform::Device::IHelpDesk* SupportManager::Client() {
    if (!help_) {
        Log::Debug("The Helpshift Instance is null.", LogTags::Support);
        return nullptr;
    }
    return help_.get();
}

nlohmann::ordered_json SupportManager::Configuration() const {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    fields[GameVersionKey] = SingleLine(gameVersion);
    std::optional<std::string> playerId = game_ ? game_->PlayerId() : std::nullopt;
    if (playerId && !playerId->empty()) {
        fields[PlayerIdKey] = SingleLine(*playerId);
        const std::string base = settings ? settings->consoleBaseUrl : std::string();
        const std::string title = settings ? settings->titleId : std::string();
        fields[ProfileLinkKey] = SingleLine(base + title + "/players/" + *playerId + "/overview");
    }
    for (const auto& [key, value] : additionalContext_)
        fields[key] = SingleLine(value);
    nlohmann::ordered_json configuration;
    configuration["customIssueFields"] = std::move(fields);
    configuration["enableInAppNotification"] = false;
    return configuration;
}

void SupportManager::OpenChat() {
    if (auto* client = Client())
        client->ShowConversation(Configuration());
}

void SupportManager::OpenFaq() {
    if (auto* client = Client()) {
        client->RequestUnreadMessageCount();
        client->ShowFAQs(Configuration());
    }
}

void SupportManager::OpenFaq(const std::string& section) {
    if (auto* client = Client()) {
        client->RequestUnreadMessageCount();
        client->ShowFAQSection(section, Configuration());
    }
}

void SupportManager::OpenPrivateChat() {
    if (auto* client = Client()) {
        nlohmann::ordered_json privacy;
        privacy["fullPrivacy"] = "true";
        client->ShowConversation(privacy);
    }
}

void SupportManager::RequestReplyCountUpdate() {
    if (auto* client = Client())
        client->RequestUnreadMessageCount();
}

void SupportManager::AddChatContext(const std::string& key, const std::string& value) {
    auto it = std::find_if(additionalContext_.begin(), additionalContext_.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it != additionalContext_.end()) {
        Platform::Core::Console::Warning("Helpshift: the chat context already holds " + key +
                                         "; its value is replaced");
        it->second = value;
        return;
    }
    additionalContext_.emplace_back(key, value);
}

void SupportManager::ResetChatContext() {
    additionalContext_.clear();
}

} // namespace Orvane::Tessary::Support
