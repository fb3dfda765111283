#pragma once
// Recorders::AppsFlyer: sends the six allowed event kinds to the attribution client, every value as
// text. User properties never reach it.

#include "game/Analytics/IService.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/DI/Interfaces.h"

#include <functional>
#include <memory>
#include <set>
#include <typeindex>

namespace Orvane::Tessary::Analytics::Recorders {

class AppsFlyer final : public IBackendRecorder {
public:
    using ClientSource = std::function<Platform::Analytics::AppsFlyerClient&()>;

    using Dependencies = Platform::DI::Deps<Telemetry::IBackend>;
    explicit AppsFlyer(std::shared_ptr<Telemetry::IBackend> telemetry, ClientSource client = nullptr);

    void Initialize() override {}
    void Record(const IEvent& event) override;
    void RecordUserProperty(const IUserProperty&) override {}

    const std::set<std::type_index>& AllowList() const { return allowList_; }

    // A value as the attribution client receives it: integers in decimal, flags "True"/"False",
    // lists joined by ", ".
    static std::string ToText(const Value& value);

private:
    std::set<std::type_index> allowList_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    ClientSource clientSource_;
    Data tempEventData_;
    Platform::Analytics::TextProperties eventData_;
    Destination myType_;
};

} // namespace Orvane::Tessary::Analytics::Recorders
