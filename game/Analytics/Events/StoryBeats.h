/*
 * Reports which beat of which storyline was read, turning the stored index into a count from 1 as
 * it fills the recorder's map.
 */
#pragma once
// Story events.

#include "game/Analytics/IEvent.h"

#include <cstdint>
#include <string>

namespace Orvane::Tessary::Analytics::Events::StoryBeats {

class StoryBeatRead final : public Event<StoryBeatRead> {
public:
    StoryBeatRead(std::string storyline, int32_t storyBeatNo)
        : Storyline(std::move(storyline)), StoryBeatNo(storyBeatNo) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("Storyline", Storyline);
        // The first beat, held as 0, goes out as 1.
        data.Set("StoryBeatNo", StoryBeatNo + 1);
    }
    std::string Storyline;
    int32_t StoryBeatNo; // 0-based index of the beat; sent counting from 1
};

} // namespace Orvane::Tessary::Analytics::Events::StoryBeats
