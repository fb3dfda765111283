/*
 * Passes each call to the recorders one after another, within the caller's own call, so an
 * exception from one recorder reaches the caller and the recorders after it are skipped.
 */
#include "game/Analytics/DefaultService.h"

namespace Orvane::Tessary::Analytics {

DefaultService::DefaultService(std::vector<std::shared_ptr<IBackendRecorder>> backends)
    : backends_(std::move(backends)) {}

void DefaultService::Record(const IEvent& event) {
    for (auto& backend : backends_)
        backend->Record(event);
}

void DefaultService::RecordUserProperty(const IUserProperty& property) {
    for (auto& backend : backends_)
        backend->RecordUserProperty(property);
}

void DefaultService::InitializeBackends() {
    for (auto& backend : backends_)
        backend->Initialize();
}

} // namespace Orvane::Tessary::Analytics
