#include "game/UI/SaveErrors/ErrorModalController.h"

#include "game/Reset/Reset.h"
#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/PlayFabSyncer.h"
#include "platform/Core/Console.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary::SaveSystem::Default {

ErrorModalController::ErrorModalController(std::shared_ptr<ISaveSystem> saveSystem, Services services)
    : saveSystem_(std::move(saveSystem)), services_(std::move(services)) {}

void ErrorModalController::Initialize() {
    if (std::exchange(initialized_, true))
        return;
    auto system = saveSystem_.lock();
    if (!system)
        return;
    std::weak_ptr<ErrorModalController> weak = weak_from_this();
    system->OnLocalLoadFailedOrNow([weak] {
        if (auto self = weak.lock())
            self->RefreshDisplay();
    });
    subscriptions_ += system->OnLocalSaveStateChanged().Add([weak](ISaveSystem::SaveState) {
        if (auto self = weak.lock())
            self->RefreshDisplay();
    });
    // A classic file that cannot be written is a failed save too.
    subscriptions_ += Classic::ClassicWrites::FailureReported().Add([weak] {
        if (auto self = weak.lock())
            self->RefreshDisplay();
    });
    RefreshDisplay();
}

void ErrorModalController::RefreshDisplay() {
    auto system = saveSystem_.lock();
    if (!system)
        return;
    ModalType wanted = ModalType::None;
    if (system->LocalSaveState() == ISaveSystem::SaveState::Failed || Classic::ClassicWrites::Failed())
        wanted = ModalType::SavingErrorModal;
    else if (system->LocalLoadState() == ISaveSystem::LoadState::Failed)
        wanted = ModalType::LoadingErrorModal;
    if (wanted == shownType_)
        return;
    if (auto* shown = std::exchange(shownScreen_, {}).Get())
        shown->HideAndDestroy();
    dialogue_.reset();
    shownType_ = wanted;
    if (wanted == ModalType::None)
        return;
    auto manager = services_.modalManager ? services_.modalManager() : nullptr;
    auto templates = services_.screenTemplates ? services_.screenTemplates() : nullptr;
    if (!manager || !templates)
        return;
    shownScreen_ =
        manager->PushModal(wanted == ModalType::SavingErrorModal ? templates->SaveErrorDisplay()
                                                                 : templates->InitialLoadingErrorDisplay());
    if (wanted != ModalType::LoadingErrorModal || !shownScreen_)
        return;
    auto* restoreButton = ButtonOf(shownScreen_->RootObject(), RestoreButtonName);
    dialogue_ = std::make_shared<LoadCorruptFileDialogue>(
        shownScreen_, services_.dialogues ? services_.dialogues() : nullptr,
        services_.accountManager ? services_.accountManager() : nullptr, system);
    std::weak_ptr<ErrorModalController> weak = weak_from_this();
    dialogue_->RestoreFileCallback = [weak](std::function<void()> completion) {
        if (auto self = weak.lock())
            self->RestoreFiles(std::move(completion));
    };
    dialogue_->StartAgainCallback = [weak] {
        if (auto self = weak.lock())
            self->StartAgain();
    };
    // The buttons go with the screen; each reaches the dialogue only while it lives.
    std::weak_ptr<LoadCorruptFileDialogue> dialogue = dialogue_;
    auto bind = [&](Platform::Engine::UI::Button* button, void (LoadCorruptFileDialogue::*pressed)()) {
        if (!button)
            return;
        button->OnClick
            .Add([dialogue, pressed] {
                if (auto d = dialogue.lock())
                    (d.get()->*pressed)();
            })
            .Detach();
    };
    bind(restoreButton, &LoadCorruptFileDialogue::RestoreButtonPressed);
    bind(ButtonOf(shownScreen_->RootObject(), LoadCorruptFileDialogue::StartAgainButtonName),
         &LoadCorruptFileDialogue::StartAgainPressed);
    dialogue_->Start();
}

Platform::Engine::UI::Button* ErrorModalController::ButtonOf(Platform::Engine::GameObject& screen,
                                                             std::string_view name) {
    for (auto* button : screen.GetComponentsInChildren<Platform::Engine::UI::Button>(true))
        if (button->GetGameObject().Name() == name)
            return button;
    return nullptr;
}

void ErrorModalController::StartAgain() {
    if (restoreInProgress_ || restored_)
        return;
    // The damaged files stay beside their names; the game starts without them, and the account record
    // no longer remembers the damage, so the next start does not stop here again.
    std::vector<std::string> moved;
    try {
        moved = Classic::Loader::SetAsideDamagedFiles(Constants::PersistentDataPath());
    } catch (const std::exception& e) {
        Platform::Core::Console::Error(std::string("The damaged save files cannot be set aside: ") +
                                       e.what());
    }
    if (auto account = services_.accountRecord ? services_.accountRecord() : nullptr)
        account->SetAccountInfoValue("AreSaveFilesCorrupted", false);
    Classic::DamagedClassicFiles::Clear();
    Platform::Core::Console::Log("Starting again without the damaged save files (" +
                                 std::to_string(moved.size()) + " more set aside)");
    if (dialogue_ && dialogue_->Restart)
        dialogue_->Restart();
    else
        Reset::ResetStateAndLoadBootstrapScene();
}

void ErrorModalController::RestoreFiles(std::function<void()> completion) {
    // A restored backup only waits for the restart: a second press must not restore again.
    if (restoreInProgress_ || restored_)
        return;
    restoreInProgress_ = true;
    Restore(weak_from_this(), std::move(completion)).Forget();
}

Platform::Async::Task<void> ErrorModalController::Restore(std::weak_ptr<ErrorModalController> weak,
                                                          std::function<void()> completion) {
    // Nothing of the controller is held while waiting: a context torn down meanwhile lets it go.
    std::exception_ptr failure;
    try {
        Platform::Async::Task<Result<>> restore;
        {
            auto self = weak.lock();
            auto system = self ? self->saveSystem_.lock() : nullptr;
            if (!system)
                co_return;
            restore = system->DownSyncAndOverwriteLocalData();
        }
        auto result = co_await restore;
        if (result.IsError())
            failure = result.Exception();
    } catch (...) {
        failure = std::current_exception();
    }
    auto self = weak.lock();
    if (!self)
        co_return;
    self->restoreInProgress_ = false;
    if (!failure) {
        self->restored_ = true;
        if (completion)
            completion();
    } else if (self->dialogue_) {
        self->dialogue_->DisplayErrorPopUp(failure);
        // A backup refused as empty or incomplete can never be restored: starting again is the way on.
        try {
            std::rethrow_exception(failure);
        } catch (const IncompleteBackupError&) {
            self->dialogue_->OfferStartAgain();
        } catch (...) {
        }
    }
}

} // namespace Orvane::Tessary::SaveSystem::Default
