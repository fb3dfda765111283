#pragma once
// BlossomBoosts::GardenEffect: one effect a watering sends to a friend's garden: the id exchanged with
// the backend, a name for the people who edit the garden's data, and the template of the effect's
// scene object (its skeleton animation plays on track 0 as soon as the object exists).
//
// BlossomBoosts::GardenEffectTimetable: the effects of one flower type by local hour, exactly 24
// entries (entry h for the hour h); a list read with fewer is padded with empty entries, one with more
// is cut back to 24.

#include "platform/Engine/Template.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Core {
class IClock;
}

namespace Orvane::Tessary::BlossomBoosts {

class GardenEffect {
public:
    std::string effectName;
    std::string effectId;
    Platform::Engine::Template effectTemplate;

    const std::string& EffectName() const { return effectName; }
    const std::string& EffectId() const { return effectId; }
    const Platform::Engine::Template& EffectTemplate() const { return effectTemplate; }
};

class GardenEffectTimetable {
public:
    static constexpr size_t HoursPerDay = 24;
    using Entry = std::shared_ptr<const GardenEffect>;

    GardenEffectTimetable() = default;
    // Takes the first 24 entries, padding with empty ones.
    explicit GardenEffectTimetable(std::vector<Entry> gardenEffects);

    const std::array<Entry, HoursPerDay>& GardenEffects() const { return gardenEffects_; }
    // The entry of the clock's local hour now; empty where the timetable has none.
    Entry GetCurrentEffect(const Platform::Core::IClock& clock) const;

    // Reads a timetable of the garden's data:
    //   {"gardenEffects": [{"effectId": "...", "effectName": "...", "effectTemplate": "<template>"}, null,
    //   ...]}
    // `templates` finds a template by name (null when there is none: the effect keeps an empty
    // template). Throws std::runtime_error naming the fault for text of another form.
    static GardenEffectTimetable
    Read(const std::string& text,
         const std::function<const Platform::Engine::Template*(const std::string&)>& templates);

private:
    std::array<Entry, HoursPerDay> gardenEffects_{};
};

} // namespace Orvane::Tessary::BlossomBoosts
