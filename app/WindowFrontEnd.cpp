#include "app/WindowFrontEnd.h"

#include "platform/Device/DeviceServices.h"
#include "platform/Window/FrameOverlay.h"

#include <algorithm>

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
    : window_(std::move(window)) {
    pacer_.SetRefreshRate(window_->RefreshRate());
}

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
    ++frames_;
    const bool drew = painter_.Paint(app, view.drawableWidth, view.drawableHeight);
    const double presentStart = Now();
    if (drew) {
        ++drawn_;
        renderSeconds_ += presentStart - renderStart;
        Platform::Window::DrawFrameOverlay(painter_.Picture(), presentStart - renderStart);
    }
    // Uncovered, the window shows the last picture again; it is only copied, not drawn.
    if (window_->TakeExposed() || drew) {
        window_->Present(painter_.Picture());
        ++presented_;
        presentSeconds_ += Now() - presentStart;
    }
    pacer_.Wait();
}

void WindowFrontEnd::WriteFrameTimes(std::ostream& out) const {
    if (frames_ == 0)
        return;
    const double n = static_cast<double>(frames_);
    const double drawn = static_cast<double>(std::max<uint64_t>(drawn_, 1));
    const double presented = static_cast<double>(std::max<uint64_t>(presented_, 1));
    out << "Tessary: window frames " << frames_ << ", drawn " << drawn_ << ", tick " << std::fixed
        << std::setprecision(2) << tickSeconds_ / n * 1000 << " ms, render " << renderSeconds_ / drawn * 1000
        << " ms, present " << presentSeconds_ / presented * 1000 << " ms (means)\n";
}

} // namespace Tessary::App
