#pragma once
// DefaultTimeSource: the time source service, read straight off the engine's frame clock.

#include "game/Util/ITimeSource.h"

#include "platform/DI/Container.h"

#include <memory>

namespace Orvane::Tessary::Util {

// The engine's frame clock as the time source reads it.
class IFrameClock {
public:
    virtual ~IFrameClock() = default;
    virtual float DeltaTime() const = 0;
    virtual double Time() const = 0;
    virtual double TimeSinceLevelLoad() const = 0;
};

class DefaultTimeSource final : public ITimeSource {
public:
    using Dependencies = Platform::DI::Deps<IFrameClock>;
    explicit DefaultTimeSource(std::shared_ptr<IFrameClock> clock) : clock_(std::move(clock)) {}

    float DeltaTime() const override { return clock_->DeltaTime(); }
    double Time() const override { return clock_->Time(); }
    double TimeSinceLevelLoad() const override { return clock_->TimeSinceLevelLoad(); }

private:
    std::shared_ptr<IFrameClock> clock_;
};

} // namespace Orvane::Tessary::Util
