#pragma once
// StoryBeats::ISaveData: the story-beat save object as the rewards see it. EnableStoryline entitles the
// player to a storyline by its internal name (a name already entitled changes nothing); the story
// beats then offer it.

#include <string>

namespace Orvane::Tessary::StoryBeats {

class ISaveData {
public:
    virtual ~ISaveData() = default;
    virtual void EnableStoryline(const std::string& storyline) = 0;
};

} // namespace Orvane::Tessary::StoryBeats
