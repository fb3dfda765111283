#pragma once
// Encryption::ClassicFileCipher ("classic"): the classic store's cipher behind the newer layer's
// cipher interface. The encryption context is ignored; the files it writes are byte-identical to
// the classic writer's.

#include "game/SaveSystem/Encryption/ICipher.h"

namespace Orvane::Tessary::SaveSystem::Encryption {

class ClassicFileCipher final : public ICipher {
public:
    void EncryptTo(const std::filesystem::path& file, std::string_view text,
                   EncryptionContext& context) override;
    void EncryptTo(const std::filesystem::path& file, const Bytes& bytes,
                   EncryptionContext& context) override;
    Bytes Encrypt(std::string_view text, EncryptionContext& context) override;
    Bytes Encrypt(const Bytes& bytes, EncryptionContext& context) override;
    Bytes DecryptBytes(const Bytes& bytes, const EncryptionContext& context) override;
    std::string Decrypt(const Bytes& bytes, const EncryptionContext& context) override;
    std::string DecryptFile(const std::filesystem::path& file, const EncryptionContext& context) override;
    Bytes DecryptFileBytes(const std::filesystem::path& file, const EncryptionContext& context) override;
};

} // namespace Orvane::Tessary::SaveSystem::Encryption
