#include "dev/GalleryLayout.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Dev::GalleryLayout {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size,
            Platform::Core::Color color) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    Text& t = o.AddComponent<Text>();
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    t.SetText(text);
    return t;
}

GameObject& Band(GameObject& parent, const std::string& name, float fromTop, float height) {
    GameObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({-180, height});
    rt.SetAnchoredPosition({0, -fromTop});
    return o;
}

} // namespace Orvane::Tessary::Dev::GalleryLayout
