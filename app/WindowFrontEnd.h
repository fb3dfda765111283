#pragma once
// WindowFrontEnd: the program's window as the frame driver's front end. Each frame it pumps the
// window's events into the game, draws the screen at the drawable size, shows it and paces the frame;
// it keeps the frame times (tick, render, present) for the line it writes at exit.

#include "game/Bootstrap/StartUp.h"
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

    // "Tessary: window frames N, tick X ms, render Y ms, present Z ms (means)".
    void WriteFrameTimes(std::ostream& out) const;

private:
    std::unique_ptr<Platform::Window::Window> window_;
    Platform::Window::FramePacer pacer_;
    double tickStart_ = 0;
    uint64_t frames_ = 0;
    double tickSeconds_ = 0, renderSeconds_ = 0, presentSeconds_ = 0;
};

} // namespace Tessary::App
