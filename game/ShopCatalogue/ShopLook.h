#pragma once
// The shop's look: its colours and the small builders its screens are made of (placed boxes, labels
// with texts of the "Shop" strings, pictures by sprite key, pill buttons with a label).

#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"

#include <string>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace UI
} // namespace Platform::Engine

namespace Orvane::Tessary::Shop::Look {

inline constexpr const char* ShopStrings = "Shop";
inline constexpr Platform::Core::Color ShopBackground{0.97f, 0.93f, 0.86f, 1};
inline constexpr Platform::Core::Color ShopPanel{1, 0.99f, 0.96f, 1};
inline constexpr Platform::Core::Color ShopInk{0.22f, 0.2f, 0.25f, 1};
inline constexpr Platform::Core::Color ShopSoftInk{0.42f, 0.38f, 0.4f, 1};
inline constexpr Platform::Core::Color ShopGreen{0.36f, 0.62f, 0.45f, 1};
inline constexpr Platform::Core::Color ShopGold{0.86f, 0.6f, 0.22f, 1};
inline constexpr Platform::Core::Color ShopBlue{0.35f, 0.52f, 0.72f, 1};
inline constexpr Platform::Core::Color ShopCell{0.94f, 0.89f, 0.8f, 1};

Platform::Engine::UI::RectTransform& ShopPlace(Platform::Engine::GameObject& o,
                                               Platform::Core::Vector2 anchor,
                                               Platform::Core::Vector2 position,
                                               Platform::Core::Vector2 size);
// A rounded box that takes no taps.
Platform::Engine::UI::Image& ShopBox(Platform::Engine::GameObject& parent, const std::string& name,
                                     Platform::Core::Vector2 anchor, Platform::Core::Vector2 position,
                                     Platform::Core::Vector2 size, Platform::Core::Color colour,
                                     float corner = 28);
// A centred, wrapping label; with a key, its text is that "Shop" string.
Platform::Engine::UI::Text& ShopLabel(Platform::Engine::GameObject& parent, const std::string& name,
                                      Platform::Core::Vector2 anchor, Platform::Core::Vector2 position,
                                      Platform::Core::Vector2 size, float fontSize,
                                      Platform::Core::Color colour, const char* key = nullptr);
Platform::Engine::UI::Image& ShopPicture(Platform::Engine::GameObject& parent, const std::string& name,
                                         Platform::Core::Vector2 anchor, Platform::Core::Vector2 position,
                                         Platform::Core::Vector2 size, const std::string& key);
// A pill button with a label (its first text child, which the price buttons rewrite).
Platform::Engine::UI::Button& ShopButton(Platform::Engine::GameObject& parent, const std::string& name,
                                         Platform::Core::Vector2 anchor, Platform::Core::Vector2 position,
                                         Platform::Core::Vector2 size, Platform::Core::Color colour,
                                         float fontSize, const char* key);

} // namespace Orvane::Tessary::Shop::Look
