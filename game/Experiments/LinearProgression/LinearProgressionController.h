#pragma once
// LinearProgressionController: hands out the progression experiment's rewards. Letters come from one
// writer (`sender`): a letter handed out waits as `ActiveLetter` until the room's letter prop shows it
// (`ShowLetter`); with `addToCollection` it also goes straight into the writer's letters in "NPC.dat".
// The last level's plant reward loads the home room, whose Calathea dialogue claims it.
// Lives for the whole run in the project context; nothing of it is stored.

#include "game/Item/NPCLetterUnlockController.h"
#include "game/Letters/IProgressionLetters.h"
#include "platform/Core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>

class NPCSO;
class StoryPieceItemSO;
class NPCCollection;

namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}
namespace Orvane::Tessary::PlayerState {
class IProgression;
}

namespace Orvane::Tessary::Experiments::LinearProgression {

class LinearProgressionController final : public Letters::IProgressionLetters {
public:
    static constexpr const char* TelemetryCategory = "LinearProgressionController";
    static constexpr const char* RoomScene = "RoomScene";
    // The level whose reward is the Calathea.
    static constexpr uint32_t CalatheaLevel = 5;

    // The character collection is read when needed (the game manager's, once it has one).
    using CollectionSource = std::function<std::shared_ptr<NPCCollection>()>;

    LinearProgressionController(std::shared_ptr<const NPCSO> sender, CollectionSource collection,
                                std::shared_ptr<Telemetry::IBackend> telemetry,
                                std::shared_ptr<Navigation::ISceneTransition> sceneTransition,
                                std::shared_ptr<PlayerState::IProgression> progression);

    int ActiveLetter() const override { return activeLetter_; }
    void SetActiveLetter(int id) { activeLetter_ = id; }
    bool PlayCalatheaDialogue() const { return playCalatheaDialogue_; }
    void SetPlayCalatheaDialogue(bool play) { playCalatheaDialogue_ = play; }
    // Raised after `ActiveLetter` is set to a letter handed out.
    Platform::Event<>& RewardedLetter() override { return rewardedLetter_; }
    std::shared_ptr<NPCCollection> Collection() const;
    const std::shared_ptr<const NPCSO>& Sender() const { return sender_; }

    // With addToCollection, an id that is not one of the sender's letters is reported and not stored.
    void RewardLetter(int32_t id, bool addToCollection);
    void ShowLetter(ReceiveLetterUIManager& letterUi) override;
    // With no letter interface, or no letter of the sender with the active id, the failure is reported
    // and nothing is shown; the active letter is dropped in every case.
    void ShowLetter(NPCLetterUnlockController::ILetterReceiver* letterUi);
    void RewardCalathea();
    void ClaimCalathea();
    void UnlockQuilliamIfNecessary();
    void SendLetterError();

private:
    // The sender's first letter with the id; null when there is none.
    std::shared_ptr<const StoryPieceItemSO> FindLetter(int32_t id) const;
    // Adds the id to the sender's letters and saves the collection.
    void AddToSenderLetters(NPCCollection& collection, int32_t id);

    std::shared_ptr<const NPCSO> sender_;
    CollectionSource collection_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Navigation::ISceneTransition> sceneTransition_;
    std::shared_ptr<PlayerState::IProgression> progression_;
    int activeLetter_ = -1;
    bool playCalatheaDialogue_ = false;
    Platform::Event<> rewardedLetter_;
};

} // namespace Orvane::Tessary::Experiments::LinearProgression

namespace Platform::DI {
class Container;
}

namespace Orvane::Tessary::Experiments::LinearProgression {

// Binds the controller as itself and Letters::IProgressionLetters, single and lazy, with the sender;
// its character collection is the game manager's.
void BindLinearProgressionController(Platform::DI::Container& container, std::shared_ptr<const NPCSO> sender);

} // namespace Orvane::Tessary::Experiments::LinearProgression
