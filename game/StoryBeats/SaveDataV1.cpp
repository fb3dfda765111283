/*
 * Holds the last played beat per storyline and the granted storylines, and converts both to and
 * from JSON. EnableStoryline and IncrementBeatFor change the data and mark the object dirty;
 * FillFromJson replaces the contents after the whole input has been checked.
 */
#include "game/StoryBeats/SaveDataV1.h"

#include "platform/Core/JsonInput.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::StoryBeats {

nlohmann::ordered_json SaveDataV1::ToJson() const {
    // Made an object at the start, so that having no beats writes {} and not null, which
    // FillFromJson would refuse.
    nlohmann::ordered_json beats = nlohmann::ordered_json::object();
    for (const auto& [storyline, index] : lastStoryBeats_)
        beats[storyline] = index;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["lastStoryBeats"] = std::move(beats);
    json["storylineEntitlements"] = storylineEntitlements_;
    return json;
}

void SaveDataV1::FillFromJson(const nlohmann::json& json) {
    if (!json.is_object())
        throw std::runtime_error("the story beat data is not an object");
    // Read into locals first: a throw further down leaves the current data untouched. A missing
    // member is no error and leaves its local empty, so the old contents are still replaced.
    std::map<std::string, int32_t> beats;
    if (auto it = json.find("lastStoryBeats"); it != json.end()) {
        if (!it->is_object())
            throw std::runtime_error("\"lastStoryBeats\" is not an object");
        for (const auto& [storyline, value] : it->items()) {
            auto index = Platform::JsonInput::WholeNumber<int32_t>(value);
            if (!index)
                throw std::runtime_error("the last beat of storyline \"" + storyline +
                                         "\" is not a 32-bit whole number");
            beats[storyline] = *index;
        }
    }
    std::vector<std::string> entitlements;
    if (auto it = json.find("storylineEntitlements"); it != json.end()) {
        if (!it->is_array())
            throw std::runtime_error("\"storylineEntitlements\" is not a list");
        for (const auto& name : *it) {
            if (!name.is_string())
                throw std::runtime_error("\"storylineEntitlements\" holds something other than a name");
            // A repeated name keeps its first position and is not added again, in line with
            // EnableStoryline, which lists a storyline once.
            if (std::find(entitlements.begin(), entitlements.end(), name.get<std::string>()) ==
                entitlements.end())
                entitlements.push_back(name.get<std::string>());
        }
    }
    lastStoryBeats_ = std::move(beats);
    storylineEntitlements_ = std::move(entitlements);
}

void SaveDataV1::CloneTo(SaveDataV1& destination) const {
    destination.lastStoryBeats_ = lastStoryBeats_;
    destination.storylineEntitlements_ = storylineEntitlements_;
}

int SaveDataV1::LastPlayedBeatFor(const std::string& storyline) const {
    auto it = lastStoryBeats_.find(storyline);
    return it == lastStoryBeats_.end() ? -1 : it->second;
}

void SaveDataV1::EnableStoryline(const std::string& storyline) {
    if (std::find(storylineEntitlements_.begin(), storylineEntitlements_.end(), storyline) !=
        storylineEntitlements_.end())
        return;
    storylineEntitlements_.push_back(storyline);
    MarkDirty();
}

void SaveDataV1::IncrementBeatFor(const std::string& storyline) {
    // A new storyline gets 0 and is not raised further, so the first call gives 0 and the second
    // 1. At INT32_MAX the index stays, since adding 1 would overflow.
    auto [it, added] = lastStoryBeats_.try_emplace(storyline, 0);
    if (!added && it->second < INT32_MAX)
        ++it->second;
    MarkDirty();
}

} // namespace Orvane::Tessary::StoryBeats
