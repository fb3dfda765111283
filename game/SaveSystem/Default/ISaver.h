#pragma once
// Default::ISaver: what save objects and features ask of the background saver.

#include "game/SaveSystem/ISaveSystem.h"

namespace Orvane::Tessary::SaveSystem {
class ISaveSystemData;
}

namespace Orvane::Tessary::SaveSystem::Default {

class ISaver {
public:
    virtual ~ISaver() = default;
    virtual ISaveSystem::SaveState LocalSaveState() const = 0;
    // Raised after the state changes (not on shut-down), with the new state.
    virtual Platform::Event<ISaveSystem::SaveState>& OnLocalSaveStateChanged() = 0;
    virtual void SetDirty(ISaveSystemData& object) = 0;
    // Makes the next tick check at once.
    virtual void SaveASAP() = 0;
};

} // namespace Orvane::Tessary::SaveSystem::Default
