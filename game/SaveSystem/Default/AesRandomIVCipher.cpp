#include "game/SaveSystem/Default/AesRandomIVCipher.h"

#include "game/SaveSystem/Errors.h"
#include "platform/Crypto/Aes.h"
#include "platform/Crypto/Base64.h"
#include "platform/Crypto/Random.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::SaveSystem::Default {

using Encryption::Bytes;
using Encryption::EncryptionContext;

AesRandomIVCipher::AesRandomIVCipher(const Encryption::CipherSettings& settings) {
    auto key = Platform::Crypto::Base64Decode(settings.RandomIVKeyBase64);
    if (!key || key->size() != Platform::Crypto::AesKeySize)
        throw std::invalid_argument("The aesRandomIV key setting must be the Base64 text of 32 bytes.");
    key_ = std::move(*key);
}

Bytes AesRandomIVCipher::Encrypt(const Bytes& bytes, EncryptionContext& context) {
    auto iv = Platform::Crypto::RandomBytes(Platform::Crypto::AesBlockSize);
    auto cipherText = Platform::Crypto::AesCbcEncrypt(bytes, key_, iv);
    context.Data = nlohmann::json(Platform::Crypto::Base64Encode(iv));
    return cipherText;
}

Bytes AesRandomIVCipher::Encrypt(std::string_view text, EncryptionContext& context) {
    return Encrypt(Encryption::Utf8Bytes(text), context);
}

void AesRandomIVCipher::EncryptTo(const std::filesystem::path& file, const Bytes& bytes,
                                  EncryptionContext& context) {
    auto cipherText = Encrypt(bytes, context);
    Platform::Files::WriteAllBytes(file, cipherText);
}

void AesRandomIVCipher::EncryptTo(const std::filesystem::path& file, std::string_view text,
                                  EncryptionContext& context) {
    EncryptTo(file, Encryption::Utf8Bytes(text), context);
}

Bytes AesRandomIVCipher::DecryptBytes(const Bytes&, const EncryptionContext&) {
    throw NotImplementedError("AesRandomIVCipher does not decrypt to bytes.");
}

std::string AesRandomIVCipher::Decrypt(const Bytes& bytes, const EncryptionContext& context) {
    if (!context.Data || !context.Data->is_string())
        throw JsonError("metadata value invalid");
    auto iv = Platform::Crypto::Base64Decode(context.Data->get<std::string>());
    if (!iv || iv->size() != Platform::Crypto::AesBlockSize)
        throw JsonError("metadata value invalid");
    return Encryption::TextFromUtf8(Platform::Crypto::AesCbcDecrypt(bytes, key_, *iv));
}

std::string AesRandomIVCipher::DecryptFile(const std::filesystem::path& file,
                                           const EncryptionContext& context) {
    return Decrypt(Encryption::ReadCipherFile(file), context);
}

Bytes AesRandomIVCipher::DecryptFileBytes(const std::filesystem::path&, const EncryptionContext&) {
    throw NotImplementedError("AesRandomIVCipher does not decrypt files to bytes.");
}

} // namespace Orvane::Tessary::SaveSystem::Default
