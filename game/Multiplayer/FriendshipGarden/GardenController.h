#pragma once
// FriendshipGarden::GardenController: the garden's commands for its dialogue scripts, registered on
// the dialogue runner while the component is enabled and removed when it is disabled:
//   runSocialFirstTimeSetup <resultVariable> <nickname>   the player's first social setup (waits)
//   setSignboard <nickname>                               the name on the player's garden sign
//   showDevLetter                                         the developers' letter about friends
//   friendshipGardenCinematicMode <isOn>                  the garden's cinematic mode
// The setup sets the named dialogue variable true on success (the player's plot then shows the stored
// nickname and flower) and false on any failure, which also shows the error screen and holds the
// script until the player has closed it. While one setup runs, or its error screen is open, another
// is refused with false and no backend call. In group 1 of the reduced first-time flow the signpost
// plays around the setup: entry and idle while it runs, then the success or the failure exit.

#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Yarn/Registration.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Yarn {
class DialogueRunner;
}

namespace Orvane::Tessary {
namespace Social {
class IManager;
}
namespace Dialogue {
class IDialogueManager;
}
namespace Telemetry {
class IBackend;
}
namespace PlayerState {
class IExperiments;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class Controller;
class SignpostAnimation;

class GardenController final : public Platform::Engine::Component {
public:
    static constexpr const char* TelemetryCategory = "GardenControllerDialogueCommandInterface";
    static constexpr const char* DoFirstTimeSetupCommand = "runSocialFirstTimeSetup";
    static constexpr const char* SetSignboardCommand = "setSignboard";
    static constexpr const char* ShowDevLetterCommand = "showDevLetter";
    static constexpr const char* CinematicModeCommand = "friendshipGardenCinematicMode";

    // Registers the four commands on `runner`, each calling into `garden`; they stay while the
    // registrations live (the scripts' check reads their parameter types from here).
    static std::vector<Platform::Yarn::Registration> AddCommands(Platform::Yarn::DialogueRunner& runner,
                                                                 GardenController& garden);
    static constexpr const char* BusyError = "One of these operations is already running. This will fail.";

    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> devLetter;
    Platform::Engine::Ref<SignpostAnimation> signpostAnimation;

    void InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner,
                            std::shared_ptr<Controller> garden, std::shared_ptr<Social::IManager> social,
                            std::shared_ptr<UI::Modal::IManager> modalManager,
                            std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                            std::shared_ptr<PlayerState::IExperiments> experiments,
                            std::shared_ptr<Telemetry::IBackend> telemetry,
                            std::shared_ptr<Dialogue::IDialogueManager> dialogueManager);

    bool Busy() const { return busy_; }
    Platform::Async::Task<void> RunSocialFirstTimeSetup(std::string resultVariable, std::string nickname);
    void SetSignboard(const std::string& nickname);
    void ShowDevLetter();
    void SetCinematicMode(bool isOn);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Platform::Async::Task<void> FirstTimeSetup(Platform::Engine::Ref<GardenController> self,
                                                      std::string resultVariable, std::string nickname);
    void Breadcrumb(const std::string& message);
    void ShowError(std::exception_ptr failure);

    std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner_;
    Platform::Engine::Ref<Controller> garden_;
    std::shared_ptr<Social::IManager> social_;
    std::shared_ptr<UI::Modal::IManager> modalManager_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_;
    std::shared_ptr<PlayerState::IExperiments> experiments_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Dialogue::IDialogueManager> dialogueManager_;
    bool busy_ = false;
    Platform::Subscription errorHidden_;
    std::vector<Platform::Yarn::Registration> commands_;
};

} // namespace Orvane::Tessary::FriendshipGarden
