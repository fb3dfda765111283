#pragma once
// IApplicationEventProvider: the application's pause, focus and quit events, and per-frame routines
// for plain objects (services that are not components).
//   PauseChanged(true)   the app was paused (false: resumed)
//   FocusChanged(true)   the app gained focus (false: lost it)
//   Quitting()           the app is about to quit
//   StartRoutine         runs a coroutine on the provider's component until it ends, is stopped, or the
//                        provider goes (its token is then cancelled)

#include "platform/Async/Cancellation.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"

#include <cstdint>
#include <functional>

namespace Orvane::Tessary {

// Names one started routine.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

using Routine = std::function<Platform::Async::Task<void>(Platform::Async::CancellationToken)>;

class IApplicationEventProvider {
public:
    virtual ~IApplicationEventProvider() = default;
    virtual Platform::Event<bool>& PauseChanged() = 0;
    virtual Platform::Event<bool>& FocusChanged() = 0;
    virtual Platform::Event<>& Quitting() = 0;
    virtual RoutineHandle StartRoutine(Routine routine) = 0;
    // Cancels the routine's token; unknown or finished handles are ignored.
    virtual void StopRoutine(RoutineHandle handle) = 0;
};

} // namespace Orvane::Tessary
