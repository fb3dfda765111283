#pragma once
// AES-256-CBC with PKCS#7 padding, through OpenSSL's EVP interface.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Crypto {

using Bytes = std::vector<uint8_t>;

// Raised for a wrong key or vector size, a ciphertext that is not whole blocks, or bad padding.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr size_t AesKeySize = 32;
constexpr size_t AesBlockSize = 16;

Bytes AesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key,
                    std::span<const uint8_t> iv);
Bytes AesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key,
                    std::span<const uint8_t> iv);

} // namespace Platform::Crypto
