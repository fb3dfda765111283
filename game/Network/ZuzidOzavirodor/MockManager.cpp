/*
 * Loads the fake answers from JSON text and, in builds with development tools, serves them as an
 * expedition client. FromJsonText starts from the defaults in MockSettings and overwrites the
 * members that are present, stopping at the first malformed one. Each MockManager call copies what
 * it needs, waits a random time, then either throws MockFailure or answers from its copy.
 */
#include "game/Network/ZuzidOzavirodor/MockManager.h"

#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/JsonInput.h"
#include "platform/Core/Random.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::Network::ZuzidOzavirodor {

namespace {

// An absent key leaves the default in place, but a present key of the wrong type throws with the
// key's name, and that includes null. The field's type T picks the check; types other than bool
// and string are read as 32-bit whole numbers, so 2147483648 is refused.
template <typename T>
void Take(const nlohmann::json& json, const char* key, T& into) {
    auto it = json.find(key);
    if (it == json.end())
        return;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean())
            throw std::runtime_error(std::string("\"") + key + "\" is not true or false");
        into = it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string())
            throw std::runtime_error(std::string("\"") + key + "\" is not a text");
        into = it->get<std::string>();
    } else {
        auto number = Platform::JsonInput::WholeNumber<int32_t>(*it);
        if (!number)
            throw std::runtime_error(std::string("\"") + key + "\" is not a 32-bit whole number");
        into = *number;
    }
}

} // namespace

MockSettings MockSettings::FromJsonText(const std::string& text) {
    nlohmann::json json;
    try {
        json = Platform::JsonInput::Parse(text, 2);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the woodlands fakes' settings are not JSON: ") + e.what());
    }
    if (!json.is_object())
        throw std::runtime_error("the woodlands fakes' settings are not an object");
    MockSettings s;
    Take(json, "apisShouldFail", s.apisShouldFail);
    Take(json, "currentGlobalCount", s.currentGlobalCount);
    Take(json, "pathwordFromClue", s.pathwordFromClue);
    Take(json, "submittedPathwordIsInvalid", s.submittedPathwordIsInvalid);
    Take(json, "isFirstTimeSubmission", s.isFirstTimeSubmission);
    Take(json, "didContributeToZuzidOzavirodor", s.didContributeToZuzidOzavirodor);
    Take(json, "newGlobalCount", s.newGlobalCount);
    Take(json, "momentType", s.momentType);
    // Checked after Take, so the default of 2 passes when the key is absent.
    if (s.momentType != 1 && s.momentType != 2)
        throw std::runtime_error("\"momentType\" is neither 1 (a player's) nor 2 (a special guest's)");
    Take(json, "momentPathword", s.momentPathword);
    Take(json, "momentBodyText", s.momentBodyText);
    Take(json, "momentImageId", s.momentImageId);
    Take(json, "momentAuthor", s.momentAuthor);
    Take(json, "momentSpecialGuestUrl", s.momentSpecialGuestUrl);
    Take(json, "momentGrantedItemId", s.momentGrantedItemId);
    return s;
}

// Only builds the path; it does not check that the file exists.
std::filesystem::path MockSettings::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "woodlands" / "MockSettings.json";
}

#if TESSARY_DEV_TOOLS

MockManager::MockManager(std::shared_ptr<Config::IContainer> config, MockSettings settings)
    : config_(std::move(config)), settings_(std::move(settings)) {}

Platform::Async::Task<Woodlands::EventProgress> MockManager::GetProgress() {
    // Copied before the first suspension, so the rest of the coroutine uses no member and does not
    // depend on the manager still existing.
    auto config = config_;
    const MockSettings settings = settings_;
    // Range leaves out its upper bound, so the wait is between 0.1 and 0.999 seconds.
    co_await Platform::Async::Delay(Platform::Core::Random::Range(100, 1000) / 1000.0);
    // Tested before the configuration, so the simulated failure comes out even when no
    // configuration was given.
    if (settings.apisShouldFail)
        throw std::runtime_error(MockFailure);
    if (!config)
        throw std::runtime_error("Config not ready!");
    co_return Woodlands::EventProgress(config->Config().Woodlands, settings.currentGlobalCount);
}

Platform::Async::Task<PathwordReply> MockManager::GetPathwordFromClue() {
    // A copy for the same reason as in GetProgress; this call needs no configuration.
    const MockSettings settings = settings_;
    co_await Platform::Async::Delay(Platform::Core::Random::Range(100, 1000) / 1000.0);
    if (settings.apisShouldFail)
        throw std::runtime_error(MockFailure);
    co_return PathwordReply(settings.pathwordFromClue);
}

#endif

} // namespace Orvane::Tessary::Network::ZuzidOzavirodor
