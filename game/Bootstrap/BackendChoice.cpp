#include "game/Bootstrap/BackendChoice.h"

#include "platform/Core/JsonInput.h"
#include "platform/Engine/AppState.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::Bootstrap {

namespace {

// Names longer than this are no title id or address of ours.
constexpr size_t MaxSettingLength = 2048;

BackendChoice::Kind KindNamed(const std::string& name, const std::string& where) {
    if (name == "local")
        return BackendChoice::Kind::Local;
    if (name == "http")
        return BackendChoice::Kind::Http;
    throw BackendChoiceError(where + ": the backend is 'local' or 'http', not '" + name + "'");
}

} // namespace

std::string BackendChoice::Describe() const {
    if (kind == Kind::Local)
        return "local";
    return "http " + (url.empty() ? "https://" + titleId + ".playfabapi.com" : url);
}

BackendSetting& BackendSetting::Of(Platform::Engine::Application& app) {
    return Platform::Engine::AppState<BackendSetting>(app);
}

BackendChoice ResolveBackendChoice(const std::filesystem::path& dataFolder,
                                   const std::optional<std::string>& backend,
                                   const std::optional<std::string>& titleId,
                                   const std::optional<std::string>& url) {
    BackendChoice choice;
    const auto file = dataFolder / BackendChoice::FileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        const std::string where = file.string();
        auto text = Platform::Files::ReadAllText(file);
        if (!text)
            throw BackendChoiceError(where + " cannot be read");
        nlohmann::json json;
        try {
            json = Platform::JsonInput::Parse(*text);
        } catch (const std::exception& e) {
            throw BackendChoiceError(where + " is not readable JSON: " + e.what());
        }
        if (!json.is_object())
            throw BackendChoiceError(where + " is not a JSON object");
        auto member = [&](const char* key) -> std::optional<std::string> {
            auto it = json.find(key);
            if (it == json.end() || it->is_null())
                return std::nullopt;
            if (!it->is_string() || it->get_ref<const std::string&>().size() > MaxSettingLength)
                throw BackendChoiceError(where + ": \"" + key + "\" must be a short text");
            return it->get<std::string>();
        };
        if (auto kind = member("backend"))
            choice.kind = KindNamed(*kind, where);
        if (auto id = member("title-id"))
            choice.titleId = *id;
        if (auto address = member("backend-url"))
            choice.url = *address;
    }
    if (backend)
        choice.kind = KindNamed(*backend, "--backend");
    if (titleId)
        choice.titleId = *titleId;
    if (url)
        choice.url = *url;
    if (choice.kind == BackendChoice::Kind::Http && choice.titleId.empty())
        throw BackendChoiceError("the http backend needs a title id (--title-id or \"title-id\" in " +
                                 std::string(BackendChoice::FileName) + ")");
    return choice;
}

} // namespace Orvane::Tessary::Bootstrap
