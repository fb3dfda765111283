#pragma once
// Tools::SpriteOverlapHandler: keeps two sprites side by side. Every frame it looks for another
// handler's sprite overlapping its own (a box query at its position, the size of its sprite's bounds,
// on `spriteLayer`) and, when their bounds intersect, pushes them apart along x: d = the overlap x 0.5;
// itself d to the left, the other d to the right.

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <cstdint>

namespace Platform::Render {
class SpriteRenderer;
}

namespace Orvane::Tessary::Tools {

class SpriteOverlapHandler : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> spriteRenderer;      // its own sprite
    uint32_t spriteLayer = 0xFFFFFFFFu;                                          // object layers searched
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> otherSpriteRenderer; // found this frame

    // One search and resolve (what each frame does).
    void ResolveOverlap();

protected:
    void OnEnable() override;
    void Update() override { ResolveOverlap(); }
};

} // namespace Orvane::Tessary::Tools
