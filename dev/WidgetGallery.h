#pragma once
// The development scene "WidgetGallery": one of each interface widget in a column, readable on a
// 1080 x 2340 screen. Built only with TESSARY_DEV_TOOLS. The gallery component holds the widgets, so
// tests (and a person at the window) can work them and read what they did.

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <string>

namespace Platform::Engine {
class SceneManager;
}

namespace Platform::Engine::UI {
class Button;
class Image;
class InputField;
class LocalizedText;
class ScrollRect;
class Slider;
class Text;
class Toggle;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary::Dev {

inline constexpr const char* WidgetGallerySceneName = "WidgetGallery";

class WidgetGallery : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::LocalizedText> title;
    Platform::Engine::Ref<Platform::Engine::UI::Button> button;
    Platform::Engine::Ref<Platform::Engine::UI::Toggle> toggleA;
    Platform::Engine::Ref<Platform::Engine::UI::Toggle> toggleB;
    Platform::Engine::Ref<Platform::Engine::UI::Slider> slider;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> input;
    Platform::Engine::Ref<Platform::Engine::UI::ScrollRect> scroll;
    Platform::Engine::Ref<Platform::Engine::UI::Image> fill;  // follows the slider
    Platform::Engine::Ref<Platform::Engine::UI::Text> status; // what happened last
    int presses = 0;
};

// Registers the gallery scene with the scene manager.
void RegisterWidgetGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
