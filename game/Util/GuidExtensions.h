#pragma once
// Helpers::GuidExtensions: the Base64 text forms of an identifier. The 16 bytes are taken in the
// order of the canonical hexadecimal text (00112233-... gives 0x00, 0x11, ...).
//   ToBase64          standard alphabet, padded: 24 characters
//   ToBase64UrlSafe   '-' and '_' for '+' and '/', no padding: 22 characters

#include "platform/Core/Guid.h"

#include <string>
#include <string_view>

namespace Orvane::Tessary::Helpers {

class GuidExtensions {
public:
    static constexpr char Padding = '=';

    static std::string ToBase64(const Platform::Core::Guid& guid);
    static std::string ToBase64UrlSafe(const Platform::Core::Guid& guid);
    // On failure `guid` is set to the empty identifier and false is returned.
    static bool TryGuidFromBase64(std::string_view text, Platform::Core::Guid& guid);
    static bool TryGuidFromBase64UrlSafe(std::string_view text, Platform::Core::Guid& guid);
};

} // namespace Orvane::Tessary::Helpers
