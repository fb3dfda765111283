#include "game/UI/ClassicLook.h"

#include "game/UI/ScreenValues.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::UI {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;

ClassicLook ClassicLook::From(const ScreenValues& v, std::string_view name) {
    ClassicLook l;
    auto size = [&](std::string_view key, float fallback, float min, float max) {
        return static_cast<float>(v.Number(name, key, min, max, fallback));
    };
    l.background = v.ColorOf(name, "backgroundColor", l.background);
    l.panel = v.ColorOf(name, "panelColor", l.panel);
    l.title = v.ColorOf(name, "titleColor", l.title);
    l.text = v.ColorOf(name, "textColor", l.text);
    l.button = v.ColorOf(name, "buttonColor", l.button);
    l.buttonText = v.ColorOf(name, "buttonTextColor", l.buttonText);
    l.panelSize.x = size("panelWidth", l.panelSize.x, 100, 4000);
    l.panelSize.y = size("panelHeight", l.panelSize.y, 100, 8000);
    l.titleSize = size("titleSize", l.titleSize, 8, 400);
    l.textSize = size("textSize", l.textSize, 8, 400);
    l.buttonHeight = size("buttonHeight", l.buttonHeight, 20, 1000);
    l.cornerRadius = size("cornerRadius", l.cornerRadius, 0, 1000);
    l.shadowSize = size("shadowSize", l.shadowSize, 0, 400);
    return l;
}

namespace ClassicParts {

Image& FullScreenImage(GameObject& parent, const std::string& name, Color color) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    Image& image = o.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

GameObject& Panel(GameObject& parent, const ClassicLook& look) {
    GameObject& panel = parent.CreateChild("Panel");
    auto& rt = panel.AddComponent<RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(look.panelSize);
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.SetColor(look.panel);
    panelImage.cornerRadius = look.cornerRadius;
    panelImage.shadowSize = look.shadowSize;
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    column.padding = {56, 56, 64, 64};
    column.spacing = 28;
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
    return panel;
}

Text& TextRow(GameObject& column, const std::string& name, float height, float size, Color color,
              const char* table, const char* key, const std::string& text) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = height;
    Text& t = o.AddComponent<Text>();
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetWrap(true);
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    t.SetText(text);
    if (key)
        o.AddComponent<LocalizedText>().SetReference(table, key);
    return t;
}

Button& ButtonRow(GameObject& column, const ClassicLook& look, const std::string& name, const char* table,
                  const char* key) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = look.buttonHeight;
    o.AddComponent<Image>().SetColor(look.button);
    Button& button = o.AddComponent<Button>();
    GameObject& label = o.CreateChild(name + "Label");
    label.AddComponent<RectTransform>().Stretch();
    Text& t = label.AddComponent<Text>();
    t.raycastTarget = false;
    t.SetFontSize(look.textSize);
    t.SetColor(look.buttonText);
    t.SetBold(true);
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    label.AddComponent<LocalizedText>().SetReference(table, key);
    return button;
}

} // namespace ClassicParts

} // namespace Orvane::Tessary::UI
