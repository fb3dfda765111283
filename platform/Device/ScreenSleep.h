#pragma once
// IScreenSleep: the device's screen-sleep setting. RecordingScreenSleep: the stand-in for tests and
// offline play, which keeps every setting it was given.
//   SleepTimeout   never sleep, or the system's own setting (the default)

#include <vector>

namespace Platform::Device {

enum class SleepTimeout { SystemSetting, NeverSleep };

class IScreenSleep {
public:
    virtual ~IScreenSleep() = default;
    virtual void SetSleepTimeout(SleepTimeout timeout) = 0;
    virtual SleepTimeout GetSleepTimeout() const = 0;
};

class RecordingScreenSleep final : public IScreenSleep {
public:
    void SetSleepTimeout(SleepTimeout timeout) override {
        current_ = timeout;
        history_.push_back(timeout);
    }
    SleepTimeout GetSleepTimeout() const override { return current_; }
    // Every setting given, oldest first.
    const std::vector<SleepTimeout>& History() const { return history_; }

private:
    SleepTimeout current_ = SleepTimeout::SystemSetting;
    std::vector<SleepTimeout> history_;
};

} // namespace Platform::Device
