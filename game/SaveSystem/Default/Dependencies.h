#pragma once
// What the saver needs of neighbouring services, as small interfaces; the game's own services
// (the application, the account manager) are adapted to these when composed.
//
// - IApplicationEvents: the application's focus changes and quit request.
// - IAccountEvents: the backend's confirmation that the player's account was deleted.

#include "platform/Core/Event.h"

namespace Orvane::Tessary::SaveSystem::Default {

class IApplicationEvents {
public:
    virtual ~IApplicationEvents() = default;
    virtual Platform::Event<bool>& FocusChanged() = 0; // true when the app has focus
    virtual Platform::Event<>& Quitting() = 0;
};

class IAccountEvents {
public:
    virtual ~IAccountEvents() = default;
    virtual Platform::Event<>& OnNetworkAccountDeleted() = 0;
};

} // namespace Orvane::Tessary::SaveSystem::Default
