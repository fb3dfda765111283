#pragma once
// Encryption::DefaultFactory: hands out the cipher registered for a version name, one instance per
// version made on first request; the latest cipher ("aesRandomIV") is made once more for the saver.
// "classic" is the classic store's cipher (ClassicFileCipher) unless another maker is given.

#include "game/SaveSystem/Encryption/CipherSettings.h"
#include "game/SaveSystem/Encryption/ICipher.h"

#include <functional>
#include <map>
#include <mutex>
#include <typeindex>

namespace Orvane::Tessary::SaveSystem::Encryption {

class DefaultFactory final : public ICipherFactory {
public:
    using Maker = std::function<std::shared_ptr<ICipher>()>;
    static constexpr const char* ClassicVersion = "classic";
    static constexpr const char* LatestVersion = "aesRandomIV";

    explicit DefaultFactory(CipherSettings settings = {});
    // `classicCipherType` is the class the classic maker makes (for VersionForCipher).
    DefaultFactory(Maker classicCipher, std::type_index classicCipherType, CipherSettings settings = {});

    std::shared_ptr<ICipher> CipherForVersion(const std::string& version) override;
    std::shared_ptr<ICipher> LatestCipher() override;
    std::optional<std::string> VersionForCipher(const ICipher& cipher) const override;

private:
    struct Registration {
        std::type_index type;
        Maker make;
    };
    std::map<std::string, Registration> registered_;
    std::map<std::string, std::shared_ptr<ICipher>> made_;
    std::shared_ptr<ICipher> latest_;
    mutable std::mutex mutex_;
};

} // namespace Orvane::Tessary::SaveSystem::Encryption
