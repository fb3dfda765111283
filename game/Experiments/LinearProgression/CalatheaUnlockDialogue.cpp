#include "game/Experiments/LinearProgression/CalatheaUnlockDialogue.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Experiments/LinearProgression/LinearProgressionController.h"
#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/Util/Log.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Orvane::Tessary::Experiments::LinearProgression {

void CalatheaUnlockDialogue::InjectDependencies(
    Platform::DI::Optional<PlayerState::IProgression> progression,
    Platform::DI::Optional<LinearProgressionController> controller,
    Platform::DI::Optional<Platform::Yarn::DialogueRunner> runner,
    Platform::DI::Optional<Dialogue::IDialogueManager> dialogue,
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory) {
    progression_ = progression;
    controller_ = controller;
    runner_ = runner;
    dialogue_ = dialogue;
    gameManager_ = gameManager;
    factory_ = factory;
}

void CalatheaUnlockDialogue::OnEnable() {
    if (runner_)
        command_ = runner_->AddCommandHandler(RewardCalatheaCommand, [this] { RewardCalathea(); });
}

void CalatheaUnlockDialogue::OnDisable() {
    command_ = {};
}

void CalatheaUnlockDialogue::Start() {
    auto* repository =
        gameManager_ ? dynamic_cast<PlantCardRepository*>(gameManager_->plantCardRepository.get()) : nullptr;
    auto unlock =
        gameManager_
            ? std::dynamic_pointer_cast<PlantCardUnlockController>(gameManager_->PlantUnlockController)
            : nullptr;
    std::shared_ptr<PlantCard> card = repository ? repository->FindCardByID(plantCardID) : nullptr;
    if (card && unlock)
        // The card's data lives as long as the card that holds it.
        unlocker_ = std::make_unique<PlantCardUnlocker>(
            std::shared_ptr<const PlantCardSO>(card, &card->Data()), std::move(unlock));
    else
        Log::Error("The Calathea dialogue finds no card " + std::to_string(plantCardID) + " to unlock");
    if (controller_ && controller_->PlayCalatheaDialogue() && dialogue_)
        dialogue_->StartDialogue(nodeName);
}

void CalatheaUnlockDialogue::RewardCalathea() {
    // Without its card the plant level stays pending, to be collected again from the journal.
    if (!unlocker_) {
        Log::Error("The Calathea dialogue has no card to give; the plant reward stays pending");
        return;
    }
    {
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
    if (controller_)
        controller_->ClaimCalathea();
}

} // namespace Orvane::Tessary::Experiments::LinearProgression
