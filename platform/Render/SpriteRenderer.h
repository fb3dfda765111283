#pragma once
// SpriteRenderer: draws a sprite at its object, tinted, optionally mirrored.

#include "platform/Core/Bounds.h"
#include "platform/Core/Color.h"
#include "platform/Render/Renderer.h"
#include "platform/Render/Sprite.h"

#include <array>
#include <optional>

namespace Platform::Render {

class SpriteRenderer : public Renderer {
public:
    const std::optional<Render::Sprite>& Sprite() const { return sprite_; }
    void SetSprite(std::optional<Render::Sprite> sprite) { sprite_ = std::move(sprite); }
    Core::Color Color() const { return color_; }
    void SetColor(Core::Color color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    // Where the picture's lower-left, lower-right, upper-right and upper-left corners land in world
    // space (mirrored about the pivot when flipped). All at the object's position without a sprite.
    std::array<Core::Vector3, 4> WorldCorners() const;
    // The world box round the corners (size 0 at the object's position without a sprite).
    Core::Bounds Bounds() const;

private:
    std::optional<Render::Sprite> sprite_;
    Core::Color color_ = Core::Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace Platform::Render
