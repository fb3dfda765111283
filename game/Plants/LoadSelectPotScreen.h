#pragma once
// The pot selection screen, as the close-up opens it until the rooms' own screen lands: a
// screen with a canvas of its own that shows the plant's pots and a way back.
//   LoadSelectPotScreen       the screen's controller, on its root; set its two fields before it shows
//   SelectPotScreenTemplate   the placeholder screen: a title and a back button

#include "platform/Engine/Component.h"
#include "platform/Engine/Template.h"

#include <functional>

class ILSystemPlantDisplayModel;
namespace Platform::Engine {
class GameObject;
}

class LoadSelectPotScreen final : public Platform::Engine::Component {
public:
    static constexpr double FadeSeconds = 0.5;

    // The plant whose pot is chosen: a chosen pot is equipped through its SetPotID.
    ILSystemPlantDisplayModel* plantDisplayModel = nullptr;
    // The player leaves the screen: called with the screen's own object and the black panel it faded
    // in (a child of the screen). The caller destroys the screen and fades back in with the panel.
    std::function<void(Platform::Engine::GameObject& screen, Platform::Engine::GameObject& blackPanel)>
        BackToSceneCallback;
    Platform::Engine::Template BlackPanelTemplate;

    // Equips the pot on the plant.
    void SelectPot(int potID);
    // A black panel fades in over the screen, then the callback; a second press does nothing.
    void BackButtonPressed();

private:
    void Leave(Platform::Engine::GameObject& blackPanel);

    bool leaving_ = false;
};

Platform::Engine::Template SelectPotScreenTemplate(Platform::Engine::Template blackPanel);
