#pragma once
// The classic cipher: every classic file is the raw AES-256-CBC/PKCS#7 encryption of its whole UTF-8
// text under one fixed key and vector. No header, no stored vector, no length.
//
//   ClassicCipherSettings   the key (Base64 of 32 bytes) and vector (16 bytes); the build's values by default
//   ClassicCipher           encrypt / decrypt in memory and to / from files
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Classic {

using Bytes = std::vector<uint8_t>;

// The classic key and vector. Existing installations' files can only be read with the values this build
// shipped with, so the defaults live here and nowhere else; Set replaces them for the whole process
// (for instance from a build setting or a test).
struct ClassicCipherSettings {
    std::string KeyBase64;
    std::array<uint8_t, 16> Vector{};

    static ClassicCipherSettings BuildDefaults();
    // A copy of the settings in force. Safe to call from any thread.
    static ClassicCipherSettings Current();
    static void Set(ClassicCipherSettings settings);
    static void ResetToBuildDefaults();
};

namespace ClassicCipher {

// Encrypts text as UTF-8 without a byte-order mark. Empty text cannot be encrypted: raises
// std::invalid_argument naming "plainText".
Bytes EncryptText(std::string_view plainText);
Bytes EncryptBytes(std::span<const uint8_t> plainBytes);

// Raises Platform::Crypto::CryptoError for a cut block, bad padding or a wrong key.
Bytes DecryptBytes(std::span<const uint8_t> cipherBytes);
// Decrypts and decodes as text; a UTF-8 or UTF-16 byte-order mark at the start is honoured and dropped
// (UTF-16 text comes back as UTF-8).
std::string DecryptText(std::span<const uint8_t> cipherBytes);

// Encrypts the text and replaces the whole file at once (temporary file, then rename).
void EncryptTextToFile(const std::filesystem::path& path, std::string_view plainText);
void EncryptBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> plainBytes);
// Raises Platform::Files::FileError when the file is missing or unreadable, CryptoError when damaged.
std::string DecryptFileText(const std::filesystem::path& path);
Bytes DecryptFileBytes(const std::filesystem::path& path);

} // namespace ClassicCipher

// Decodes bytes that may start with a byte-order mark into UTF-8 text without one. Invalid UTF-16
// (an odd length or a lone surrogate) raises std::runtime_error.
std::string DecodeTextDroppingByteOrderMark(std::span<const uint8_t> bytes);

} // namespace Orvane::Tessary::SaveSystem::Classic
