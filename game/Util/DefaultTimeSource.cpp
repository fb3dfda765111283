/*
 * Forwards each question to the current application's clock and keeps no value itself, so an
 * application must be current when it is called.
 */
#include "game/Util/DefaultTimeSource.h"

#include "platform/Engine/Application.h"

namespace Orvane::Tessary::Util {

float DefaultTimeSource::DeltaTime() const {
    return Platform::Engine::Application::Current().Time().deltaTime;
}

double DefaultTimeSource::Time() const {
    return Platform::Engine::Application::Current().Time().time;
}

double DefaultTimeSource::TimeSinceLevelLoad() const {
    return Platform::Engine::Application::Current().Time().timeSinceLevelLoad;
}

} // namespace Orvane::Tessary::Util
