#pragma once
// FramePacer: the window's frame clock at the display's refresh rate (60 frames a second unless the
// display says otherwise).
//
// Step gives the time since the previous frame began, clamped to MaxStep so that a long stall (a
// debugger, a suspended laptop) never becomes one huge tick; the first frame gets the target.
// Wait sleeps out the rest of the target since the frame began, when vsync has not already used it
// up, so frames (and so presents) never come faster than the display shows them, even when a frame
// presents nothing and vsync does not wait. The clock and the sleep can be replaced (tests).

#include <functional>

namespace Platform::Window {

class FramePacer {
public:
    static constexpr double TargetSeconds = 1.0 / 60.0;
    static constexpr double MaxStep = 0.1;
    // Refresh rates outside these are taken as the nearest (a display reporting nonsense).
    static constexpr double SlowestRate = 24, FastestRate = 240;

    using Clock = std::function<double()>;     // seconds, never going back
    using Sleep = std::function<void(double)>; // seconds

    FramePacer();
    FramePacer(Clock clock, Sleep sleep);

    // Paces to the display's refresh rate (frames a second; 0 or less: unknown, 60).
    void SetRefreshRate(double hz);
    double Target() const { return target_; }

    // The step for the frame that begins now.
    double Step();
    // Sleeps until the target after the current frame began.
    void Wait();
    // The time since the current frame began.
    double Elapsed() const;

private:
    Clock clock_;
    Sleep sleep_;
    double target_ = TargetSeconds;
    double frameStart_ = 0;
    bool started_ = false;
};

} // namespace Platform::Window
