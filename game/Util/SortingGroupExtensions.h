#pragma once
// SortingGroupExtensions: a sorting group drawn where a sprite renderer would be.

#include "platform/Render/Renderer.h"
#include "platform/Render/SpriteRenderer.h"

namespace Orvane::Tessary {

class SortingGroupExtensions {
public:
    // Copies the renderer's sorting layer name and order in layer to the group.
    static void ApplyFromSpriteRenderer(Platform::Render::SortingGroup& group,
                                        const Platform::Render::SpriteRenderer& renderer) {
        group.SetSortingLayerName(renderer.SortingLayerName());
        group.SetSortingOrder(renderer.SortingOrder());
    }
};

} // namespace Orvane::Tessary
