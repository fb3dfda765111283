#pragma once
// ScreenPicture: the picture of the application's screen that the window shows.

#include "platform/Render/Image.h"

namespace Platform::Engine {
class Application;
}

namespace Tessary::App {

Platform::Render::Image ScreenPicture(Platform::Engine::Application& app, int width, int height);

} // namespace Tessary::App
