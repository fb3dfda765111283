/*
 * Fills a working map for each event and either sends it to the client or queues a copy until
 * Initialize. The session count is the one entry that stays in that map between events. Initialize
 * chooses the client, reads the count, then empties the queues, user properties before events.
 * Records of blocked kinds are logged and dropped before any data is filled.
 */
#include "game/Analytics/Recorders/Amplitude.h"

#include "game/Analytics/Events/ApplicationLifecycle.h"

#include <fmt/format.h>

namespace Orvane::Tessary::Analytics::Recorders {

const std::set<std::type_index>& Amplitude::Blocklist() {
    static const std::set<std::type_index> blocked{typeid(Events::ApplicationLifecycle::NewInstall)};
    return blocked;
}

Amplitude::Amplitude(std::shared_ptr<Telemetry::IBackend> telemetry, SessionCountSource gameManager,
                     ClientSource client)
    : telemetry_(std::move(telemetry)), gameManager_(std::move(gameManager)),
      clientSource_(std::move(client)), myType_(typeid(Amplitude)) {}

void Amplitude::Initialize() {
    initialized_ = true;
    // The address of the returned reference is kept for later calls, so a client from
    // clientSource_ must outlive this recorder's use of it.
    amplitudeInstance_ =
        clientSource_ ? &clientSource_() : &Platform::Analytics::AmplitudeClient::DefaultInstance();
    if (gameManager_) {
        // With no count available the field keeps its initial -1, and that value is sent.
        if (auto sessions = gameManager_())
            currentSessions_ = *sessions;
    }
    eventData_.Set(TotalNumberOfSessionsKey, currentSessions_);
    amplitudeInstance_->SetUserProperty(TotalNumberOfSessionsKey, currentSessions_);

    while (!queuedProperties_.empty()) {
        auto properties = std::move(queuedProperties_.front());
        queuedProperties_.pop_front();
        amplitudeInstance_->SetUserProperties(properties);
    }
    while (!queuedEvents_.empty()) {
        auto [name, data] = std::move(queuedEvents_.front());
        queuedEvents_.pop_front();
        // Queued maps were copied before the working map held the count, so each gets it here.
        data.Set(TotalNumberOfSessionsKey, currentSessions_);
        amplitudeInstance_->LogEvent(name, data);
    }
}

bool Amplitude::IsBlocked(const RecordType& type) const {
    if (!Blocklist().contains(type.id))
        return false;
    telemetry_->LogMessage(
        fmt::format("{0} is ignoring type {1} because it is blocked for this analytics recorder.",
                    RecordType::Of<Amplitude>().simpleName, type.fullName),
        Telemetry::LogLevel::Info);
    return true;
}

// A failure of one recording (a record or the client throwing) still empties the working map, so
// its entries never travel with a later event; the failure goes on to the caller.
void Amplitude::Record(const IEvent& event) {
    if (IsBlocked(event.Type()))
        return;
    try {
        auto name = event.EventName(myType_);
        event.PopulateData(eventData_, myType_);
        // Queueing copies the map, because the working one is cleared below and used again.
        if (initialized_)
            amplitudeInstance_->LogEvent(name, eventData_);
        else
            queuedEvents_.emplace_back(std::move(name), eventData_);
    } catch (...) {
        ClearEventData();
        throw;
    }
    ClearEventData();
}

void Amplitude::ClearEventData() {
    // Keys are gathered first and removed in a second pass, so the map isn't changed while it is
    // being walked.
    for (const auto& [key, value] : eventData_)
        if (key != TotalNumberOfSessionsKey)
            tempKeys_.push_back(key);
    for (const auto& key : tempKeys_)
        eventData_.Remove(key);
    tempKeys_.clear();
}

void Amplitude::RecordUserProperty(const IUserProperty& property) {
    if (IsBlocked(property.Type()))
        return;
    try {
        property.PopulateData(userPropertyData_, myType_);
        if (initialized_)
            amplitudeInstance_->SetUserProperties(userPropertyData_);
        else
            queuedProperties_.push_back(userPropertyData_);
    } catch (...) {
        userPropertyData_.Clear();
        throw;
    }
    // Unlike the event map, this one has no lasting entry, so it is cleared whole.
    userPropertyData_.Clear();
}

} // namespace Orvane::Tessary::Analytics::Recorders
