#include "game/Plants/NewPlant/NewPlantLook.h"
#include "game/UI/SceneKit.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Image.h"
#include "platform/Render/SpriteRenderer.h"

#include <memory>

namespace NewPlantLook {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

RectTransform& Place(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    return Orvane::Tessary::UI::SceneKit::Place(o, anchor, position, size);
}

Text& TextOn(GameObject& o, float size, Color color, bool bold) {
    Text& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetBold(bold);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    return text;
}

Text& Label(GameObject& parent, const std::string& name, float size, Color color, const char* table,
            const char* key) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    Text& text = TextOn(o, size, color, true);
    if (key)
        o.AddComponent<LocalizedText>().SetReference(table, key);
    return text;
}

Button& ButtonAt(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                 Color color, const char* table, const char* key) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    o.AddComponent<Image>().SetColor(color);
    Button& button = o.AddComponent<Button>();
    Label(o, name + "Label", 40, Color::White(), table, key);
    return button;
}

Platform::Render::SpriteRenderer& Solid(GameObject& o, Color color, const char* sortingLayer, int order) {
    static const auto white =
        std::make_shared<const Platform::Render::Image>(1, 1, Platform::Render::Rgba8{255, 255, 255, 255});
    auto& sprite = o.AddComponent<Platform::Render::SpriteRenderer>();
    sprite.SetSprite(Platform::Render::Sprite::FromImage(white, {0.5f, 0.5f}, 1));
    sprite.SetSortingLayerName(sortingLayer);
    sprite.SetSortingOrder(order);
    sprite.SetColor(color);
    return sprite;
}

} // namespace NewPlantLook
