#pragma once
// Default::AesRandomIVCipher ("aesRandomIV"): AES-256-CBC with PKCS#7 padding and a fresh random
// 16-byte vector for every encryption. The vector goes into the context's Data as Base64 text (the
// metadata keeps it); the data file holds the raw ciphertext only. Keeps no state but its key, so
// pool threads may share one instance.

#include "game/SaveSystem/Encryption/CipherSettings.h"
#include "game/SaveSystem/Encryption/ICipher.h"

namespace Orvane::Tessary::SaveSystem::Default {

class AesRandomIVCipher final : public Encryption::ICipher {
public:
    static constexpr const char* VersionName = "aesRandomIV";

    // Throws std::invalid_argument when the key setting is not the Base64 text of 32 bytes.
    explicit AesRandomIVCipher(const Encryption::CipherSettings& settings = {});

    void EncryptTo(const std::filesystem::path& file, std::string_view text,
                   Encryption::EncryptionContext& context) override;
    void EncryptTo(const std::filesystem::path& file, const Encryption::Bytes& bytes,
                   Encryption::EncryptionContext& context) override;
    Encryption::Bytes Encrypt(std::string_view text, Encryption::EncryptionContext& context) override;
    Encryption::Bytes Encrypt(const Encryption::Bytes& bytes,
                              Encryption::EncryptionContext& context) override;
    Encryption::Bytes DecryptBytes(const Encryption::Bytes& bytes,
                                   const Encryption::EncryptionContext& context) override;
    std::string Decrypt(const Encryption::Bytes& bytes,
                        const Encryption::EncryptionContext& context) override;
    std::string DecryptFile(const std::filesystem::path& file,
                            const Encryption::EncryptionContext& context) override;
    Encryption::Bytes DecryptFileBytes(const std::filesystem::path& file,
                                       const Encryption::EncryptionContext& context) override;

private:
    Encryption::Bytes key_;
};

} // namespace Orvane::Tessary::SaveSystem::Default
