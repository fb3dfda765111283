#pragma once
// Util::ITimeSource: frame and scene time, read by services that count time-outs down with frames.

namespace Orvane::Tessary::Util {

class ITimeSource {
public:
    virtual ~ITimeSource() = default;
    // Seconds since the previous frame (scaled).
    virtual float DeltaTime() const = 0;
    // Seconds since the app started (scaled).
    virtual double Time() const = 0;
    // Seconds since the current scene was loaded.
    virtual double TimeSinceLevelLoad() const = 0;
};

} // namespace Orvane::Tessary::Util
