/*
 * Turns the JSON text of a timetable into 24 shared effect entries and picks the one for the hour
 * a clock shows. Read checks the shape of the text, builds one entry per list item and passes them
 * to the constructor, which fits them to the fixed array. An empty entry is a null pointer from
 * there on, so callers of GetCurrentEffect test the result before using it.
 */
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/GardenEffect.h"

#include "platform/Core/Clock.h"
#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Orvane::Tessary::BlossomBoosts {

namespace {

// A text member of an effect; absent counts as empty.
std::string EffectText(const nlohmann::json& effect, const char* key, size_t index) {
    auto it = effect.find(key);
    if (it == effect.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw std::runtime_error("garden effect " + std::to_string(index) + ": \"" + key + "\" is no text");
    return it->get<std::string>();
}

} // namespace

GardenEffectTimetable::GardenEffectTimetable(std::vector<Entry> gardenEffects) {
    // Slots past the end of a short list keep the null they were initialised with.
    for (size_t hour = 0; hour < HoursPerDay && hour < gardenEffects.size(); ++hour)
        gardenEffects_[hour] = std::move(gardenEffects[hour]);
}

GardenEffectTimetable::Entry
GardenEffectTimetable::GetCurrentEffect(const Platform::Core::IClock& clock) const {
    return gardenEffects_[static_cast<size_t>(clock.Now().Hour()) % HoursPerDay];
}

GardenEffectTimetable GardenEffectTimetable::Read(
    const std::string& text,
    const std::function<const Platform::Engine::Template*(const std::string&)>& templates) {
    nlohmann::json value = Platform::JsonInput::Parse(text);
    if (!value.is_object())
        throw std::runtime_error("a garden effect timetable is a JSON object");
    auto list = value.find("gardenEffects");
    if (list == value.end() || !list->is_array())
        throw std::runtime_error("a garden effect timetable needs the list \"gardenEffects\"");
    std::vector<Entry> entries;
    // Items from index 24 on are not looked at, so a malformed one there does not throw.
    for (size_t i = 0; i < list->size() && i < HoursPerDay; ++i) {
        const auto& item = (*list)[i];
        if (item.is_null()) {
            // A null still takes its slot; dropping it would shift every later effect to an
            // earlier hour.
            entries.emplace_back();
            continue;
        }
        if (!item.is_object())
            throw std::runtime_error("garden effect " + std::to_string(i) + " is no object");
        auto effect = std::make_shared<GardenEffect>();
        effect->effectId = EffectText(item, "effectId", i);
        effect->effectName = EffectText(item, "effectName", i);
        std::string name = EffectText(item, "effectTemplate", i);
        // An empty std::function throws when called, hence the test of `templates` first.
        if (const auto* found = name.empty() || !templates ? nullptr : templates(name))
            effect->effectTemplate = *found;
        entries.push_back(std::move(effect));
    }
    return GardenEffectTimetable(std::move(entries));
}

} // namespace Orvane::Tessary::BlossomBoosts
