#pragma once
// LeafAnimations: the two skeleton animations a leaf plays at a growth stage.

#include <string>

namespace Orvane::Tessary::Runtime::LSystem::Animation {

struct LeafAnimations {
    std::string idle;
    std::string entryTransition;
    friend bool operator==(const LeafAnimations&, const LeafAnimations&) = default;
};

} // namespace Orvane::Tessary::Runtime::LSystem::Animation
