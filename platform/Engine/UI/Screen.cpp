#include "platform/Engine/UI/Screen.h"

#include "platform/Engine/AppState.h"

#include <algorithm>

namespace Platform::Engine::UI {

void Screen::Set(float width, float height, float dpi) {
    width = std::max(1.0f, width);
    height = std::max(1.0f, height);
    dpi = std::max(1.0f, dpi);
    if (width == width_ && height == height_ && dpi == dpi_)
        return;
    width_ = width;
    height_ = height;
    dpi_ = dpi;
    Changed.Invoke();
}

Screen& Screen::Of(Application& app) {
    return AppState<Screen>(app);
}

Screen& Screen::Current() {
    return Of(Application::Current());
}

} // namespace Platform::Engine::UI
