#pragma once
// ApplicationEventProvider: the installer component of the project-wide context that implements
// IApplicationEventProvider. It binds the interface to itself as a single instance and, once created,
// passes on the engine's pause flag, focus flag and quit notice.

#include "game/DependencyInjection/IApplicationEventProvider.h"
#include "platform/Engine/Contexts.h"

#include <map>

namespace Orvane::Tessary {

class ApplicationEventProvider final : public Platform::Engine::ComponentInstaller,
                                       public IApplicationEventProvider {
public:
    void InstallBindings(Platform::DI::Container& container) override;

    Platform::Event<bool>& PauseChanged() override { return pauseChanged_; }
    Platform::Event<bool>& FocusChanged() override { return focusChanged_; }
    Platform::Event<>& Quitting() override { return quitting_; }
    RoutineHandle StartRoutine(Routine routine) override;
    void StopRoutine(RoutineHandle handle) override;
    size_t RunningRoutineCount() const { return routines_.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Running {
        Platform::Async::CancellationTokenSource stop;
        Platform::Async::Task<void> task;
    };
    Platform::Event<bool> pauseChanged_;
    Platform::Event<bool> focusChanged_;
    Platform::Event<> quitting_;
    Platform::SubscriptionBag engineEvents_;
    std::map<uint64_t, Running> routines_;
    uint64_t nextId_ = 0;
};

} // namespace Orvane::Tessary
