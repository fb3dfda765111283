/*
 * Passes the player's experiment group to the progression service, either straight from OnEnable
 * or later from a one-shot ready handler. Both dependencies must be injected before the component
 * is enabled, because OnEnable returns without applying or subscribing when one is absent.
 */
#include "game/Experiments/LinearProgression/LinearProgressionAssigner.h"

#include "game/PlayerState/IExperiments.h"
#include "game/Progression/IProgression.h"

#include <cstdint>

namespace Orvane::Tessary::Experiments::LinearProgression {

void LinearProgressionAssigner::InjectDependencies(
    Platform::DI::Optional<PlayerState::IProgression> progression,
    Platform::DI::Optional<PlayerState::IExperiments> experiments) {
    progression_ = progression;
    experiments_ = experiments;
}

void LinearProgressionAssigner::OnEnable() {
    if (!progression_ || !experiments_)
        return;
    if (experiments_->Ready()) {
        Apply();
        return;
    }
    ready_ = experiments_->OnExperimentsReady([this] {
        Apply();
        ready_.Reset();
        subscribedToExperimentReady_ = false;
    });
    subscribedToExperimentReady_ = true;
}

void LinearProgressionAssigner::OnDisable() {
    if (subscribedToExperimentReady_) {
        ready_.Reset();
        subscribedToExperimentReady_ = false;
    }
}

void LinearProgressionAssigner::Apply() {
    const uint32_t group = experiments_->GroupForVariable(ExperimentVariable);
    // The false means the group is not forced, so a group that was applied earlier stays in place.
    progression_->SetToGroup(static_cast<int32_t>(group), false);
}

} // namespace Orvane::Tessary::Experiments::LinearProgression
