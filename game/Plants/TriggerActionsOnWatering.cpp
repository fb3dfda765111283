/*
 * Turns the watering can's events into fired actions. Injection has to come before enabling,
 * because OnEnable subscribes only if a can was found. The two subclasses differ just in the event
 * that Watched picks.
 */
#include "game/Plants/TriggerActionsOnWatering.h"

#include "game/Actions/ActionDispatch.h"
#include "game/Plants/IWateringCanController.h"
#include "game/Telemetry/IBackend.h"

namespace Orvane::Tessary::Actions::Triggers {

void WateringTrigger::InjectDependencies(Platform::DI::Optional<IWateringCanController> wateringCan,
                                         std::shared_ptr<Telemetry::IBackend> telemetry) {
    wateringCan_ = wateringCan.Ptr();
    telemetry_ = std::move(telemetry);
    didInject_ = wateringCan_ != nullptr;
    if (!didInject_)
        telemetry_->LogMessage(NotInjectedMessage, Telemetry::LogLevel::Error);
}

void WateringTrigger::OnEnable() {
    if (!didInject_)
        return;
    subscription_ = Watched(*wateringCan_).Add([this](bool enriched) { OnWatering(enriched); });
}

void WateringTrigger::OnDisable() {
    // The callback holds a raw this, so the subscription must end when the trigger stops
    // listening.
    subscription_.Reset();
}

void WateringTrigger::OnWatering(bool enriched) {
    // With onlyIfEnriched set, plain water stops here; with it clear, both kinds fire.
    if (onlyIfEnriched && !enriched)
        return;
    FireActions(GetGameObject());
}

Platform::Event<bool>& TriggerActionsOnWateringStart::Watched(IWateringCanController& can) {
    return can.WateringStarted();
}

Platform::Event<bool>& TriggerActionsOnWateringEnd::Watched(IWateringCanController& can) {
    return can.WateringEnded();
}

} // namespace Orvane::Tessary::Actions::Triggers
