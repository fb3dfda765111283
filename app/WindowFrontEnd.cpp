#include "app/WindowFrontEnd.h"

#include "platform/Device/DeviceServices.h"
#include "platform/Render/ScreenRenderer.h"

#include <chrono>
#include <iomanip>

namespace Tessary::App {

namespace {
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

WindowFrontEnd::WindowFrontEnd(std::unique_ptr<Platform::Window::Window> window)
    : window_(std::move(window)) {}

void WindowFrontEnd::Attach(Platform::Engine::Application& app) {
    window_->Attach(app);
    auto& device = Platform::Device::DeviceServices::Of(app);
    device.clipboard = std::make_shared<Platform::Window::SdlClipboard>();
    device.urlOpener = std::make_shared<Platform::Window::SdlUrlOpener>();
}

double WindowFrontEnd::BeginFrame(Platform::Engine::Application& app) {
    double step = pacer_.Step();
    window_->PumpEvents(app);
    tickStart_ = Now();
    return step;
}

void WindowFrontEnd::EndFrame(Platform::Engine::Application& app) {
    const double renderStart = Now();
    tickSeconds_ += renderStart - tickStart_;
    const auto view = window_->View();
    auto picture = Platform::Render::RenderScreen(app, view.drawableWidth, view.drawableHeight);
    const double presentStart = Now();
    renderSeconds_ += presentStart - renderStart;
    window_->Present(picture);
    presentSeconds_ += Now() - presentStart;
    ++frames_;
    pacer_.Wait();
}

void WindowFrontEnd::WriteFrameTimes(std::ostream& out) const {
    if (frames_ == 0)
        return;
    const double n = static_cast<double>(frames_);
    out << "Tessary: window frames " << frames_ << ", tick " << std::fixed << std::setprecision(2)
        << tickSeconds_ / n * 1000 << " ms, render " << renderSeconds_ / n * 1000 << " ms, present "
        << presentSeconds_ / n * 1000 << " ms (means)\n";
}

} // namespace Tessary::App
