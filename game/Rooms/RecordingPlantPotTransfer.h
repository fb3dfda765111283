#pragma once
// RecordingPlantPotTransfer: an IPlantPotTransfer that keeps every call, for tests.

#include "game/Hub/IPlantPotTransfer.h"

#include <string>
#include <utility>
#include <vector>

class RecordingPlantPotTransfer final : public IPlantPotTransfer {
public:
    struct Call {
        int potID;
        std::string plantId;
        bool operator==(const Call&) const = default;
    };
    void ChangePotFromCurrentPlantToGreenhouse(int potID, const std::string& plantId) override {
        calls.push_back({potID, plantId});
    }
    std::vector<Call> calls;
};
