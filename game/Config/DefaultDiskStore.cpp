/*
 * Keeps one configuration on the device as an encrypted JSON file. Load and Save must agree on
 * path, cipher version and member names, or a saved cache would not read back. Loading reads over
 * a default ConfigRoot, so members absent from the file keep their built-in values.
 */
#include "game/Config/DefaultDiskStore.h"

#include "game/Config/ConfigJson.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::Config {

namespace {
using Encryption = SaveSystem::Encryption::DefaultFactory;
}

// Passes the folder as a function, so the path is looked up on each load or save and not at
// construction.
DefaultDiskStore::DefaultDiskStore(std::shared_ptr<SaveSystem::Encryption::ICipherFactory> cipherFactory)
    : DefaultDiskStore([] { return SaveSystem::Constants::PersistentDataPath(); }, std::move(cipherFactory)) {
}

DefaultDiskStore::DefaultDiskStore(std::function<std::filesystem::path()> dataFolder,
                                   std::shared_ptr<SaveSystem::Encryption::ICipherFactory> cipherFactory)
    : dataFolder_(std::move(dataFolder)), cipherFactory_(std::move(cipherFactory)) {}

std::optional<ConfigRoot> DefaultDiskStore::Load() {
    const auto path = FilePath();
    if (!Platform::Files::Exists(path))
        return std::nullopt;
    // Fetched before the try, so failing to get a cipher leaves the cache in place.
    auto cipher = cipherFactory_->CipherForVersion(Encryption::ClassicVersion);
    try {
        SaveSystem::Encryption::EncryptionContext context{Encryption::ClassicVersion, std::nullopt};
        return ConfigJson::Read(ConfigJson::ParseObject(cipher->DecryptFile(path, context)),
                                ConfigJson::Names::AsWritten);
    } catch (...) {
        // Kept for a look later; the next save starts a fresh cache beside it.
        Platform::Files::MoveAside(path);
        // Rethrown so that callers can tell an unreadable cache from an absent one.
        throw;
    }
}

void DefaultDiskStore::Save(const ConfigRoot& config) {
    auto cipher = cipherFactory_->CipherForVersion(Encryption::ClassicVersion);
    SaveSystem::Encryption::EncryptionContext context{Encryption::ClassicVersion, std::nullopt};
    cipher->EncryptTo(FilePath(), ConfigJson::Write(config, ConfigJson::Names::AsWritten).dump(), context);
}

} // namespace Orvane::Tessary::Config
