#pragma once
// IPlantGameManager: what the plant needs of the game manager: writing a flag of the classic game state
// by name (turning thirsty from content sets "SnapFilled").

#include <string>

class IPlantGameManager {
public:
    virtual ~IPlantGameManager() = default;
    virtual void SetGameStateValue(const std::string& name, bool value) = 0;
};
