/*
 * Matches the known storylines with the configured beats and plays the next unread one through the
 * dialogue manager. SetUp fills the map in which the queries and PlayNextBeatFor look storylines
 * up; progress stays in the save data and is read afresh on each call. A successful start sets the
 * current storyline and subscribes to the end of the dialogue, which leads to BeatFinished. That
 * counts the beat, records it and clears the current storyline, so that the next play can start.
 */
#include "game/StoryBeats/Manager.h"

#include "game/Analytics/Events/StoryBeats.h"
#include "game/Analytics/IService.h"
#include "game/Config/IContainer.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/StoryBeats/ISaveData.h"
#include "game/Telemetry/IBackend.h"

#include <algorithm>

namespace Orvane::Tessary::StoryBeats {

namespace {
const std::string UnknownStoryline = "Unknown storyline ";
}

Manager::Manager(std::vector<StorylineReference> storylineReferences, std::shared_ptr<ISaveData> saveData,
                 std::shared_ptr<Config::IContainer> config,
                 std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                 Platform::DI::Optional<Telemetry::IBackend> telemetry,
                 std::shared_ptr<Analytics::IService> analytics)
    : saveData_(std::move(saveData)), config_(std::move(config)), dialogue_(std::move(dialogue)),
      telemetry_(telemetry.Ptr()), analytics_(std::move(analytics)),
      storylineReferences_(std::move(storylineReferences)) {
    SetUp(config_->Config());
    if (!config_->Ready()) {
        // The configuration may keep the callback beyond this object's life. alive_ dies with the
        // manager, so the weak pointer tells the callback whether this can still be used.
        std::weak_ptr<bool> alive = alive_;
        config_->OnReadyOrNow([this, alive](Config::IContainer& container) {
            if (alive.lock())
                SetUp(container.Config());
        });
    }
}

Manager::~Manager() = default;

void Manager::LogError(const std::string& message) const {
    if (telemetry_)
        telemetry_->LogMessage(message, Telemetry::LogLevel::Error);
}

// Builds a whole new map in a local and moves it in at the end, so storylines absent from the new
// configuration are dropped.
void Manager::SetUp(const Config::ConfigRoot& config) {
    std::map<std::string, StorylineReference> references;
    for (const StorylineReference& reference : storylineReferences_)
        if (!references.emplace(reference.internalName, reference).second)
            LogError("Storyline references contain multiple storylines with the internal name '" +
                     reference.internalName + "'");
    // The configuration's storylines are a map by name: one entry per name, so the "multiple
    // storylines" case of a list cannot arise here.
    std::map<std::string, StorylineData> map;
    for (const auto& [name, storyline] : config.StoryBeats.Storylines) {
        auto reference = references.find(name);
        if (reference == references.end()) {
            LogError("Config contains a storyline the Story Beat Manager doesn't know about: '" + name + "'");
            continue;
        }
        StorylineData data{reference->second, storyline.YarnNodesForBeats, storyline.CurrentBeat};
        const int beats = static_cast<int>(data.Beats.size());
        // Keeps CurrentBeat a valid index or below zero: with 10 beats a release of 12 becomes 9,
        // and with no beats a release of 0 becomes -1, which leaves nothing to play. The cast to
        // int matters: compared with an unsigned size, -1 would count as past the end.
        if (data.CurrentBeat >= beats) {
            LogError("Storyline '" + name + "' releases beat " + std::to_string(data.CurrentBeat) +
                     " but has " + std::to_string(beats) + " beats: the last one counts as the current beat");
            data.CurrentBeat = beats - 1;
        }
        map.emplace(name, std::move(data));
    }
    storylineMap_ = std::move(map);
}

bool Manager::BeatsRemainingFor(const StorylineReference& storyline) {
    auto it = storylineMap_.find(storyline.internalName);
    if (it == storylineMap_.end()) {
        LogError(UnknownStoryline + storyline.internalName);
        return false;
    }
    // Both are indexes from 0 with -1 for none: last played 1 against current 2 leaves one beat, 2
    // against 2 leaves none.
    return saveData_->LastPlayedBeatFor(storyline.internalName) < it->second.CurrentBeat;
}

bool Manager::UserEntitledTo(const StorylineReference& storyline) {
    if (!storylineMap_.contains(storyline.internalName)) {
        LogError(UnknownStoryline + storyline.internalName);
        return false;
    }
    const auto& entitled = saveData_->EntitledStorylines();
    return std::find(entitled.begin(), entitled.end(), storyline.internalName) != entitled.end();
}

void Manager::PlayNextBeatFor(const StorylineReference& storyline) {
    auto it = storylineMap_.find(storyline.internalName);
    if (it == storylineMap_.end()) {
        LogError(UnknownStoryline + storyline.internalName);
        return;
    }
    if (currentStorylineRef_)
        return; // a beat plays: one at a time
    if (!BeatsRemainingFor(storyline)) {
        noMoreBeatsLeft_.Invoke(it->second.Reference);
        return;
    }
    // The last played index is below CurrentBeat here, so adding 1 cannot overflow. The range test
    // still matters for loaded save data, which may hold any 32-bit number: -5 would give next -4.
    const int next = saveData_->LastPlayedBeatFor(storyline.internalName) + 1;
    if (next < 0 || next >= static_cast<int>(it->second.Beats.size()))
        return;
    // The handler goes on only when the beat's dialogue started: a refused start counts nothing.
    if (!dialogue_->TryStartDialogue(it->second.Beats[static_cast<size_t>(next)]))
        return;
    currentStorylineRef_ = it->second.Reference;
    beatFinished_ = dialogue_->OnCurrentDialogueComplete([this] { BeatFinished(); });
}

void Manager::BeatFinished() {
    if (!currentStorylineRef_)
        return;
    const StorylineReference storyline = *currentStorylineRef_;
    const std::string& name = storyline.internalName;
    // Counted first, so that the comparison below and the analytics see the new index.
    // currentStorylineRef_ stays set until the end, so a handler that calls PlayNextBeatFor from
    // the event starts no new beat.
    saveData_->IncrementBeatFor(name);
    // The map may have been rebuilt without this storyline while its dialogue ran; the beat is
    // still counted and recorded.
    auto it = storylineMap_.find(name);
    if (it == storylineMap_.end())
        LogError("Could not find storylinedata for '" + name + "' ? This should never happen storyline ");
    else if (saveData_->LastPlayedBeatFor(name) >= it->second.CurrentBeat)
        beatsRemainingChanged_.Invoke(storyline, false);
    if (analytics_)
        analytics_->Record(
            Analytics::Events::StoryBeats::StoryBeatRead(name, saveData_->LastPlayedBeatFor(name)));
    currentStorylineRef_.reset();
    beatFinished_.Reset();
}

Platform::Subscription
Manager::OnBeatsRemainingChanged(std::function<void(const StorylineReference&, bool)> handler) {
    return beatsRemainingChanged_.Add(std::move(handler));
}

Platform::Subscription
Manager::OnUserEntitlementsChanged(std::function<void(const StorylineReference&, bool)> handler) {
    return userEntitlementsChanged_.Add(std::move(handler));
}

Platform::Subscription Manager::OnNoMoreBeatsLeft(std::function<void(const StorylineReference&)> handler) {
    return noMoreBeatsLeft_.Add(std::move(handler));
}

} // namespace Orvane::Tessary::StoryBeats
