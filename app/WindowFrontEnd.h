#pragma once
// WindowFrontEnd: the program's window as the frame driver's front end. Each frame it pumps the
// window's events into the game and paces the frame to the display's refresh rate; the game ticks
// every frame, but the screen is drawn and shown only when what it shows changed (anything moving,
// appearing or changing colour or text: a tween, an animation, input, a loaded scene, a resize) or
// the window was uncovered. Development builds write the last draw time in the corner. It keeps the
// frame times (tick, render, present) for the line it writes at exit.

#include "game/Bootstrap/StartUp.h"
#include "platform/Render/ScreenRenderer.h"
#include "platform/Window/FramePacer.h"
#include "platform/Window/Window.h"

#include <cstdint>
#include <memory>
#include <ostream>

namespace Tessary::App {

class WindowFrontEnd final : public Orvane::Tessary::Bootstrap::FrontEnd {
public:
    explicit WindowFrontEnd(std::unique_ptr<Platform::Window::Window> window);

    void Attach(Platform::Engine::Application& app) override;
    double BeginFrame(Platform::Engine::Application& app) override;
    void EndFrame(Platform::Engine::Application& app) override;

    // "Tessary: window frames N, drawn D, tick X ms, render Y ms, present Z ms (means)": tick over every
    // frame, render and present over the frames drawn.
    void WriteFrameTimes(std::ostream& out) const;

private:
    std::unique_ptr<Platform::Window::Window> window_;
    Platform::Window::FramePacer pacer_;
    Platform::Render::ScreenPainter painter_;
    double tickStart_ = 0;
    uint64_t frames_ = 0, drawn_ = 0, presented_ = 0;
    double tickSeconds_ = 0, renderSeconds_ = 0, presentSeconds_ = 0;
};

} // namespace Tessary::App
