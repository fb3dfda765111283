#pragma once
// PlantCardUnlockSave: one unlocked plant card with its claimed and unclaimed stages, as stored in the
// classic game state.
#include <cstdint>
#include <optional>
#include <vector>

class PlantCardUnlockSave {
public:
    int32_t PlantID = 0;
    bool PlantCardJustUnlocked = false;
    std::vector<int32_t> UnlockedStageIDs;
    std::vector<int32_t> UnclaimedStageIDs;

    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("PlantID", self.PlantID);
        v("PlantCardJustUnlocked", self.PlantCardJustUnlocked);
        v("UnlockedStageIDs", self.UnlockedStageIDs);
        v("UnclaimedStageIDs", self.UnclaimedStageIDs);
    }
    bool operator==(const PlantCardUnlockSave&) const = default;
};
