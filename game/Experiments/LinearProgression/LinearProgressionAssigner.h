#pragma once
// LinearProgressionAssigner: applies the player's group of the progression experiment once the
// experiments are known: at once when they are ready when it is enabled, else on their ready
// notification, whose subscription ends when it is disabled (or destroyed with its scene).

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

namespace Orvane::Tessary::PlayerState {
class IExperiments;
class IProgression;
} // namespace Orvane::Tessary::PlayerState

namespace Orvane::Tessary::Experiments::LinearProgression {

class LinearProgressionAssigner final : public Platform::Engine::Component {
public:
    static constexpr const char* ExperimentVariable = "E23_6_LinearProgression";

    void InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                            Platform::DI::Optional<PlayerState::IExperiments> experiments);

    bool SubscribedToExperimentReady() const { return subscribedToExperimentReady_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    std::shared_ptr<PlayerState::IProgression> progression_;
    std::shared_ptr<PlayerState::IExperiments> experiments_;
    Platform::Subscription ready_;
    bool subscribedToExperimentReady_ = false;
};

} // namespace Orvane::Tessary::Experiments::LinearProgression
