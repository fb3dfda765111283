/*
 * Works out where a sprite's corners land in the world and the box round them. Bounds builds on
 * WorldCorners, so pivot, flips and transform affect both alike.
 */
#include "platform/Render/SpriteRenderer.h"

#include "platform/Engine/Transform.h"

namespace Platform::Render {

std::array<Core::Vector3, 4> SpriteRenderer::WorldCorners() const {
    const Engine::Transform& t = GetTransform();
    if (!sprite_) {
        Core::Vector3 p = t.Position();
        return {p, p, p, p};
    }
    Core::Vector2 size = sprite_->WorldSize();
    float left = -sprite_->pivot.x * size.x, right = left + size.x;
    float bottom = -sprite_->pivot.y * size.y, top = bottom + size.y;
    // Mirroring reflects the picture about the pivot: the texture's left edge moves to the right.
    if (flipX_)
        left = -left, right = -right;
    // With pivot 0.25 and height 4, bottom and top go from -1 and 3 to 1 and -3.
    if (flipY_)
        bottom = -bottom, top = -top;
    return {t.TransformPoint({left, bottom, 0}), t.TransformPoint({right, bottom, 0}),
            t.TransformPoint({right, top, 0}), t.TransformPoint({left, top, 0})};
}

Core::Bounds SpriteRenderer::Bounds() const {
    auto corners = WorldCorners();
    // Starts at a corner, so the world origin is not drawn into the box.
    Core::Bounds b(corners[0], {});
    for (auto& c : corners)
        b.Encapsulate(c);
    return b;
}

} // namespace Platform::Render
