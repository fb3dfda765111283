// config: the remote configuration as it reaches the game. The first byte picks the road: the disk
// cache "Config.json" (its bytes as stored, or its text below the classic cipher), or the backend's
// values (title, experiment and player texts, split at zero bytes) merged over the defaults as the
// start-up merges them. A cache either reads or is moved aside as it was; a cache or merge that reads
// writes and reads back to the same configuration.
#include "fuzz/FuzzTarget.h"

#include "game/Config/ConfigJson.h"
#include "game/Config/DefaultDiskStore.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "game/SaveSystem/Encryption/ICipher.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {
constexpr const char* Name = "config";
namespace Config = Orvane::Tessary::Config;
namespace ConfigJson = Config::ConfigJson;
using Factory = Orvane::Tessary::SaveSystem::Encryption::DefaultFactory;

std::string Written(const Config::ConfigRoot& config, ConfigJson::Names names) {
    return ConfigJson::Write(config, names).dump();
}

void ReadDiskCache(const TessaryFuzz::ScratchFolder& folder, bool belowCipher, TessaryFuzz::Input& in) {
    static const auto factory = std::make_shared<Factory>();
    Config::DefaultDiskStore store([&folder] { return folder.Path(); }, factory);
    const auto path = store.FilePath();
    if (belowCipher) {
        if (in.Rest().empty())
            return; // the cipher writes no empty text
        Orvane::Tessary::SaveSystem::Encryption::EncryptionContext context{Factory::ClassicVersion,
                                                                           std::nullopt};
        factory->CipherForVersion(Factory::ClassicVersion)->EncryptTo(path, in.RestText(), context);
    } else {
        folder.Write(Config::DefaultDiskStore::FileName, in.Rest());
    }
    const auto stored = Platform::Files::ReadAllBytes(path).value_or(Platform::Files::Bytes{});
    std::optional<Config::ConfigRoot> config;
    try {
        config = store.Load();
    } catch (const std::exception&) {
        auto aside = path;
        aside += ".unreadable";
        TessaryFuzz::Check(!Platform::Files::Exists(path), Name,
                           "an unreadable cache stayed where the next save writes");
        TessaryFuzz::Check(Platform::Files::ReadAllBytes(aside).value_or(Platform::Files::Bytes{}) == stored,
                           Name, "the unreadable cache was not kept as it was");
        return;
    }
    TessaryFuzz::Check(config.has_value(), Name, "a cache that exists read as none");
    const std::string text = Written(*config, ConfigJson::Names::AsWritten);
    store.Save(*config);
    std::optional<Config::ConfigRoot> again;
    try {
        again = store.Load();
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("a cache it saved itself does not read: ") + e.what());
    }
    TessaryFuzz::Check(again && Written(*again, ConfigJson::Names::AsWritten) == text, Name,
                       "the cache read back differs from the one saved");
}

void MergeBackendValues(TessaryFuzz::Input& in) {
    ConfigJson::Value merged = ConfigJson::Write(Config::ConfigRoot{}, ConfigJson::Names::SnakeCase);
    for (int value = 0; value < 3 && !in.Rest().empty(); ++value) {
        const std::string text = in.TakeUntil(std::string_view("\0", 1));
        try {
            ConfigJson::Merge(merged, ConfigJson::ParseObject(text));
        } catch (const std::exception&) {
        }
    }
    Config::ConfigRoot config;
    try {
        config = ConfigJson::Read(merged, ConfigJson::Names::SnakeCase);
    } catch (const std::exception&) {
        return;
    }
    const std::string text = Written(config, ConfigJson::Names::SnakeCase);
    Config::ConfigRoot again;
    try {
        again = ConfigJson::Read(ConfigJson::ParseObject(text), ConfigJson::Names::SnakeCase);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("a configuration it wrote itself does not read: ") + e.what());
    }
    TessaryFuzz::Check(Written(again, ConfigJson::Names::SnakeCase) == text, Name,
                       "the merged configuration reads back different: " + text);
}
} // namespace

TESSARY_FUZZ_TARGET(Config) {
    static const TessaryFuzz::ScratchFolder folder(Name);
    folder.Reset();
    TessaryFuzz::Input in(data, size);
    const uint8_t selector = in.Byte();
    switch (selector % 3) {
    case 0:
        ReadDiskCache(folder, false, in);
        break;
    case 1:
        ReadDiskCache(folder, true, in);
        break;
    default:
        MergeBackendValues(in);
        break;
    }
    return 0;
}
