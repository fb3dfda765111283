/*
 * Passes each call of the cipher interface to the matching function of Classic::ClassicCipher,
 * which works on text, bytes or whole files. The class holds no state of its own, so one instance
 * can be reused for unrelated files and its calls need no set order.
 */
#include "game/SaveSystem/Encryption/ClassicFileCipher.h"

#include "game/SaveSystem/Classic/ClassicCipher.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::SaveSystem::Encryption {

namespace ClassicCipher = Classic::ClassicCipher;

// Nothing is written to the context: one taken from Metadata::ForClassicDataExists, which has no
// Data, still has none afterwards.
void ClassicFileCipher::EncryptTo(const std::filesystem::path& file, std::string_view text,
                                  EncryptionContext&) {
    ClassicCipher::EncryptTextToFile(file, text);
}

void ClassicFileCipher::EncryptTo(const std::filesystem::path& file, const Bytes& bytes, EncryptionContext&) {
    ClassicCipher::EncryptBytesToFile(file, bytes);
}

Bytes ClassicFileCipher::Encrypt(std::string_view text, EncryptionContext&) {
    return ClassicCipher::EncryptText(text);
}

Bytes ClassicFileCipher::Encrypt(const Bytes& bytes, EncryptionContext&) {
    return ClassicCipher::EncryptBytes(bytes);
}

Bytes ClassicFileCipher::DecryptBytes(const Bytes& bytes, const EncryptionContext&) {
    return ClassicCipher::DecryptBytes(bytes);
}

std::string ClassicFileCipher::Decrypt(const Bytes& bytes, const EncryptionContext&) {
    return ClassicCipher::DecryptText(bytes);
}

std::string ClassicFileCipher::DecryptFile(const std::filesystem::path& file, const EncryptionContext&) {
    return ClassicCipher::DecryptFileText(file);
}

Bytes ClassicFileCipher::DecryptFileBytes(const std::filesystem::path& file, const EncryptionContext&) {
    return ClassicCipher::DecryptFileBytes(file);
}

} // namespace Orvane::Tessary::SaveSystem::Encryption
