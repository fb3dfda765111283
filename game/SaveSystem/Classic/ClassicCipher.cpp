#include "game/SaveSystem/Classic/ClassicCipher.h"

#include "platform/Crypto/Aes.h"
#include "platform/Crypto/Base64.h"
#include "platform/Files/Files.h"

#include <mutex>
#include <stdexcept>

namespace Orvane::Tessary::SaveSystem::Classic {

namespace {

// The build's classic key and vector: the only place where their values are written down.
constexpr const char* BuildKeyBase64 = "ZqmDC0dMrD93U1IhMgtlSxn45Q5VCUT9w2nGaaSHMko=";
constexpr std::array<uint8_t, 16> BuildVector = {136, 16, 27,  187, 76,  164, 251, 166,
                                                 170, 44, 146, 144, 101, 114, 44,  53};

std::mutex& SettingsMutex() {
    static std::mutex m;
    return m;
}

ClassicCipherSettings& SettingsInForce() {
    static ClassicCipherSettings s = ClassicCipherSettings::BuildDefaults();
    return s;
}

Bytes KeyBytes(const ClassicCipherSettings& s) {
    auto key = Platform::Crypto::Base64Decode(s.KeyBase64);
    if (!key || key->size() != Platform::Crypto::AesKeySize)
        throw Platform::Crypto::CryptoError("The classic key setting is not Base64 text of 32 bytes");
    return *key;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf16ToUtf8(std::span<const uint8_t> bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0)
        throw std::runtime_error("UTF-16 text has an odd number of bytes");
    auto unit = [&](size_t i) -> uint32_t {
        return bigEndian ? (uint32_t(bytes[i]) << 8) | bytes[i + 1]
                         : (uint32_t(bytes[i + 1]) << 8) | bytes[i];
    };
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 3 >= bytes.size())
                throw std::runtime_error("UTF-16 text ends inside a surrogate pair");
            uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                throw std::runtime_error("UTF-16 text has a lone surrogate");
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            throw std::runtime_error("UTF-16 text has a lone surrogate");
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

} // namespace

ClassicCipherSettings ClassicCipherSettings::BuildDefaults() {
    return ClassicCipherSettings{BuildKeyBase64, BuildVector};
}

ClassicCipherSettings ClassicCipherSettings::Current() {
    std::lock_guard lock(SettingsMutex());
    return SettingsInForce();
}

void ClassicCipherSettings::Set(ClassicCipherSettings settings) {
    std::lock_guard lock(SettingsMutex());
    SettingsInForce() = std::move(settings);
}

void ClassicCipherSettings::ResetToBuildDefaults() {
    Set(BuildDefaults());
}

std::string DecodeTextDroppingByteOrderMark(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return std::string(bytes.begin() + 3, bytes.end());
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return Utf16ToUtf8(bytes.subspan(2), false);
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return Utf16ToUtf8(bytes.subspan(2), true);
    return std::string(bytes.begin(), bytes.end());
}

namespace ClassicCipher {

Bytes EncryptBytes(std::span<const uint8_t> plainBytes) {
    if (plainBytes.empty())
        throw std::invalid_argument("Value cannot be null or empty. (Parameter 'plainText')");
    auto settings = ClassicCipherSettings::Current();
    return Platform::Crypto::AesCbcEncrypt(plainBytes, KeyBytes(settings), settings.Vector);
}

Bytes EncryptText(std::string_view plainText) {
    return EncryptBytes(std::span(reinterpret_cast<const uint8_t*>(plainText.data()), plainText.size()));
}

Bytes DecryptBytes(std::span<const uint8_t> cipherBytes) {
    auto settings = ClassicCipherSettings::Current();
    return Platform::Crypto::AesCbcDecrypt(cipherBytes, KeyBytes(settings), settings.Vector);
}

std::string DecryptText(std::span<const uint8_t> cipherBytes) {
    return DecodeTextDroppingByteOrderMark(DecryptBytes(cipherBytes));
}

void EncryptTextToFile(const std::filesystem::path& path, std::string_view plainText) {
    Platform::Files::WriteAllBytes(path, EncryptText(plainText));
}

void EncryptBytesToFile(const std::filesystem::path& path, std::span<const uint8_t> plainBytes) {
    Platform::Files::WriteAllBytes(path, EncryptBytes(plainBytes));
}

Bytes DecryptFileBytes(const std::filesystem::path& path) {
    auto bytes = Platform::Files::ReadAllBytes(path);
    if (!bytes)
        throw Platform::Files::FileError("Could not read " + path.filename().string());
    return DecryptBytes(*bytes);
}

std::string DecryptFileText(const std::filesystem::path& path) {
    return DecodeTextDroppingByteOrderMark(DecryptFileBytes(path));
}

} // namespace ClassicCipher

} // namespace Orvane::Tessary::SaveSystem::Classic
