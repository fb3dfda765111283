/*
 * Relays the engine's pause, focus and quit notices to its own events and runs coroutines for
 * objects that are not components. A started routine sits in a map under its id, with its own
 * cancellation source, until its completion callback erases it.
 */
#include "game/DependencyInjection/ApplicationEventProvider.h"

namespace Orvane::Tessary {

using Platform::Engine::Ref;

void ApplicationEventProvider::InstallBindings(Platform::DI::Container& container) {
    container.Bind<IApplicationEventProvider>().FromInstance(
        Platform::Engine::NonOwning<IApplicationEventProvider>(*this));
}

void ApplicationEventProvider::Awake() {
    auto& app = App();
    engineEvents_ += app.PauseChanged.Add([this](bool paused) { pauseChanged_.Invoke(paused); });
    engineEvents_ += app.FocusChanged.Add([this](bool focused) { focusChanged_.Invoke(focused); });
    engineEvents_ += app.Quitting.Add([this] { quitting_.Invoke(); });
}

RoutineHandle ApplicationEventProvider::StartRoutine(Routine routine) {
    if (!routine)
        return {};
    uint64_t id = ++nextId_;
    auto& running = routines_[id];
    running.task = routine(running.stop.Token());
    if (!running.task.IsValid() || running.task.IsCompleted()) {
        // A routine that finished without suspending leaves the map at once; its handle still
        // carries a valid id.
        auto done = std::move(running.task);
        routines_.erase(id);
        return {id};
    }
    // Completion may come after the component is gone, so the callback goes through a Ref.
    Ref<ApplicationEventProvider> self(this);
    running.task.OnCompleted([self, id] {
        if (auto* provider = self.Get())
            provider->routines_.erase(id);
    });
    return {id};
}

void ApplicationEventProvider::StopRoutine(RoutineHandle handle) {
    auto it = routines_.find(handle.id);
    if (it != routines_.end())
        it->second.stop.Cancel();
}

void ApplicationEventProvider::OnDestroy() {
    engineEvents_.Clear();
    // Cancelling may complete a routine at once, and its callback erases from routines_; looping
    // over a moved-out map keeps the iterator valid.
    auto running = std::move(routines_);
    routines_.clear();
    for (auto& [id, r] : running)
        r.stop.Cancel();
}

} // namespace Orvane::Tessary
