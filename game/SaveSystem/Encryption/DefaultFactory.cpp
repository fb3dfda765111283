/*
 * Maps version names to ciphers. The constructor fills the table of makers, CipherForVersion makes
 * and caches one instance per name, and LatestCipher keeps its own instance apart from that cache.
 * The mutex guards the cached instances, while VersionForCipher takes no lock because the table
 * does not change after construction.
 */
#include "game/SaveSystem/Encryption/DefaultFactory.h"

#include "game/SaveSystem/Default/AesRandomIVCipher.h"
#include "game/SaveSystem/Encryption/ClassicFileCipher.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::SaveSystem::Encryption {

DefaultFactory::DefaultFactory(CipherSettings settings)
    : DefaultFactory([] { return std::make_shared<ClassicFileCipher>(); }, typeid(ClassicFileCipher),
                     std::move(settings)) {}

DefaultFactory::DefaultFactory(Maker classicCipher, std::type_index classicCipherType,
                               CipherSettings settings) {
    registered_.emplace(ClassicVersion, Registration{classicCipherType, std::move(classicCipher)});
    registered_.emplace(LatestVersion,
                        Registration{typeid(Default::AesRandomIVCipher), [settings] {
                                         return std::make_shared<Default::AesRandomIVCipher>(settings);
                                     }});
}

std::shared_ptr<ICipher> DefaultFactory::CipherForVersion(const std::string& version) {
    std::lock_guard lock(mutex_);
    if (auto it = made_.find(version); it != made_.end())
        return it->second;
    auto reg = registered_.find(version);
    // An entry with an empty maker counts as unknown, as calling it would throw
    // std::bad_function_call instead.
    if (reg == registered_.end() || !reg->second.make)
        throw std::invalid_argument("Unknown cipher version!");
    auto cipher = reg->second.make();
    if (!cipher)
        throw std::invalid_argument("Cipher type doesn't implement iCipher!");
    // Cached only after the null check, so a maker that failed is called again at the next
    // request.
    made_.emplace(version, cipher);
    return cipher;
}

std::shared_ptr<ICipher> DefaultFactory::LatestCipher() {
    std::lock_guard lock(mutex_);
    if (!latest_)
        latest_ = registered_.at(LatestVersion).make();
    return latest_;
}

std::optional<std::string> DefaultFactory::VersionForCipher(const ICipher& cipher) const {
    // For a reference to a polymorphic object, typeid gives the actual class, so a class derived
    // from a registered one finds no version.
    std::type_index type = typeid(cipher);
    for (const auto& [version, reg] : registered_)
        if (reg.type == type)
            return version;
    return std::nullopt;
}

} // namespace Orvane::Tessary::SaveSystem::Encryption
