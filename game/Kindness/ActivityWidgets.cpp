/*
 * Builds the activity screens' widgets by adding components to objects the caller supplies or to
 * new children of them. MakeActivityButton draws on the other helpers: PlaceChild sets the
 * button's rectangle and StretchedTextChild, through AddCentredText, lays the label over it. The
 * returned references point into the object tree and own nothing.
 */
#include "game/Kindness/ActivityWidgets.h"

#include "game/Kindness/ClickResponse.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::KindnessActivities {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;

RectTransform& PlaceChild(GameObject& object, Platform::Core::Vector2 anchor,
                          Platform::Core::Vector2 position, Platform::Core::Vector2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    // With both anchors at one point the rectangle does not stretch with its parent, so the size
    // delta is its actual size.
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Text& AddCentredText(GameObject& object, float fontSize, Platform::Core::Color colour) {
    Text& text = object.AddComponent<Text>();
    // A label covers its whole button, so it must let taps through to it.
    text.raycastTarget = false;
    text.SetFontSize(fontSize);
    text.SetColor(colour);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    return text;
}

Text& StretchedTextChild(GameObject& parent, const std::string& name, float fontSize,
                         Platform::Core::Color colour) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    return AddCentredText(o, fontSize, colour);
}

ActivityButton MakeActivityButton(GameObject& parent, const std::string& name, Platform::Core::Vector2 anchor,
                                  Platform::Core::Vector2 position, Platform::Core::Vector2 size,
                                  Platform::Core::Color colour, SceneResponse onClick) {
    GameObject& o = parent.CreateChild(name);
    PlaceChild(o, anchor, position, size);
    o.AddComponent<Image>().SetColor(colour);
    Button& button = o.AddComponent<Button>();
    Text& label = StretchedTextChild(o, name + "Label", 48, Platform::Core::Color::White());
    // An empty response adds no click component, which leaves the caller free to wire the returned
    // button itself.
    if (onClick.CallCount() > 0)
        o.AddComponent<ClickResponse>(std::move(onClick));
    return {button, label};
}

} // namespace Orvane::Tessary::KindnessActivities
