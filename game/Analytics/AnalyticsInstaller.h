#pragma once
// AnalyticsInstaller: binds, in the project-wide context, the Amplitude recorder, then the AppsFlyer
// recorder (each as itself and as IBackendRecorder), then DefaultService (IService) over every bound
// recorder in binding order. All single and lazy.

#include "game/Analytics/Recorders/Amplitude.h"
#include "platform/DI/Interfaces.h"

namespace Orvane::Tessary::Analytics {

class AnalyticsInstaller final : public Platform::DI::Installer {
public:
    // `sessionCount` reads the game manager's start counter (none while it is not available).
    explicit AnalyticsInstaller(Recorders::Amplitude::SessionCountSource sessionCount = nullptr)
        : sessionCount_(std::move(sessionCount)) {}

    void InstallBindings(Platform::DI::Container& container) override;

private:
    Recorders::Amplitude::SessionCountSource sessionCount_;
};

} // namespace Orvane::Tessary::Analytics
