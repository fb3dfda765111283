#pragma once
// GalleryLayout: the pieces the development galleries lay their screens out with.
//   Label  a centred text filling its parent
//   Band   an element across the screen, `fromTop` pixels below its top edge

#include "platform/Core/Color.h"

#include <string>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Text;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::Dev::GalleryLayout {

Platform::Engine::UI::Text& Label(Platform::Engine::GameObject& parent, const std::string& name,
                                  const std::string& text, float size, Platform::Core::Color color);
Platform::Engine::GameObject& Band(Platform::Engine::GameObject& parent, const std::string& name,
                                   float fromTop, float height);

} // namespace Orvane::Tessary::Dev::GalleryLayout
