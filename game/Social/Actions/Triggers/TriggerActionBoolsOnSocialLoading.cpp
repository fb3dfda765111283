/*
 * Holds a subscription to the façade's fetching event from OnEnable to OnDisable and hands the
 * state to FireActions.
 */
#include "game/Social/Actions/Triggers/TriggerActionBoolsOnSocialLoading.h"

#include "game/Actions/ActionDispatch.h"
#include "game/Social/IManager.h"

namespace Orvane::Tessary::Social::Actions::Triggers {

void TriggerActionBoolsOnSocialLoading::InjectDependencies(std::shared_ptr<Social::IManager> socialManager) {
    socialManager_ = std::move(socialManager);
}

void TriggerActionBoolsOnSocialLoading::OnEnable() {
    if (!socialManager_)
        return;
    // The event carries no value, so the handler asks the manager for the current state.
    fetchingChanged_ =
        socialManager_->OnIsFetchingDataChanged().Add([this] { Trigger(socialManager_->IsFetchingData()); });
    // The event reports changes only; a fetch already running would otherwise go unnoticed until
    // it ends.
    if (triggerOnEnable)
        Trigger(socialManager_->IsFetchingData());
}

void TriggerActionBoolsOnSocialLoading::OnDisable() {
    fetchingChanged_.Reset();
}

void TriggerActionBoolsOnSocialLoading::Trigger(bool value) {
    Tessary::Actions::FireActions(GetGameObject(), value);
}

} // namespace Orvane::Tessary::Social::Actions::Triggers
