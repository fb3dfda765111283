#pragma once
// Guid: a 128-bit identifier. Bytes are held in the order of the canonical text form
// (00112233-4455-6677-8899-aabbccddeeff holds 0x00, 0x11, ... 0xff).

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Core {

class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    constexpr Guid() = default;
    constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    static constexpr Guid Empty() { return Guid(); }
    // A random (version 4) identifier from the system's secure random source.
    static Guid NewGuid();
    // Reads the 36-character form (hyphens at 8, 13, 18, 23), also with braces or as 32 hex digits.
    static std::optional<Guid> TryParse(std::string_view text);
    static Guid Parse(std::string_view text); // throws std::invalid_argument

    const Bytes& ToBytes() const { return bytes_; }
    // The layout of .NET's binary form: the first three groups little-endian.
    Bytes ToLittleEndianGroupBytes() const;
    static Guid FromLittleEndianGroupBytes(const Bytes& bytes);

    bool IsEmpty() const { return *this == Guid(); }
    // Lowercase 36-character form.
    std::string ToString() const;

    auto operator<=>(const Guid&) const = default;

private:
    Bytes bytes_{};
};

} // namespace Platform::Core

template <>
struct std::hash<Platform::Core::Guid> {
    size_t operator()(const Platform::Core::Guid& g) const noexcept {
        uint64_t h = 1469598103934665603ULL;
        for (auto b : g.ToBytes())
            h = (h ^ b) * 1099511628211ULL;
        return static_cast<size_t>(h);
    }
};
