#include "app/ScreenPicture.h"

#include "platform/Render/ScreenRenderer.h"

namespace Tessary::App {

Platform::Render::Image ScreenPicture(Platform::Engine::Application& app, int width, int height) {
    return Platform::Render::RenderScreen(app, width, height);
}

} // namespace Tessary::App
