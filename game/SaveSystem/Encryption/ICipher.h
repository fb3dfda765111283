#pragma once
// Encryption::ICipher: turns save data into file bytes and back.
// Encryption::ICipherFactory: the cipher for a version name, and the latest cipher.

#include "game/SaveSystem/Encryption/EncryptionContext.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Encryption {

using Bytes = std::vector<uint8_t>;

class ICipher {
public:
    virtual ~ICipher() = default;
    // Encrypts (text as UTF-8 without byte-order mark) and creates or replaces the file.
    virtual void EncryptTo(const std::filesystem::path& file, std::string_view text,
                           EncryptionContext& context) = 0;
    virtual void EncryptTo(const std::filesystem::path& file, const Bytes& bytes,
                           EncryptionContext& context) = 0;
    virtual Bytes Encrypt(std::string_view text, EncryptionContext& context) = 0;
    virtual Bytes Encrypt(const Bytes& bytes, EncryptionContext& context) = 0;
    virtual Bytes DecryptBytes(const Bytes& bytes, const EncryptionContext& context) = 0;
    // Decodes the plain bytes as UTF-8, dropping a byte-order mark.
    virtual std::string Decrypt(const Bytes& bytes, const EncryptionContext& context) = 0;
    virtual std::string DecryptFile(const std::filesystem::path& file, const EncryptionContext& context) = 0;
    virtual Bytes DecryptFileBytes(const std::filesystem::path& file, const EncryptionContext& context) = 0;
};

class ICipherFactory {
public:
    virtual ~ICipherFactory() = default;
    // One instance per version, made on first request. Unknown versions raise std::invalid_argument.
    virtual std::shared_ptr<ICipher> CipherForVersion(const std::string& version) = 0;
    virtual std::shared_ptr<ICipher> LatestCipher() = 0;
    virtual std::optional<std::string> VersionForCipher(const ICipher& cipher) const = 0;
};

// Helpers shared by the ciphers.
Bytes Utf8Bytes(std::string_view text);
std::string TextFromUtf8(const Bytes& bytes);            // honours and drops a byte-order mark
Bytes ReadCipherFile(const std::filesystem::path& file); // throws Platform::Files::FileError when unreadable

} // namespace Orvane::Tessary::SaveSystem::Encryption
