#include "game/SaveSystem/Encryption/ICipher.h"

#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::SaveSystem::Encryption {

Bytes Utf8Bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string TextFromUtf8(const Bytes& bytes) {
    // The same decoding as the classic files': a UTF-8 or UTF-16 byte-order mark is honoured.
    return Classic::DecodeTextDroppingByteOrderMark(bytes);
}

Bytes ReadCipherFile(const std::filesystem::path& file) {
    auto bytes = Platform::Files::ReadAllBytes(file);
    if (!bytes)
        throw Platform::Files::FileError("cannot read " + file.string());
    return *bytes;
}

} // namespace Orvane::Tessary::SaveSystem::Encryption
