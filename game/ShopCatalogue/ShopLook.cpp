/*
 * Builds the shop's interface objects in code, each builder resting on a simpler one: placing a
 * rectangle, then a box or label on it, then a picture or button made from those. Each makes its
 * child under the given parent and returns the component a caller is likely to adjust further.
 * Boxes and labels ignore taps unless a builder turns them on.
 */
#include "game/ShopCatalogue/ShopLook.h"

#include "game/UI/ButtonEffects.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Sprite.h"

namespace Orvane::Tessary::Shop::Look {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

// Both anchors are the same point, so the rectangle does not stretch with its parent and the size
// delta is its full size. The object must not have a RectTransform yet, as one is added here.
RectTransform& ShopPlace(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Image& ShopBox(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
               Color colour, float corner) {
    GameObject& o = parent.CreateChild(name);
    ShopPlace(o, anchor, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(colour);
    image.cornerRadius = corner;
    image.raycastTarget = false;
    return image;
}

Text& ShopLabel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                float fontSize, Color colour, const char* key) {
    GameObject& o = parent.CreateChild(name);
    ShopPlace(o, anchor, position, size);
    auto& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(fontSize);
    text.SetColor(colour);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    // Without a key no LocalizedText is added, and the caller sets the text itself.
    if (key)
        o.AddComponent<LocalizedText>().SetReference(ShopStrings, key);
    return text;
}

Image& ShopPicture(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, const std::string& key) {
    Image& image = ShopBox(parent, name, anchor, position, size, Color::White(), 0);
    image.preserveAspect = true;
    auto sprite = Platform::Render::Sprite::FromKey(key);
    // A sprite with no pixel size is not set; the result is then a plain white box of the
    // requested size.
    if (sprite.pixelWidth > 0 && sprite.pixelHeight > 0)
        image.SetSprite(sprite.key,
                        {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
    return image;
}

Button& ShopButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, Color colour, float fontSize, const char* key) {
    Image& image = ShopBox(parent, name, anchor, position, size, colour, Image::Pill);
    // Undoes the setting from ShopBox so that the pill itself receives the taps. The label on top
    // keeps raycastTarget off and does not catch them.
    image.raycastTarget = true;
    GameObject& o = image.GetGameObject();
    auto& button = o.AddComponent<Button>();
    o.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
    // The label takes the button's size at creation and is anchored to its centre, so long texts
    // wrap within the pill's width.
    Text& text = ShopLabel(o, name + "Label", {0.5f, 0.5f}, {0, 0}, size, fontSize, Color::White(), key);
    text.SetBold(true);
    return button;
}

} // namespace Orvane::Tessary::Shop::Look
