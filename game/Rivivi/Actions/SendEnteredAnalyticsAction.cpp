/*
 * Reports arrival in the letters scene to analytics when its action fires, labelled with the scene
 * name the transition service gives at that moment.
 */
#include "game/Rivivi/Actions/SendEnteredAnalyticsAction.h"

#include "game/Analytics/Events/Rivivi.h"
#include "game/Analytics/IService.h"
#include "game/Navigation/ISceneTransition.h"

namespace Orvane::Tessary::Rivivi::Actions {

void SendEnteredAnalyticsAction::InjectDependencies(
    std::shared_ptr<Analytics::IService> analytics,
    std::shared_ptr<Navigation::ISceneTransition> transition) {
    analytics_ = std::move(analytics);
    transition_ = std::move(transition);
}

void SendEnteredAnalyticsAction::OnAction() {
    if (!analytics_)
        return;
    // A missing transition service and an absent scene name both leave this empty, so one fallback
    // below covers the two cases.
    auto previous = transition_ ? transition_->PreviousSceneName() : std::nullopt;
    analytics_->Record(Analytics::Events::Rivivi::RiviviEntered(previous.value_or("Unknown")));
}

} // namespace Orvane::Tessary::Rivivi::Actions
