#include "game/Plants/UnlockPlantOnButton.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/Util/Log.h"

void UnlockPlantOnButton::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    OnButtonBase::InjectDependencies(gameManager);
    factory_ = std::move(factory);
}

void UnlockPlantOnButton::Start() {
    OnButtonBase::Start();
    auto* repository =
        gameManager_ ? dynamic_cast<PlantCardRepository*>(gameManager_->plantCardRepository.get()) : nullptr;
    auto controller =
        gameManager_
            ? std::dynamic_pointer_cast<PlantCardUnlockController>(gameManager_->PlantUnlockController)
            : nullptr;
    std::shared_ptr<PlantCard> card = repository ? repository->FindCardByID(plantCardID) : nullptr;
    if (!card || !controller) {
        Log::Error("The unlock button finds no card " + std::to_string(plantCardID) + " to unlock");
        return;
    }
    // The card's data lives as long as the card that holds it.
    unlocker_ = std::make_unique<PlantCardUnlocker>(std::shared_ptr<const PlantCardSO>(card, &card->Data()),
                                                    std::move(controller));
}

void UnlockPlantOnButton::OnPressed() {
    if (!unlocker_)
        return;
    PlantCardUnlocker::Popups popups;
    popups.factory = factory_;
    popups.canvas = canvas;
    popups.newPlantDialogue = newPlantDialogue;
    popups.fullCardImage = fullCardImage;
    popups.confirmation = confirmation;
    popups.repository = dynamic_cast<PlantCardRepository*>(gameManager_->plantCardRepository.get());
    popups.host = gameManager_.get();
    unlocker_->UnlockPlant(popups);
}
