#pragma once
// StoryBeats::Installer (project-wide context, where the save system sees the save objects it binds):
// the save object "StoryBeatData" under its interfaces and the manager with the storylines the game
// knows.
//   ReadStorylineReferences   the storylines of a references file: {"storylines": [{"internalName": ..}]}

#include "game/StoryBeats/IManager.h"
#include "platform/DI/Interfaces.h"

#include <string>
#include <vector>

namespace Orvane::Tessary::StoryBeats {

// Throws std::runtime_error, naming what is wrong, for a file that is not such a list.
std::vector<StorylineReference> ReadStorylineReferences(const std::string& text);

class Installer final : public Platform::DI::Installer {
public:
    explicit Installer(std::vector<StorylineReference> storylines) : storylines_(std::move(storylines)) {}
    // The shipped references, "assets/story/Storylines.json".
    static std::vector<StorylineReference> Shipped();

    void InstallBindings(Platform::DI::Container& container) override;

private:
    std::vector<StorylineReference> storylines_;
};

} // namespace Orvane::Tessary::StoryBeats
