#pragma once
// What the room scene asks of the woodlands area for its expedition popups; the woodlands bind the
// real classes. Unbound, the room offers no expedition popup.
//   ISaveData                  (ISaveData.h) whether the opening or closing popup is due, and the
//                              mark that the opening popup was seen
//   IResources                 (IResources.h) the event-live and event-ended screens
//   IEventProgressSource       (EventProgress.h) the community progress the milestone check reads
// MilestoneUnlockController::PlayerHasPendingUnlocks (MilestoneUnlockController.h) tells whether
// unlocks still wait for the player's next woodlands visit.

#include "game/Woodlands/EventProgress.h"
#include "game/Woodlands/IResources.h"
#include "game/Woodlands/ISaveData.h"
