#pragma once
// The building blocks of the new-plant flow's and the greenhouse's layouts: their colours, and small
// pieces (a placed rectangle, a text, a stretched label from a string table, a button with its label,
// a plain-coloured world rectangle).

#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"

#include <string>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class RectTransform;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Platform::Render {
class SpriteRenderer;
}

namespace NewPlantLook {

inline constexpr Platform::Core::Color Cream{0.99f, 0.96f, 0.9f, 1};
inline constexpr Platform::Core::Color Ink{0.22f, 0.22f, 0.22f, 1};
inline constexpr Platform::Core::Color Leaf{0.36f, 0.62f, 0.4f, 1};
inline constexpr Platform::Core::Color Title{0.22f, 0.32f, 0.45f, 1};

// A rectangle of `size` anchored at one point of its parent.
Platform::Engine::UI::RectTransform& Place(Platform::Engine::GameObject& o, Platform::Core::Vector2 anchor,
                                           Platform::Core::Vector2 position, Platform::Core::Vector2 size);
// A centred, wrapped text that takes no taps.
Platform::Engine::UI::Text& TextOn(Platform::Engine::GameObject& o, float size, Platform::Core::Color color,
                                   bool bold);
// A bold child text over the whole parent, from the string table when `key` is given.
Platform::Engine::UI::Text& Label(Platform::Engine::GameObject& parent, const std::string& name, float size,
                                  Platform::Core::Color color, const char* table, const char* key);
// A button of `color` with its label (named name + "Label").
Platform::Engine::UI::Button& ButtonAt(Platform::Engine::GameObject& parent, const std::string& name,
                                       Platform::Core::Vector2 anchor, Platform::Core::Vector2 position,
                                       Platform::Core::Vector2 size, Platform::Core::Color color,
                                       const char* table, const char* key);
// A plain world rectangle of `color`, one unit square before scaling.
Platform::Render::SpriteRenderer& Solid(Platform::Engine::GameObject& o, Platform::Core::Color color,
                                        const char* sortingLayer, int order);

} // namespace NewPlantLook
