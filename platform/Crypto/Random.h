#pragma once
// Secure random bytes from OpenSSL.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Crypto {

// Throws std::runtime_error when the system's random source fails.
void FillRandomBytes(uint8_t* out, size_t count);
std::vector<uint8_t> RandomBytes(size_t count);

} // namespace Platform::Crypto
