#pragma once
// StoryBeats::ISaveData: what the player has of each storyline: the storylines they are entitled to
// (in the order granted) and, per storyline, the index of the last beat played.

#include <string>
#include <vector>

namespace Orvane::Tessary::StoryBeats {

class ISaveData {
public:
    virtual ~ISaveData() = default;
    virtual const std::vector<std::string>& EntitledStorylines() const = 0;
    // The index of the last beat played, from 0; -1 when none was.
    virtual int LastPlayedBeatFor(const std::string& storyline) const = 0;
    // Adds the storyline unless the player already has it.
    virtual void EnableStoryline(const std::string& storyline) = 0;
    // Counts one more beat played: 0 for the first.
    virtual void IncrementBeatFor(const std::string& storyline) = 0;
};

} // namespace Orvane::Tessary::StoryBeats
