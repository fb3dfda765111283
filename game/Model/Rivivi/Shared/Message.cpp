#include "game/Model/Rivivi/Shared/Message.h"

#include <cstdint>
#include <string_view>

namespace Orvane::Tessary::Model::Rivivi::Shared {

namespace {

// The white-space code points of Unicode (separators, and the ASCII and Latin-1 controls counted
// as space), as a player's keyboard may type them: a letter of only these shows nothing.
bool IsWhiteSpace(uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// True when the UTF-8 text holds nothing but white space (also when it is empty). Bytes that do
// not form a code point count as visible.
bool OnlyWhiteSpace(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        if (length == 0 || i + length > text.size())
            return false;
        uint32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!IsWhiteSpace(c))
            return false;
        i += length;
    }
    return true;
}

} // namespace

bool Message::IsValidLooking() const {
    if (Id.IsEmpty())
        return false;
    if (PaperId < 0 || EnvelopeId < 0 || SealId < 0)
        return false;
    auto category = static_cast<int32_t>(Category);
    if (category < 0 || category > static_cast<int32_t>(MessageCategory::Celebration))
        return false;
    return !OnlyWhiteSpace(Text);
}

} // namespace Orvane::Tessary::Model::Rivivi::Shared
