#pragma once
// EngineFrameClock: the engine's frame clock as the time source reads it.

#include "game/Util/DefaultTimeSource.h"
#include "platform/Engine/Application.h"

namespace Orvane::Tessary::Bootstrap {

class EngineFrameClock final : public Util::IFrameClock {
public:
    explicit EngineFrameClock(const Platform::Engine::Application& app) : app_(app) {}
    float DeltaTime() const override { return app_.Time().deltaTime; }
    double Time() const override { return app_.Time().time; }
    double TimeSinceLevelLoad() const override { return app_.Time().timeSinceLevelLoad; }

private:
    const Platform::Engine::Application& app_;
};

} // namespace Orvane::Tessary::Bootstrap
