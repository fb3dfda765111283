#include "platform/Backend/Serializer.h"
#include "platform/Backend/Types.h"

#include <mutex>

namespace Platform::Backend {

std::string Error::GenerateErrorReport() const {
    std::string report = ApiEndpoint.empty() ? ErrorMessage : ApiEndpoint + ": " + ErrorMessage;
    for (const auto& [key, messages] : ErrorDetails)
        for (const auto& message : messages)
            report += "\n" + key + ": " + message;
    return report;
}

namespace {
const std::map<int, std::string>& ErrorNames() {
    static const std::map<int, std::string> names = {
        {ErrorCodes::Unknown, "Unknown"},
        {ErrorCodes::ConnectionError, "ConnectionError"},
        {3, "JsonParseError"},
        {ErrorCodes::InvalidParams, "InvalidParams"},
        {ErrorCodes::AccountNotFound, "AccountNotFound"},
        {1002, "AccountBanned"},
        {ErrorCodes::AccountAlreadyLinked, "AccountAlreadyLinked"},
        {ErrorCodes::LinkedAccountAlreadyClaimed, "LinkedAccountAlreadyClaimed"},
        {ErrorCodes::UnknownError, "UnknownError"},
        {ErrorCodes::ItemNotFound, "ItemNotFound"},
        {ErrorCodes::InsufficientFunds, "InsufficientFunds"},
        {ErrorCodes::NotAuthenticated, "NotAuthenticated"},
        {ErrorCodes::NoRemainingUses, "NoRemainingUses"},
        {ErrorCodes::InternalServerError, "InternalServerError"},
        {ErrorCodes::ServiceUnavailable, "ServiceUnavailable"},
        {ErrorCodes::LinkedIdentifierAlreadyClaimed, "LinkedIdentifierAlreadyClaimed"},
    };
    return names;
}
} // namespace

std::string ErrorNameForCode(int code) {
    auto it = ErrorNames().find(code);
    return it == ErrorNames().end() ? "Unknown" : it->second;
}

std::optional<int> ErrorCodeForName(std::string_view name) {
    for (const auto& [code, known] : ErrorNames())
        if (known == name)
            return code;
    return std::nullopt;
}

Error MakeError(int code, std::string message, int httpCode) {
    Error e;
    e.Code = code;
    e.Name = ErrorNameForCode(code);
    e.ErrorMessage = std::move(message);
    e.HttpCode = httpCode;
    e.HttpStatus = httpCode == 0 ? "" : (httpCode >= 500 ? "ServiceUnavailable" : "BadRequest");
    return e;
}

std::string LoginProviderName(LoginProvider provider) {
    switch (provider) {
    case LoginProvider::Apple:
        return "Apple";
    case LoginProvider::Facebook:
        return "Facebook";
    case LoginProvider::GooglePlay:
        return "GooglePlay";
    }
    return "Unknown";
}

namespace {
std::mutex pluginMutex;
std::map<std::string, std::shared_ptr<ISerializerPlugin>>& Plugins() {
    static std::map<std::string, std::shared_ptr<ISerializerPlugin>> plugins;
    return plugins;
}
} // namespace

void PluginManager::SetSerializerPlugin(std::shared_ptr<ISerializerPlugin> plugin,
                                        const std::string& instanceName) {
    std::lock_guard lock(pluginMutex);
    if (plugin)
        Plugins()[instanceName] = std::move(plugin);
    else
        Plugins().erase(instanceName);
}

std::shared_ptr<ISerializerPlugin> PluginManager::GetSerializerPlugin(const std::string& instanceName) {
    std::lock_guard lock(pluginMutex);
    auto it = Plugins().find(instanceName);
    if (it != Plugins().end())
        return it->second;
    static auto plain = std::make_shared<PlainSerializerPlugin>();
    return plain;
}

} // namespace Platform::Backend
