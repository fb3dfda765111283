#pragma once
// Two small components of the experiments that react to emotional naming.
//   DestroyAfterWatering              while enabled, destroys its own object when emotional naming
//                                     ends (StartingWateringButton::FinishedEmotionalNaming)
//   HideUnlessDailyGratitudeUnlocked  started, deactivates its own object unless emotional naming is
//                                     unlocked and its tutorial is no longer to be shown

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"

#include <memory>

class IKindnessHost;
namespace Platform::DI {
class Container;
}

namespace Orvane::Tessary::Experiments {

class DestroyAfterWatering final : public Platform::Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription finished_;
};

class HideUnlessDailyGratitudeUnlocked final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);

protected:
    void Start() override;

private:
    std::shared_ptr<IKindnessHost> host_;
};

} // namespace Orvane::Tessary::Experiments
