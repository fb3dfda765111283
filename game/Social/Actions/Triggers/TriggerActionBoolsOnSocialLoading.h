#pragma once
// Social::Actions::Triggers::TriggerActionBoolsOnSocialLoading: forwards the façade's IsFetchingData
// to the bool actions of its object (or of the nearest parent that has some), on every change of
// the fetching state while enabled, and when enabled if triggerOnEnable is set; so a scene can grey
// out or cover its social controls while data loads.

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"

#include <memory>

namespace Orvane::Tessary::Social {
class IManager;
}

namespace Orvane::Tessary::Social::Actions::Triggers {

class TriggerActionBoolsOnSocialLoading final : public Platform::Engine::Component {
public:
    bool triggerOnEnable = true;

    void InjectDependencies(std::shared_ptr<Social::IManager> socialManager);
    // Calls the bool actions with `value`.
    void Trigger(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Social::IManager> socialManager_;
    Platform::Subscription fetchingChanged_;
};

} // namespace Orvane::Tessary::Social::Actions::Triggers
