#pragma once
// SceneKit: the pieces the scenes' builders make their screens of, each placed on its parent's centre
// unless an anchor is given.
//
//   Place        a rectangle anchored (both corners) at `anchor`, at `position` from it, of `size`
//   Picture      a sprite kept in proportion that takes no taps
//   Words        a centred, wrapped text that takes no taps; localized from `table` when a key is
//                given; `plain` texts show markup as typed (what other players wrote)
//   PillButton   a rounded button with its bold white label (child "<name>Label")
//   ScreenPanel  a screen's dimmed backdrop ("Shade", over the whole parent) and its centred, rounded
//                panel ("Panel"), which is returned

#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"

#include <string>

namespace Platform::Engine {
class GameObject;
} // namespace Platform::Engine

namespace Platform::Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary::UI::SceneKit {

using Platform::Core::Color;
using Platform::Core::Vector2;

enum class Markup { Shown, Plain };

Platform::Engine::UI::RectTransform& Place(Platform::Engine::GameObject& o, Vector2 anchor, Vector2 position,
                                           Vector2 size);

Platform::Engine::UI::Image& Picture(Platform::Engine::GameObject& parent, const std::string& name,
                                     const std::string& sprite, Vector2 position, Vector2 size);

Platform::Engine::UI::Text& Words(Platform::Engine::GameObject& parent, const std::string& name,
                                  Vector2 position, Vector2 size, float fontSize, Color colour,
                                  const char* table, const char* key, Markup markup = Markup::Shown);

struct PillStyle {
    Color colour;
    float textSize = 40;
    const char* table = nullptr;
    Markup markup = Markup::Shown;
};
Platform::Engine::UI::Button& PillButton(Platform::Engine::GameObject& parent, const PillStyle& style,
                                         const std::string& name, const char* key, Vector2 anchor,
                                         Vector2 position, Vector2 size);

Platform::Engine::GameObject& ScreenPanel(Platform::Engine::GameObject& parent, Color shade, Color panel,
                                          Vector2 size, float cornerRadius = 48);

} // namespace Orvane::Tessary::UI::SceneKit
