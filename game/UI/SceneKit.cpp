#include "game/UI/SceneKit.h"

#include "game/UI/ButtonEffects.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::UI::SceneKit {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;

RectTransform& Place(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Image& Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vector2 position,
               Vector2 size) {
    GameObject& o = parent.CreateChild(name);
    Place(o, {0.5f, 0.5f}, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetSprite(sprite, size);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

Text& Words(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
            Color colour, const char* table, const char* key, Markup markup) {
    GameObject& o = parent.CreateChild(name);
    Place(o, {0.5f, 0.5f}, position, size);
    auto& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    if (markup == Markup::Plain)
        text.SetRichText(false);
    text.SetFontSize(fontSize);
    text.SetColor(colour);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    if (key && table)
        o.AddComponent<LocalizedText>().SetReference(table, key);
    return text;
}

Button& PillButton(GameObject& parent, const PillStyle& style, const std::string& name, const char* key,
                   Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(style.colour);
    image.cornerRadius = Image::Pill;
    auto& button = o.AddComponent<Button>();
    o.AddComponent<ButtonEffects>();
    Words(o, name + "Label", {0, 0}, size, style.textSize, Color::White(), style.table, key, style.markup)
        .SetBold(true);
    return button;
}

GameObject& ScreenPanel(GameObject& parent, Color shade, Color panel, Vector2 size, float cornerRadius) {
    GameObject& backdrop = parent.CreateChild("Shade");
    backdrop.AddComponent<RectTransform>().Stretch();
    backdrop.AddComponent<Image>().SetColor(shade);
    GameObject& o = parent.CreateChild("Panel");
    Place(o, {0.5f, 0.5f}, {0, 0}, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(panel);
    image.cornerRadius = cornerRadius;
    return o;
}

} // namespace Orvane::Tessary::UI::SceneKit
