#pragma once
// Recorders::Amplitude: sends every record except the blocked kinds to the product-analytics client.
// Until Initialize it collects events and user properties in arrival order; from then on it sends
// at once. Every event carries the session count read at Initialize under "TotalNumberofSessions".

#include "game/Analytics/IService.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Analytics/VendorClients.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Orvane::Tessary::Analytics::Recorders {

class Amplitude final : public IBackendRecorder {
public:
    // The game manager's start counter (TotalNumberOfSessions), or none when it is not available.
    using SessionCountSource = std::function<std::optional<int32_t>()>;
    // The client to send to; by default the client's process-wide default instance.
    using ClientSource = std::function<Platform::Analytics::AmplitudeClient&()>;

    static constexpr const char* TotalNumberOfSessionsKey = "TotalNumberofSessions";
    // Kinds never sent to this recorder's service.
    static const std::set<std::type_index>& Blocklist();

    Amplitude(std::shared_ptr<Telemetry::IBackend> telemetry, SessionCountSource gameManager,
              ClientSource client = nullptr);

    void Initialize() override;
    void Record(const IEvent& event) override;
    void RecordUserProperty(const IUserProperty& property) override;

    bool Initialized() const { return initialized_; }
    int32_t CurrentSessions() const { return currentSessions_; }
    // The working map between events: only the session count once initialised, else empty.
    const Data& PendingEventData() const { return eventData_; }

private:
    bool IsBlocked(const RecordType& type) const;
    // Removes every entry of the working map except the session count.
    void ClearEventData();

    std::shared_ptr<Telemetry::IBackend> telemetry_;
    SessionCountSource gameManager_;
    ClientSource clientSource_;
    Data eventData_;
    Data userPropertyData_;
    std::vector<std::string> tempKeys_;
    Destination myType_;
    std::deque<std::pair<std::string, Data>> queuedEvents_;
    std::deque<Data> queuedProperties_;
    bool initialized_ = false;
    Platform::Analytics::AmplitudeClient* amplitudeInstance_ = nullptr;
    int32_t currentSessions_ = -1;
};

} // namespace Orvane::Tessary::Analytics::Recorders
