#pragma once
// Which backend the program talks to: the embedded offline title (the default) or the service over
// HTTP. Chosen by --backend local|http, --title-id ID and --backend-url URL, or the same keys
// ("backend", "title-id", "backend-url") in "Backend.json" of the data folder; the command line wins.
// The HTTP client itself is the program's to make (BackendSetting::make), so the game's library never
// links the transport.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace Platform::Backend {
class IClient;
}
namespace Platform::Engine {
class Application;
}

namespace Orvane::Tessary::Bootstrap {

struct BackendChoice {
    enum class Kind { Local, Http };
    static constexpr const char* FileName = "Backend.json";

    Kind kind = Kind::Local;
    std::string titleId;
    std::string url; // empty: the service's own address for the title

    // "local" or "http <address>" (what the start prints).
    std::string Describe() const;
};

// A choice that cannot be used (a damaged "Backend.json", http without a title id, an unknown kind).
struct BackendChoiceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using BackendClientMaker = std::function<std::shared_ptr<Platform::Backend::IClient>(const BackendChoice&)>;

// The choice of this application and the program's maker of the HTTP client (set before the start-up).
struct BackendSetting {
    BackendChoice choice;
    BackendClientMaker make;
    static BackendSetting& Of(Platform::Engine::Application& app);
};

// "Backend.json" of `dataFolder` (when there is one; it is only read), then the command line's values.
// Throws BackendChoiceError naming the fault.
BackendChoice ResolveBackendChoice(const std::filesystem::path& dataFolder,
                                   const std::optional<std::string>& backend,
                                   const std::optional<std::string>& titleId,
                                   const std::optional<std::string>& url);

} // namespace Orvane::Tessary::Bootstrap
