#pragma once
// FramePacer: the window's frame clock at 60 frames a second.
//
// Step gives the time since the previous frame began, clamped to MaxStep so that a long stall (a
// debugger, a suspended laptop) never becomes one huge tick; the first frame gets TargetSeconds.
// Wait sleeps out the rest of TargetSeconds since the frame began, when vsync has not already used
// it up. The clock and the sleep can be replaced (tests).

#include <functional>

namespace Platform::Window {

class FramePacer {
public:
    static constexpr double TargetSeconds = 1.0 / 60.0;
    static constexpr double MaxStep = 0.1;

    using Clock = std::function<double()>;     // seconds, never going back
    using Sleep = std::function<void(double)>; // seconds

    FramePacer();
    FramePacer(Clock clock, Sleep sleep);

    // The step for the frame that begins now.
    double Step();
    // Sleeps until TargetSeconds after the current frame began.
    void Wait();
    // The time since the current frame began.
    double Elapsed() const;

private:
    Clock clock_;
    Sleep sleep_;
    double frameStart_ = 0;
    bool started_ = false;
};

} // namespace Platform::Window
