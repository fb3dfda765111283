#pragma once
// Screen: the display the front end draws into: size in pixels (origin bottom-left, y up) and dots
// per inch. Headless it is 1080 x 2340 at 440 dpi. Each application has its own; Set raises Changed,
// which the root canvases follow.

#include "platform/Core/Event.h"

namespace Platform::Engine {
class Application;
}

namespace Platform::Engine::UI {

class Screen {
public:
    static constexpr float HeadlessWidth = 1080, HeadlessHeight = 2340, HeadlessDpi = 440;

    float Width() const { return width_; }
    float Height() const { return height_; }
    float Dpi() const { return dpi_; }
    // Sizes below one pixel and a dpi below 1 are raised to 1.
    void Set(float width, float height, float dpi);
    Event<> Changed;

    // The screen of `app`, or of the running application.
    static Screen& Of(Application& app);
    static Screen& Current();

private:
    float width_ = HeadlessWidth, height_ = HeadlessHeight, dpi_ = HeadlessDpi;
};

} // namespace Platform::Engine::UI
