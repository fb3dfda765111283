#pragma once
// Woodlands::IResources: the woodlands' screens and the milestone dialogue, in slot order: the special
// guest's reward screen, the pre-event popup, the intermediate and final milestone reward screens, the
// node played after a milestone unlock, and the room's event-live and event-ended popups.

#include "platform/Engine/Template.h"

#include <string>

namespace Orvane::Tessary::Woodlands {

class IResources {
public:
    virtual ~IResources() = default;
    virtual const Platform::Engine::Template& SpecialGuestRewardModal() const = 0;
    virtual const Platform::Engine::Template& PreEventPopup() const = 0;
    virtual const Platform::Engine::Template& ZuzidOzavirodorIntermediateMilestoneUnlockModal() const = 0;
    virtual const Platform::Engine::Template& ZuzidOzavirodorFinalMilestoneUnlockModal() const = 0;
    virtual const std::string& MilestoneUnlockDialogueKey() const = 0;
    virtual const Platform::Engine::Template& EventLivePopup() const = 0;
    virtual const Platform::Engine::Template& EventEndedPopup() const = 0;
};

} // namespace Orvane::Tessary::Woodlands
