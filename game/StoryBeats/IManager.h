#pragma once
// StoryBeats::IManager: storylines told beat by beat. The configuration releases beats up to its
// current one; the player plays the next unread beat, one at a time.
//   StorylineReference   a storyline the game knows, by the name the configuration gives it

#include "platform/Core/Event.h"

#include <functional>
#include <string>

namespace Orvane::Tessary::StoryBeats {

struct StorylineReference {
    std::string internalName;
};

class IManager {
public:
    virtual ~IManager() = default;
    virtual void PlayNextBeatFor(const StorylineReference& storyline) = 0;
    virtual bool BeatsRemainingFor(const StorylineReference& storyline) = 0;
    [[nodiscard]] virtual Platform::Subscription
    OnBeatsRemainingChanged(std::function<void(const StorylineReference&, bool)> handler) = 0;
    virtual bool UserEntitledTo(const StorylineReference& storyline) = 0;
    [[nodiscard]] virtual Platform::Subscription
    OnUserEntitlementsChanged(std::function<void(const StorylineReference&, bool)> handler) = 0;
    [[nodiscard]] virtual Platform::Subscription
    OnNoMoreBeatsLeft(std::function<void(const StorylineReference&)> handler) = 0;
};

} // namespace Orvane::Tessary::StoryBeats
