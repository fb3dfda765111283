#pragma once
// Standard Base64 (RFC 4648 alphabet with '+', '/', '=' padding).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Crypto {

std::string Base64Encode(std::span<const uint8_t> bytes);
// Empty optional for text that is not padded standard Base64.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

} // namespace Platform::Crypto
