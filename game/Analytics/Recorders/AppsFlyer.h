#pragma once
// Recorders::AppsFlyer: sends the six allowed event kinds to the attribution client, every value as
// text. User properties never reach it. Like the other recorders it sends nothing before it is
// initialised (the privacy screen accepted): what is recorded before waits, in order.

#include "game/Analytics/IService.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/DI/Interfaces.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>

namespace Orvane::Tessary::Analytics::Recorders {

class AppsFlyer final : public IBackendRecorder {
public:
    using ClientSource = std::function<Platform::Analytics::AppsFlyerClient&()>;

    using Dependencies = Platform::DI::Deps<Telemetry::IBackend>;
    explicit AppsFlyer(std::shared_ptr<Telemetry::IBackend> telemetry, ClientSource client = nullptr);

    void Initialize() override;
    bool Initialized() const { return initialized_; }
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
    std::deque<std::pair<std::string, Platform::Analytics::TextProperties>> queuedEvents_;
    bool initialized_ = false;
};

} // namespace Orvane::Tessary::Analytics::Recorders
