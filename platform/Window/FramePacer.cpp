/*
 * Step marks a frame's start and returns the time since the last mark; Elapsed and Wait count from
 * it, so Step comes first in each frame. Before any Step, Elapsed is 0 and Wait sleeps a full
 * target.
 */
#include "platform/Window/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Platform::Window {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
void SleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
} // namespace

FramePacer::FramePacer() : FramePacer(SteadySeconds, SleepFor) {}

FramePacer::FramePacer(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

void FramePacer::SetRefreshRate(double hz) {
    // 144 gives about 6.94 ms; 1000 is taken as 240.
    target_ = hz > 0 ? 1.0 / std::clamp(hz, SlowestRate, FastestRate) : TargetSeconds;
}

double FramePacer::Step() {
    const double now = clock_();
    if (!started_) {
        started_ = true;
        frameStart_ = now;
        return target_;
    }
    const double step = std::clamp(now - frameStart_, 0.0, MaxStep);
    // The real time, not the clamped one, so a stall does not leak into later steps.
    frameStart_ = now;
    return step;
}

double FramePacer::Elapsed() const {
    return started_ ? std::max(0.0, clock_() - frameStart_) : 0.0;
}

void FramePacer::Wait() {
    const double rest = target_ - Elapsed();
    if (rest > 0)
        sleep_(rest);
}

} // namespace Platform::Window
