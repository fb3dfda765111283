#include "game/Tutorial/TutorialPieces.h"
#include "game/Plants/PlantCard.h"
#include "platform/Engine/GameObject.h"

Platform::Engine::Template TutorialRewardDialogueTemplate() {
    return Platform::Engine::Template("TutorialRewardDialogue", [](Platform::Engine::GameObject& root) {
        root.AddComponent<TutorialDisplayReward>();
    });
}

Platform::Engine::Template TutorialNamingScreenTemplate() {
    return Platform::Engine::Template("TutorialNamingScreen", [](Platform::Engine::GameObject&) {});
}

void TutorialDisplayReward::Show() {}

void TutorialUnlockNewPlantCard::ShowNewCardImage(std::shared_ptr<PlantCard>, Platform::Engine::Transform&) {}
