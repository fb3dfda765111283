#pragma once
// VectorExtensions: a vector with one component moved or replaced.

#include "platform/Core/Vector.h"

#include <optional>

namespace Orvane::Tessary {

class VectorExtensions {
public:
    using Vector2 = Platform::Core::Vector2;
    using Vector3 = Platform::Core::Vector3;

    static Vector2 AddY(Vector2 v, float offset) { return {v.x, v.y + offset}; }
    static Vector3 AddY(Vector3 v, float offset) { return {v.x, v.y + offset, v.z}; }

    // Each given component replaced.
    static Vector2 With(Vector2 v, std::optional<float> x = std::nullopt,
                        std::optional<float> y = std::nullopt) {
        return {x.value_or(v.x), y.value_or(v.y)};
    }
    static Vector3 With(Vector3 v, std::optional<float> x = std::nullopt,
                        std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt) {
        return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
    }
};

} // namespace Orvane::Tessary
