#include "game/SaveSystem/Encryption/ICipher.h"

#include "platform/Files/Files.h"

namespace Orvane::Tessary::SaveSystem::Encryption {

Bytes Utf8Bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string TextFromUtf8(const Bytes& bytes) {
    size_t start = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        start = 3;
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
}

Bytes ReadCipherFile(const std::filesystem::path& file) {
    auto bytes = Platform::Files::ReadAllBytes(file);
    if (!bytes)
        throw Platform::Files::FileError("cannot read " + file.string());
    return *bytes;
}

} // namespace Orvane::Tessary::SaveSystem::Encryption
