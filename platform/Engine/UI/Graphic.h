#pragma once
// Graphics: what an interface element shows.
//   Graphic  colour and raycast target; the base of Image and Text. The drawn colour is the colour
//            times the canvas groups' alpha, tinted when it is the target graphic of a selectable
//            that is not interactable (that tint is applied only when drawing: Color() is unchanged).
//   Image    a sprite by key (or a sprite made from pixels at run time), drawn simple or filled (horizontal,
//   vertical or radial 360 from an
//            origin, by an amount 0..1), optionally keeping the sprite's aspect inside the rectangle,
//            with rounded corners and a soft drop shadow when it asks for them.

#include "platform/Core/Color.h"
#include "platform/Core/Rect.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/UI/Layout.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform::Render {
class Image;
}

namespace Platform::Engine::UI {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Core::Color Color() const { return color_; }
    virtual void SetColor(Core::Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }
    bool raycastTarget = true;

    RectTransform& Rect() const;
    // The canvas this graphic is drawn on (null when there is none above it).
    Canvas* GetCanvas() const;
    // What the renderer draws: the colour, tinted and faded as described above.
    Core::Color DrawColor() const;
    // Whether a screen point hits this graphic's rectangle (ignores masks and groups).
    bool ContainsScreenPoint(Core::Vector2 screen) const;

protected:
    void Awake() override;

private:
    Core::Color color_ = Core::Color::White();
};

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
    std::string spriteKey;
    Core::Vector2 spriteSize{}; // the sprite's size in pixels (its native size)
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Rounded corners, in reference pixels: 0 keeps them square, Pill (or anything above half the
    // shorter side) gives round ends. Unset, a button's or a toggle's plain background (no sprite,
    // its shorter side at most AutomaticPillMaxSide) is a pill and every other image square.
    // Hit-testing keeps the whole rectangle.
    static constexpr float Pill = 100000;
    static constexpr float AutomaticPillMaxSide = 240;
    std::optional<float> cornerRadius;
    // A soft drop shadow's spread under the image, in reference pixels (0: none).
    float shadowSize = 0;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount); // clamped to 0..1
    void SetSprite(std::string key, Core::Vector2 size);
    // Shows a picture made at run time (a capture) of `size` pixels, in place of a key's sprite.
    void SetSpritePixels(std::shared_ptr<const Render::Image> pixels, Core::Vector2 size);
    // The run-time picture shown, or null (then the key's sprite shows).
    const std::shared_ptr<const Render::Image>& SpritePixels() const { return spritePixels_; }
    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();
    // The rectangle drawn, in the element's own space: the whole rectangle, or with preserveAspect
    // the largest centred part of the sprite's aspect.
    Core::Rect DrawRect() const;
    Core::Vector2 PreferredSize() const override { return spriteSize; }

private:
    float fillAmount_ = 1;
    std::shared_ptr<const Render::Image> spritePixels_;
};

} // namespace Platform::Engine::UI
