/*
 * Provides AES-256-CBC and random bytes through OpenSSL, and Base64 with its own bit arithmetic.
 * Both AES directions share RunCipher, which checks sizes, then runs the initialise, update and
 * final steps in that order and trims the output. Failures in the OpenSSL-backed functions are
 * thrown, while Base64Decode answers malformed text with an empty optional.
 */
#include "platform/Crypto/Aes.h"
#include "platform/Crypto/Base64.h"
#include "platform/Crypto/Random.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Platform::Crypto {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Bytes RunCipher(std::span<const uint8_t> input, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                bool encrypt) {
    if (key.size() != AesKeySize)
        throw CryptoError("AES-256 needs a 32-byte key");
    if (iv.size() != AesBlockSize)
        throw CryptoError("AES-CBC needs a 16-byte vector");
    // Only decryption needs whole blocks, since encryption pads. An empty ciphertext gets past
    // this check (0 % 16 is 0) and is refused by the final step, which finds no padding block.
    if (!encrypt && input.size() % AesBlockSize != 0)
        throw CryptoError("ciphertext is not whole blocks");
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptoError("cipher initialisation failed");
    // Padding adds 1 to 16 bytes, so one spare block is enough: 16 bytes of plain text become 32.
    Bytes out(input.size() + AesBlockSize);
    int written = 0;
    if (!input.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw CryptoError("cipher update failed");
    int tail = 0;
    // Encrypting, this writes the padded last block. Decrypting, it releases the last block, held
    // back until now, after checking its padding.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        throw CryptoError(encrypt ? "cipher finalisation failed" : "bad padding");
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

Bytes AesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                    std::span<const uint8_t> iv) {
    return RunCipher(plain, key, iv, true);
}

Bytes AesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                    std::span<const uint8_t> iv) {
    return RunCipher(cipher, key, iv, false);
}

void FillRandomBytes(uint8_t* out, size_t count) {
    // A count of zero returns without touching the pointer, which may be null for the empty vector
    // in RandomBytes.
    if (count > 0 && RAND_bytes(out, static_cast<int>(count)) != 1)
        throw std::runtime_error("secure random source failed");
}

std::vector<uint8_t> RandomBytes(size_t count) {
    std::vector<uint8_t> b(count);
    FillRandomBytes(b.data(), count);
    return b;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    // One or two bytes are left. Their missing low bits stay zero and '=' fills the group: "f"
    // gives "Zg==", "fo" gives "Zm8=".
    if (size_t rest = bytes.size() - i; rest > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2)
            v |= uint32_t(bytes[i + 1]) << 8;
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        // Padding counts only in the last group. An '=' anywhere else reaches value(), which gives
        // -1, so "Zg==Zg==" is refused.
        if (last && text[i + 3] == '=')
            pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            int d = 0;
            if (k >= 4 - pad) {
                if (text[i + k] != '=')
                    return std::nullopt;
            } else {
                d = value(text[i + k]);
                if (d < 0)
                    return std::nullopt;
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        // The 24 bits hold three bytes, less one for each '='. "Zg==" gives 0x660000, of which
        // only 0x66, 'f', is kept.
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2)
            out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1)
            out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

} // namespace Platform::Crypto
