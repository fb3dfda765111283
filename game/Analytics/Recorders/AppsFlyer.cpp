/*
 * Sends only the record kinds on a fixed list to AppsFlyer, with every value turned into text.
 * Record fills a typed map, converts it into key and text pairs, then sends the pairs or queues a
 * copy; Initialize later sends the queue in arrival order. Both working containers are members
 * that Record empties at its end, ready for the next event. IsAppsFlyer lets records recognise
 * this recorder by the type it passes as destination.
 */
#include "game/Analytics/Recorders/AppsFlyer.h"

#include "game/Analytics/Events/Account.h"
#include "game/Analytics/Events/ApplicationLifecycle.h"
#include "game/Analytics/Events/FTUE.h"
#include "game/Analytics/Events/GameInteractions.h"

#include <fmt/format.h>

namespace Orvane::Tessary::Analytics {

bool IsAppsFlyer(Destination destination) {
    // Matches the myType_ that Record passes to EventName and PopulateData. If the two differed,
    // records such as NewTutorialEnded would give this recorder their general names.
    return destination == std::type_index(typeid(Recorders::AppsFlyer));
}

namespace Recorders {

// Record drops any kind outside this list, so a new kind meant for AppsFlyer needs its type added
// here.
AppsFlyer::AppsFlyer(std::shared_ptr<Telemetry::IBackend> telemetry, ClientSource client)
    : allowList_{typeid(Events::ApplicationLifecycle::NewInstall),
                 typeid(Events::Account::AcceptPrivacyPolicy),
                 typeid(Events::FTUE::NewTutorialEnded),
                 typeid(Events::Account::UserLinkedAccount),
                 typeid(Events::GameInteractions::UnlockDecorationRoom),
                 typeid(Events::Account::PlantCardUnlocked)},
      telemetry_(std::move(telemetry)), clientSource_(std::move(client)), myType_(typeid(AppsFlyer)) {}

std::string AppsFlyer::ToText(const Value& value) {
    struct Visitor {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(uint32_t v) const { return std::to_string(v); }
        // std::to_string would turn a bool into 1 or 0; this overload gives words instead.
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        // A list of "a" and "b" becomes "a, b", and an empty list becomes an empty string.
        std::string operator()(const std::vector<std::string>& v) const {
            return fmt::format("{}", fmt::join(v, ", "));
        }
    };
    return std::visit(Visitor{}, value);
}

void AppsFlyer::Record(const IEvent& event) {
    const auto& type = event.Type();
    if (!allowList_.contains(type.id)) {
        telemetry_->LogMessage(
            fmt::format("{0} is ignoring type {1} because it is blacklisted for this analytics recorder.",
                        RecordType::Of<AppsFlyer>().simpleName, type.fullName),
            Telemetry::LogLevel::Info);
        return;
    }
    auto name = event.EventName(myType_);
    event.PopulateData(tempEventData_, myType_);
    for (const auto& [key, value] : tempEventData_)
        eventData_.emplace_back(key, ToText(value));
    if (initialized_) {
        auto& client =
            clientSource_ ? clientSource_() : Platform::Analytics::AppsFlyerClient::DefaultInstance();
        client.SendEvent(name, eventData_);
    } else {
        queuedEvents_.emplace_back(std::move(name), eventData_);
    }
    tempEventData_.Clear();
    eventData_.clear();
}

void AppsFlyer::Initialize() {
    initialized_ = true;
    auto& client = clientSource_ ? clientSource_() : Platform::Analytics::AppsFlyerClient::DefaultInstance();
    while (!queuedEvents_.empty()) {
        // Moved out before the pop, which destroys the queue's front element.
        auto [name, data] = std::move(queuedEvents_.front());
        queuedEvents_.pop_front();
        client.SendEvent(name, data);
    }
}

} // namespace Recorders
} // namespace Orvane::Tessary::Analytics
