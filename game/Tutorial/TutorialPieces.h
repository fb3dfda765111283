#pragma once
// The tutorial's reward dialogue, naming screen and new-card image, as the step machine makes them.
//   TutorialRewardDialogueTemplate  the reward dialogue; its root carries TutorialDisplayReward
//   TutorialNamingScreenTemplate    the naming screen; its root carries TutorialNamingUIManager
//   TutorialDisplayReward::Show     scales the dialogue in; its button gives the Vuzu plushie, then
//                                   the tutorial moves on and the dialogue goes
//   TutorialUnlockNewPlantCard      on the tutorial manager's object: ShowNewCardImage shows the card's
//                                   full image under `canvas`; a tap opens the unlock confirmation,
//                                   whose close moves the tutorial on

#include "platform/Engine/Component.h"
#include "platform/Engine/Template.h"

#include <memory>

class PlantCard;
namespace Platform::Engine {
class Transform;
}

Platform::Engine::Template TutorialRewardDialogueTemplate();
Platform::Engine::Template TutorialNamingScreenTemplate();

class TutorialDisplayReward : public Platform::Engine::Component {
public:
    void Show();
};

class TutorialUnlockNewPlantCard : public Platform::Engine::Component {
public:
    void ShowNewCardImage(std::shared_ptr<PlantCard> card, Platform::Engine::Transform& canvas);
};
