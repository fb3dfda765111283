#pragma once
// Dialogue::Commands::ModalController: screens that a dialogue opens over itself. While enabled it
// holds spawnModal (lifts the dialogue above the modal stack and pushes the screen of that name,
// looked up lower-cased) and hideModal (puts the dialogue back to its own order and closes the last
// screen spawnModal pushed). An unknown name logs "could not find entry for " + the name; hideModal
// with no spawned screen left (none pushed, or closed another way) logs "No modal spawned" and still
// puts the dialogue back, so that it never stays above every screen.

#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Yarn/Registration.h"

#include "game/Dialogue/IDialogueManager.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Yarn/DialogueRunner.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Dialogue::Commands {

class ModalController final : public Platform::Engine::Component {
public:
    using Screen = UI::DisplayableScreen::IDisplayableScreen;
    struct Entry {
        std::string name;
        UI::Modal::ScreenTemplate<Screen> screenRoot;
    };

    std::vector<Entry> spawnables; // read when the component is created

    void InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                            std::shared_ptr<IDialogueManager> dialogue,
                            std::shared_ptr<UI::Modal::IManager> modals,
                            std::shared_ptr<Telemetry::IBackend> telemetry);

    Screen* CurrentInstance() const { return currentInstance_.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SpawnModal(const std::string& modalName);
    void HideModal();

    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    std::shared_ptr<IDialogueManager> dialogue_;
    std::shared_ptr<UI::Modal::IManager> modals_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::map<std::string, UI::Modal::ScreenTemplate<Screen>> spawnableMap_;
    Platform::Engine::Ref<Screen> currentInstance_;
    Platform::Subscription currentClosing_; // a screen that starts closing by itself counts as gone
    std::vector<Platform::Yarn::Registration> commands_;
};

} // namespace Orvane::Tessary::Dialogue::Commands
