#pragma once
// The small interface pieces the kindness-activity screens are built from.
//   PlaceChild          a rect transform anchored at one point, at a position and of a size
//   AddCentredText      a wrapped, centred text that takes no taps
//   StretchedTextChild  such a text on a new child filling its parent
//   ActivityButton      a coloured button with a centred white label, and what its clicks run

#include "game/ValueObjects/SceneResponse.h"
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

namespace Orvane::Tessary::KindnessActivities {

Platform::Engine::UI::RectTransform& PlaceChild(Platform::Engine::GameObject& object,
                                                Platform::Core::Vector2 anchor,
                                                Platform::Core::Vector2 position,
                                                Platform::Core::Vector2 size);

Platform::Engine::UI::Text& AddCentredText(Platform::Engine::GameObject& object, float fontSize,
                                           Platform::Core::Color colour);

Platform::Engine::UI::Text& StretchedTextChild(Platform::Engine::GameObject& parent, const std::string& name,
                                               float fontSize, Platform::Core::Color colour);

struct ActivityButton {
    Platform::Engine::UI::Button& button;
    Platform::Engine::UI::Text& label; // on the child name + "Label"
};

ActivityButton MakeActivityButton(Platform::Engine::GameObject& parent, const std::string& name,
                                  Platform::Core::Vector2 anchor, Platform::Core::Vector2 position,
                                  Platform::Core::Vector2 size, Platform::Core::Color colour,
                                  SceneResponse onClick = {});

} // namespace Orvane::Tessary::KindnessActivities
