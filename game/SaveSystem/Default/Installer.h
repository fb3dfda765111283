#pragma once
// Default::Installer: the versioned save layer in the project-wide context.
//
// Binds SyncerLocalStateV1 (also as a save object), DefaultFactory, Loader, the classic store's
// Loader, the Saver, the PlayFabSyncer (when a backend client is bound), and the Interface facade (its
// error screens are bound by UI::SaveErrors::Installer). After the container is built, every
// bound save object gets the loader and the saver, and the saver is initialised; the saver is ticked
// every frame with the container. The syncer, the account manager and the device clock are used when
// bound; the focus and quit events come from IApplicationEvents, which must be bound (the
// application's own adapter, EngineApplicationEvents, in the game).
// Features bind their own save objects as ISaveSystemData in the same container.

#include "platform/DI/Interfaces.h"

namespace Orvane::Tessary::SaveSystem::Default {

class Installer final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

} // namespace Orvane::Tessary::SaveSystem::Default
