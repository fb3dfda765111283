#pragma once
// Config::DefaultDiskStore: the configuration cache "Config.json" in the app's data folder, the
// configuration as JSON (member names as written, empty members included) encrypted with the save
// system's "classic" cipher. A cache that exists but cannot be read is moved aside (as
// "Config.json.unreadable") before the failure is raised, so the next save never writes over it.

#include "game/Config/IContainer.h"
#include "platform/DI/Container.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace Orvane::Tessary::SaveSystem::Encryption {
class ICipherFactory;
}

namespace Orvane::Tessary::Config {

class DefaultDiskStore final : public IDiskStore {
public:
    static constexpr const char* FileName = "Config.json";

    using Dependencies = Platform::DI::Deps<SaveSystem::Encryption::ICipherFactory>;
    // The data folder of the save system.
    explicit DefaultDiskStore(std::shared_ptr<SaveSystem::Encryption::ICipherFactory> cipherFactory);
    DefaultDiskStore(std::function<std::filesystem::path()> dataFolder,
                     std::shared_ptr<SaveSystem::Encryption::ICipherFactory> cipherFactory);

    std::optional<ConfigRoot> Load() override;
    void Save(const ConfigRoot& config) override;

    std::filesystem::path FilePath() const { return dataFolder_() / FileName; }

private:
    std::function<std::filesystem::path()> dataFolder_;
    std::shared_ptr<SaveSystem::Encryption::ICipherFactory> cipherFactory_;
};

} // namespace Orvane::Tessary::Config
