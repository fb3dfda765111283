#pragma once
// The letters' pieces, built in code:
//   EnvelopePanelTemplate     the closed envelope over a grey background (children 0 and 1)
//   LetterPanelTemplate       one character's letter panel (an NPCLetterDisplayManager)
//   RegisterLetterTemplates   the shipped characters' letter panels ("Prefabs/Letters/<Name>LetterPanel")
//   AddLetterDelivery         the room's letter prop, presenter and flying envelope, under the room's
//                             letter-prop parent
//   Look                      the letters' paper, ink and pieces (placed rects, texts, buttons)

#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/UI/Text.h"

#include <string>

namespace Platform::Engine {
class Application;
class GameObject;
class Template;
namespace UI {
class RectTransform;
class Text;
} // namespace UI
} // namespace Platform::Engine

namespace Orvane::Tessary::Letters {

namespace Look {
inline constexpr const char* Strings = "Letters";
inline constexpr Platform::Core::Color Grey{0, 0, 0, 0.6f};
inline constexpr Platform::Core::Color Paper{0.99f, 0.96f, 0.88f, 1};
inline constexpr Platform::Core::Color Ink{0.25f, 0.2f, 0.16f, 1};
inline constexpr Platform::Core::Color ButtonColour{0.42f, 0.55f, 0.8f, 1};

Platform::Engine::UI::RectTransform& Place(Platform::Engine::GameObject& o, Platform::Core::Vector2 anchor,
                                           Platform::Core::Vector2 position, Platform::Core::Vector2 size);
// A wrapped text in the letters' ink, placed in its parent's centre.
Platform::Engine::UI::Text& Words(Platform::Engine::GameObject& parent, const std::string& name,
                                  Platform::Core::Vector2 position, Platform::Core::Vector2 size,
                                  float fontSize,
                                  Platform::Engine::UI::Text::HorizontalAlignment align =
                                      Platform::Engine::UI::Text::HorizontalAlignment::Left);
// A rounded button with its label from the letters' strings.
Platform::Engine::GameObject& LetterButton(Platform::Engine::GameObject& parent, const std::string& name,
                                           Platform::Core::Vector2 anchor, Platform::Core::Vector2 position,
                                           Platform::Core::Vector2 size, const char* key,
                                           Platform::Core::Color colour = ButtonColour);
} // namespace Look

Platform::Engine::Template EnvelopePanelTemplate();
Platform::Engine::Template LetterPanelTemplate();
void RegisterLetterTemplates(Platform::Engine::Application& app);
void AddLetterDelivery(Platform::Engine::GameObject& letterPropParent, Platform::Engine::GameObject& uiCanvas,
                       Platform::Engine::UI::RectTransform& collectionIcon);

} // namespace Orvane::Tessary::Letters
