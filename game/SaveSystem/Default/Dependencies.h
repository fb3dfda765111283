#pragma once
// What the save layer needs of neighbouring services, as small interfaces; the game's own services
// (the classic store, the application, the account manager) are adapted to these when composed.
//
// - IClassicFilesCheck: the start-up corruption check of the classic save files.
// - IApplicationEvents: the application's focus changes and quit request.
// - IAccountEvents: the backend's confirmation that the player's account was deleted.

#include "platform/Core/Event.h"

namespace Orvane::Tessary::SaveSystem::Default {

class IClassicFilesCheck {
public:
    virtual ~IClassicFilesCheck() = default;
    // True when a classic file in use is damaged.
    virtual bool CheckClassicFilesForCorruption() = 0;
};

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
