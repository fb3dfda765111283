/*
 * Hands out letters and the plant reward, holding two pieces of state between calls: the id of the
 * letter waiting to be shown and the flag for the plant dialogue. RewardLetter sets the id and
 * raises the event; a later ShowLetter looks that id up among the sender's letters, displays it
 * and resets it to -1. Both store through AddToSenderLetters, and both report failures through
 * SendLetterError, which reads the active id.
 */
#include "game/Experiments/LinearProgression/LinearProgressionController.h"

#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/Item.h"
#include "game/Item/ItemSO.h"
#include "game/Item/NPCCollection.h"
#include "game/Letters/ReceiveLetterUIManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Progression/IProgression.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"

#include <string>

namespace Orvane::Tessary::Experiments::LinearProgression {

LinearProgressionController::LinearProgressionController(
    std::shared_ptr<const NPCSO> sender, CollectionSource collection,
    std::shared_ptr<Telemetry::IBackend> telemetry,
    std::shared_ptr<Navigation::ISceneTransition> sceneTransition,
    std::shared_ptr<PlayerState::IProgression> progression)
    : sender_(std::move(sender)), collection_(std::move(collection)), telemetry_(std::move(telemetry)),
      sceneTransition_(std::move(sceneTransition)), progression_(std::move(progression)) {}

std::shared_ptr<NPCCollection> LinearProgressionController::Collection() const {
    // The source is called afresh each time, so a collection that appears later is picked up. An
    // empty source counts as no collection.
    return collection_ ? collection_() : nullptr;
}

void LinearProgressionController::RewardLetter(int32_t id, bool addToCollection) {
    // Set before the event so that its handlers can read the new id. It stays set even when the
    // lookup below fails.
    activeLetter_ = id;
    rewardedLetter_.Invoke();
    if (!addToCollection)
        return;
    // A level table naming a letter the writer never wrote would store an id no screen can show.
    if (!FindLetter(id)) {
        SendLetterError();
        return;
    }
    // Comes after the lookup, so an unknown id leaves the collection untouched.
    UnlockQuilliamIfNecessary();
    if (auto collection = Collection())
        AddToSenderLetters(*collection, id);
}

void LinearProgressionController::ShowLetter(ReceiveLetterUIManager& letterUi) {
    ShowLetter(static_cast<NPCLetterUnlockController::ILetterReceiver*>(&letterUi));
}

void LinearProgressionController::ShowLetter(NPCLetterUnlockController::ILetterReceiver* letterUi) {
    // Each lookup depends on the one before it, so a null at any step ends in the single failure
    // branch below.
    std::shared_ptr<const StoryPieceItemSO> letter = letterUi ? FindLetter(activeLetter_) : nullptr;
    auto collection = letter ? Collection() : nullptr;
    auto character = collection && sender_ ? collection->GetNpc(sender_->ID) : nullptr;
    if (!letter || !character) {
        // Report before the reset: the breadcrumb quotes activeLetter_, which would otherwise read
        // -1 for any failed letter.
        SendLetterError();
        activeLetter_ = -1;
        return;
    }
    UnlockQuilliamIfNecessary();
    letterUi->DisplayNPCDialogue(character, std::make_shared<::Item>(letter));
    // Storing here as well covers letters handed out with addToCollection false.
    AddToSenderLetters(*collection, letter->ID);
    activeLetter_ = -1;
}

std::shared_ptr<const StoryPieceItemSO> LinearProgressionController::FindLetter(int32_t id) const {
    // Turns away -1, the value that stands for no waiting letter.
    if (id < 0 || !sender_)
        return nullptr;
    for (const auto& piece : sender_->letters)
        if (piece && piece->ID == id)
            return piece;
    return nullptr;
}

void LinearProgressionController::AddToSenderLetters(NPCCollection& collection, int32_t id) {
    if (auto character = sender_ ? collection.GetNpc(sender_->ID) : nullptr) {
        character->AddLetter(id);
        collection.Save();
    } else {
        Platform::Core::Console::Error(
            "LinearProgressionController: the letter writer is not a known character");
    }
}

void LinearProgressionController::RewardCalathea() {
    // Raised before the load, so the flag is already true when the room scene reads it.
    playCalatheaDialogue_ = true;
    if (sceneTransition_)
        sceneTransition_->LoadScene(RoomScene);
}

void LinearProgressionController::ClaimCalathea() {
    playCalatheaDialogue_ = false;
    if (progression_)
        progression_->CollectedRewardForLevel(CalatheaLevel);
}

void LinearProgressionController::UnlockQuilliamIfNecessary() {
    auto collection = Collection();
    if (!collection || !sender_)
        return;
    if (!collection->IsUnlocked(sender_->ID))
        collection->UnlockItemByID(sender_->ID);
}

void LinearProgressionController::SendLetterError() {
    if (!telemetry_)
        return;
    // The breadcrumb goes first so that the id is on record when the error is logged.
    telemetry_->AddBreadCrumb("Letter ID: " + std::to_string(activeLetter_), std::string(TelemetryCategory),
                              Telemetry::LogLevel::Info);
    telemetry_->LogMessage("Failed to display letter", Telemetry::LogLevel::Error);
}

} // namespace Orvane::Tessary::Experiments::LinearProgression

namespace Orvane::Tessary::Experiments::LinearProgression {

void BindLinearProgressionController(Platform::DI::Container& container,
                                     std::shared_ptr<const NPCSO> sender) {
    container.Bind<LinearProgressionController, Letters::IProgressionLetters>()
        .FromMethod<LinearProgressionController>([sender](Platform::DI::Container& c) {
            return std::make_shared<LinearProgressionController>(
                sender,
                []() -> std::shared_ptr<NPCCollection> {
                    // Looks the manager up on each call instead of capturing it, giving null until
                    // both it and its UIModel exist.
                    auto* manager = GameManager::instance.Get();
                    return manager && manager->UIModel ? manager->UIModel->NPCCollectionAndStories()
                                                       : nullptr;
                },
                c.TryResolve<Telemetry::IBackend>(), c.TryResolve<Navigation::ISceneTransition>(),
                c.Resolve<PlayerState::IProgression>());
        });
}

} // namespace Orvane::Tessary::Experiments::LinearProgression
