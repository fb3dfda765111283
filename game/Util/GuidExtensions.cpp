/*
 * Turns an identifier's 16 bytes into Base64 text and back. The URL-safe pair only translates the
 * alphabet and the padding and leaves the coding to the standard pair, so the length check and the
 * reset of the output identifier live in one place, TryGuidFromBase64.
 */
#include "game/Util/GuidExtensions.h"

#include "platform/Crypto/Base64.h"

#include <algorithm>

namespace Orvane::Tessary::Helpers {

using Platform::Core::Guid;

std::string GuidExtensions::ToBase64(const Guid& guid) {
    return Platform::Crypto::Base64Encode(guid.ToBytes());
}

std::string GuidExtensions::ToBase64UrlSafe(const Guid& guid) {
    std::string text = ToBase64(guid);
    while (!text.empty() && text.back() == Padding)
        text.pop_back();
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

bool GuidExtensions::TryGuidFromBase64(std::string_view text, Guid& guid) {
    guid = Guid::Empty();
    auto bytes = Platform::Crypto::Base64Decode(text);
    if (!bytes || bytes->size() != 16)
        return false;
    Guid::Bytes b{};
    std::copy(bytes->begin(), bytes->end(), b.begin());
    guid = Guid(b);
    return true;
}

bool GuidExtensions::TryGuidFromBase64UrlSafe(std::string_view text, Guid& guid) {
    std::string standard(text);
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    // Unpadded text of 16 bytes has 22 characters; 22 mod 4 is 2, so "==" brings it back to 24.
    switch (standard.size() % 4) {
    case 2:
        standard += "==";
        break;
    case 3:
        standard += Padding;
        break;
    default:
        break;
    }
    return TryGuidFromBase64(standard, guid);
}

} // namespace Orvane::Tessary::Helpers
