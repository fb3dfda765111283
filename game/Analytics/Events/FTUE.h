/*
 * Describes the start and end of tutorials and introductions as analytics records. A recorder asks
 * a record for its EventName and then lets PopulateData fill its map. CommunityEventName is the
 * default for both community-event records and also the value the woodlands events add, so
 * changing it alters all of them together.
 */
#pragma once
// First-time experience events.

#include "game/Analytics/IEvent.h"

namespace Orvane::Tessary::Analytics::Events::FTUE {

// The community event whose introduction the woodlands events name.
inline constexpr const char* CommunityEventName = "ZuzidOzavirodor";

class NewTutorialStarted final : public Event<NewTutorialStarted> {
public:
    explicit NewTutorialStarted(bool upgradedSaveFile) : UpgradedSaveFile(upgradedSaveFile) {}
    void PopulateData(Data& data, Destination) const override { data.Set("UpgradeUser", UpgradedSaveFile); }
    bool UpgradedSaveFile;
};

class NewTutorialEnded final : public Event<NewTutorialEnded> {
public:
    // AppsFlyer gets its own event name; any other destination gets the class name,
    // NewTutorialEnded. No data goes with either, since PopulateData keeps its empty default.
    std::string EventName(Destination destination) const override {
        return IsAppsFlyer(destination) ? "af_tutorial_completion" : Type().simpleName;
    }
};

class OnDemandTutorialTriggered final : public Event<OnDemandTutorialTriggered> {
public:
    explicit OnDemandTutorialTriggered(std::string tutorialName) : TutorialName(std::move(tutorialName)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("TutorialName", TutorialName); }
    std::string TutorialName;
};

// EventNameValue holds the record's EventName field (the name is taken by the record's own EventName).
class CommunityEventFTUEStarted final : public Event<CommunityEventFTUEStarted> {
public:
    // Built without an argument, the record names the shared constant; a caller's own text
    // replaces it.
    explicit CommunityEventFTUEStarted(std::string eventName = CommunityEventName)
        : EventNameValue(std::move(eventName)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("EventName", EventNameValue); }
    std::string EventNameValue;
};

class CommunityEventFTUEEnded final : public Event<CommunityEventFTUEEnded> {
public:
    explicit CommunityEventFTUEEnded(std::string eventName = CommunityEventName)
        : EventNameValue(std::move(eventName)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("EventName", EventNameValue); }
    std::string EventNameValue;
};

// Carries no data: the event name, taken from the class, is the whole report.
class SocialEndWateringFTUE final : public Event<SocialEndWateringFTUE> {};

} // namespace Orvane::Tessary::Analytics::Events::FTUE
