#pragma once
// UnlockPlantOnButton: a button that unlocks one card and presents it in the three unlock popups
// (PlantCardUnlocker.UnlockPlant) under `canvas`. The unlocker is made when the button wakes, for the
// card with plantCardID among the game manager's cards.

#include "game/Plants/PlantCardUnlocker.h"
#include "game/UI/OnButtonBase.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>

class UnlockPlantOnButton final : public OnButtonBase {
public:
    int plantCardID = 0;
    Platform::Engine::Ref<Platform::Engine::GameObject> canvas;
    Platform::Engine::Template newPlantDialogue;
    Platform::Engine::Template fullCardImage;
    Platform::Engine::Template confirmation;

    void
    InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    const PlantCardUnlocker* Unlocker() const { return unlocker_.get(); }

protected:
    void Start() override;
    void OnPressed() override;

private:
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::unique_ptr<PlantCardUnlocker> unlocker_;
};
