#pragma once
// Encryption::CipherSettings: the build's key settings of the versioned save layer's ciphers.
// The random-vector cipher's key is configured as the Base64 text of its 32 bytes; it must stay
// the value that existing installations wrote their files with.

#include <string>

namespace Orvane::Tessary::SaveSystem::Encryption {

struct CipherSettings {
    static constexpr const char* DefaultRandomIVKeyBase64 = "LRc/VQAT3gQBq0FFVqgjx038BG0yDEH+j0frmTdq3kc=";

    std::string RandomIVKeyBase64 = DefaultRandomIVKeyBase64;
};

} // namespace Orvane::Tessary::SaveSystem::Encryption
