#pragma once
// What the room scene asks of the woodlands area for its expedition popups; the woodlands bind the
// real classes. Unbound, the room offers no expedition popup.
//   ISaveData                  (ISaveData.h) whether the opening or closing popup is due, and the
//                              mark that the opening popup was seen
//   IResources                 (IResources.h) the event-live and event-ended screens
//   IEventProgressSource       (EventProgress.h) the community progress the milestone check reads
//   MilestoneUnlockController  whether the player still has milestone unlocks to collect

#include "game/Woodlands/EventProgress.h"
#include "game/Woodlands/IResources.h"
#include "game/Woodlands/ISaveData.h"
#include "platform/Async/Task.h"

namespace Orvane::Tessary::Config::Data {
class Woodlands;
}
namespace Platform::Core {
class DateTime;
}
namespace Platform::Engine {
class Template;
}

namespace Orvane::Tessary::Woodlands {

class MilestoneUnlockController {
public:
    virtual ~MilestoneUnlockController() = default;
    virtual Platform::Async::Task<bool> PlayerHasPendingUnlocks(ISaveData& saveData,
                                                                IEventProgressSource& progress) = 0;
};

} // namespace Orvane::Tessary::Woodlands
