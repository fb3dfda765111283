#pragma once
// Default::ErrorModalController: keeps exactly one blocking error screen on the modal stack while
// the local save (the versioned saver, or a classic file's write) or the local load has failed (a save
// failure wins, and replaces a shown load error screen). The load error screen carries the corrupt-file
// dialogue, whose restore button (the screen's "RestoreButton") runs RestoreFiles. Made when the project-wide
// context starts, initialised once after it is built, so it listens before the start-up load runs. Main
// thread only. Make it with std::make_shared.

#include "game/SaveSystem/ISaveSystem.h"
#include "game/UI/IClassicDialogues.h"
#include "game/UI/Modal/IManager.h"
#include "game/UI/SaveErrors/LoadCorruptFileDialogue.h"
#include "platform/DI/Container.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class GameAccount;

namespace Platform::Engine::UI {
class Button;
}

namespace Orvane::Tessary::SaveSystem::Default {

class ErrorModalController final : public Platform::DI::IInitializable,
                                   public std::enable_shared_from_this<ErrorModalController> {
public:
    enum class ModalType : int32_t { None = 0, LoadingErrorModal = 1, SavingErrorModal = 2 };
    static constexpr const char* RestoreButtonName = "RestoreButton";

    // The interface services, resolved on first use.
    struct Services {
        std::function<std::shared_ptr<UI::Modal::IManager>()> modalManager;
        std::function<std::shared_ptr<UI::Modal::IScreenTemplates>()> screenTemplates;
        std::function<std::shared_ptr<UI::IClassicDialogues>()> dialogues;
        std::function<std::shared_ptr<AccountManager::IManager>()> accountManager;
        // The device's loaded account record (none in a context without the game manager).
        std::function<std::shared_ptr<GameAccount>()> accountRecord;
    };

    ErrorModalController(std::shared_ptr<ISaveSystem> saveSystem, Services services);

    void Initialize() override;
    void RefreshDisplay();
    // Starts the restore without waiting for it; a press while one runs is ignored.
    void RestoreFiles(std::function<void()> completion);
    // When no restore can work: every damaged classic file is set aside, the account record's
    // `AreSaveFilesCorrupted` is cleared, and the game restarts as a new one beside the damaged files.
    void StartAgain();

    ModalType ShownType() const { return shownType_; }
    const std::shared_ptr<LoadCorruptFileDialogue>& CorruptFileDialogue() const { return dialogue_; }
    bool RestoreInProgress() const { return restoreInProgress_; }

private:
    static Platform::Engine::UI::Button* ButtonOf(Platform::Engine::GameObject& screen,
                                                  std::string_view name);
    static Platform::Async::Task<void> Restore(std::weak_ptr<ErrorModalController> weak,
                                               std::function<void()> completion);

    std::weak_ptr<ISaveSystem> saveSystem_;
    Services services_;
    ModalType shownType_ = ModalType::None;
    Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> shownScreen_;
    std::shared_ptr<LoadCorruptFileDialogue> dialogue_;
    bool restoreInProgress_ = false;
    bool restored_ = false;
    bool initialized_ = false;
    Platform::SubscriptionBag subscriptions_;
};

} // namespace Orvane::Tessary::SaveSystem::Default
