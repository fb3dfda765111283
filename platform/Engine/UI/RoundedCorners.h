#pragma once
// RoundedCorners: beside an Image, rounds its corners and optionally casts a soft drop shadow under
// it. Sizes are in reference pixels: a radius of 0 keeps square corners, Pill (or anything above
// half the shorter side) gives round ends. Hit-testing keeps the whole rectangle.
//
// Without one, an Image that is a button's or a toggle's plain background (no sprite, its shorter
// side at most AutomaticPillMaxSide) is drawn as a pill; every other image keeps square corners.

#include "platform/Engine/Component.h"

namespace Platform::Engine::UI {

class RoundedCorners : public Component {
public:
    static constexpr float Pill = 100000;
    static constexpr float AutomaticPillMaxSide = 240;

    RoundedCorners() = default;
    explicit RoundedCorners(float radius_, float shadowSize_ = 0)
        : radius(radius_), shadowSize(shadowSize_) {}

    float radius = 24;
    // The shadow's spread (0: none).
    float shadowSize = 0;
};

} // namespace Platform::Engine::UI
