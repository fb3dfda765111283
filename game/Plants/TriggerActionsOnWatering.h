#pragma once
// The watering triggers: they fire their object's actions when the close-up's watering can starts
// (TriggerActionsOnWateringStart) or stops (TriggerActionsOnWateringEnd) pouring, for any water or,
// with `onlyIfEnriched`, for enriched water only. They listen exactly while enabled; in a scene
// without a watering can they report it once, when injected, and never listen.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>

class IWateringCanController;

namespace Orvane::Tessary::Telemetry {
class IBackend;
}

namespace Orvane::Tessary::Actions::Triggers {

class WateringTrigger : public Platform::Engine::Component {
public:
    static constexpr const char* NotInjectedMessage = "Tried to react to watering can but failed to inject.";

    bool onlyIfEnriched = false;

    void InjectDependencies(Platform::DI::Optional<IWateringCanController> wateringCan,
                            std::shared_ptr<Telemetry::IBackend> telemetry);
    bool DidInject() const { return didInject_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The event this trigger follows.
    virtual Platform::Event<bool>& Watched(IWateringCanController& can) = 0;

private:
    void OnWatering(bool enriched);

    std::shared_ptr<IWateringCanController> wateringCan_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    bool didInject_ = false;
    Platform::Subscription subscription_;
};

class TriggerActionsOnWateringStart final : public WateringTrigger {
protected:
    Platform::Event<bool>& Watched(IWateringCanController& can) override;
};

class TriggerActionsOnWateringEnd final : public WateringTrigger {
protected:
    Platform::Event<bool>& Watched(IWateringCanController& can) override;
};

} // namespace Orvane::Tessary::Actions::Triggers
