#pragma once
// Encryption::EncryptionContext: how a data file is encrypted, as its metadata names it.
// Version is the cipher version ("classic", "aesRandomIV"); Data is cipher-specific (the random
// vector as Base64 text for "aesRandomIV").

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Orvane::Tessary::SaveSystem::Encryption {

struct EncryptionContext {
    std::optional<std::string> Version;
    std::optional<nlohmann::json> Data;
};

} // namespace Orvane::Tessary::SaveSystem::Encryption
