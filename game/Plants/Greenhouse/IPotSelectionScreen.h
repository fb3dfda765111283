#pragma once
// PotSelectionScreenBase: what the greenhouse needs of the pot selection screen (`LoadSelectPotScreen`)
// until it lands: the display model of the plant whose pot is chosen (a chosen pot goes through its
// SetPotID) and the action for leaving, called with the screen's own object and the black panel it
// faded in (the caller destroys the screen and fades back in).

#include "platform/Engine/Component.h"

#include <functional>

class ILSystemPlantDisplayModel;
namespace Platform::Engine {
class GameObject;
}

class PotSelectionScreenBase : public Platform::Engine::Component {
public:
    ILSystemPlantDisplayModel* plantDisplayModel = nullptr;
    std::function<void(Platform::Engine::GameObject& screen, Platform::Engine::GameObject* blackPanel)>
        BackToSceneCallback;
};
