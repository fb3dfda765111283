#include "app/ScreenPicture.h"

#include "platform/Engine/Camera.h"

#include <algorithm>
#include <cmath>

namespace Tessary::App {

namespace {
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
} // namespace

// Until the renderer draws the screen: the main camera's background (or black).
Platform::Render::Image ScreenPicture(Platform::Engine::Application& app, int width, int height) {
    Platform::Render::Rgba8 clear{0, 0, 0, 255};
    if (auto* cam = Platform::Engine::Camera::MainOf(app))
        clear = {Byte(cam->backgroundColor.r), Byte(cam->backgroundColor.g), Byte(cam->backgroundColor.b),
                 255};
    return Platform::Render::Image(width, height, clear);
}

} // namespace Tessary::App
