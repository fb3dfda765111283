#pragma once
// CalatheaUnlockDialogue: the room's side of the plant reward. While enabled it holds the dialogue
// command "linearProgression_RewardCalathea" on the scene's runner; when it starts and the controller
// asks for the Calathea dialogue, it starts `nodeName`. The command unlocks the card `plantCardID` (the
// Calathea) with its three popups under `canvas`, then claims the plant level.

#include "game/Plants/PlantCardUnlocker.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Yarn/Registration.h"

#include <memory>
#include <string>

class GameManager;

namespace Platform::Yarn {
class DialogueRunner;
}
namespace Orvane::Tessary::Dialogue {
class IDialogueManager;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::PlayerState {
class IProgression;
}

namespace Orvane::Tessary::Experiments::LinearProgression {

class LinearProgressionController;

class CalatheaUnlockDialogue final : public Platform::Engine::Component {
public:
    static constexpr const char* RewardCalatheaCommand = "linearProgression_RewardCalathea";

    std::string nodeName = "LinearProgression_Calathea";
    int plantCardID = 1;
    Platform::Engine::Ref<Platform::Engine::GameObject> canvas;
    Platform::Engine::Template newPlantDialogue;
    Platform::Engine::Template fullCardImage;
    Platform::Engine::Template confirmation;

    void InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                            Platform::DI::Optional<LinearProgressionController> controller,
                            Platform::DI::Optional<Platform::Yarn::DialogueRunner> runner,
                            Platform::DI::Optional<Dialogue::IDialogueManager> dialogue,
                            Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory);
    // The command's work: the card, then the claim.
    void RewardCalathea();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    std::shared_ptr<PlayerState::IProgression> progression_;
    std::shared_ptr<LinearProgressionController> controller_;
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    std::shared_ptr<Dialogue::IDialogueManager> dialogue_;
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    std::unique_ptr<PlantCardUnlocker> unlocker_;
    Platform::Yarn::Registration command_;
};

} // namespace Orvane::Tessary::Experiments::LinearProgression
