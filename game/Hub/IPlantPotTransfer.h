#pragma once
// IPlantPotTransfer: moving the pot record of the current plant to a plant that enters the greenhouse
// (`UIManagementModel.ChangePotFromCurrentPlantToGreenhouse`), until the pot collection lands.
// RecordingPlantPotTransfer (beside it) keeps the calls, for tests.

#include <string>

class IPlantPotTransfer {
public:
    virtual ~IPlantPotTransfer() = default;
    // A pot of 0 or more stops being equipped on the current plant and is equipped on the greenhouse
    // plant with that `Id`, and the pot collection is saved; -1 (the default pot) does nothing.
    virtual void ChangePotFromCurrentPlantToGreenhouse(int potID, const std::string& greenhousePlantId) = 0;
};
