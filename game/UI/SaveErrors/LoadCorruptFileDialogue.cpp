#include "game/UI/SaveErrors/LoadCorruptFileDialogue.h"

#include "game/Network/PlayFabWrappers/ErrorDetails.h"
#include "game/Reset/Reset.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/RestartAfterRestore.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"

#include <fmt/format.h>

namespace Orvane::Tessary::SaveSystem::Default {

LoadCorruptFileDialogue::LoadCorruptFileDialogue(
    Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> screen,
    std::shared_ptr<UI::IClassicDialogues> dialogues, std::shared_ptr<AccountManager::IManager> accounts,
    std::shared_ptr<ISaveSystem> saveSystem)
    : Restart([] { Reset::ResetStateAndLoadBootstrapScene(); }), screen_(std::move(screen)),
      dialogues_(std::move(dialogues)), accounts_(std::move(accounts)), saveSystem_(std::move(saveSystem)) {}

void LoadCorruptFileDialogue::Start() {
    // The entrance: the dialogue scales in over a grey fade of the screen's black panel.
    auto* screen = screen_.Get();
    if (auto* helper = AnimationHelper::instance.Get(); helper && screen) {
        auto* dialogue = screen->RootObject().GetTransform().Find(DialogueObjectName);
        auto* blackPanel = screen->RootObject().GetTransform().Find(BlackPanelName);
        if (dialogue && blackPanel)
            helper->ObjectScaleAndGreyBackgroundFadeIn(dialogue->GetGameObject(),
                                                       blackPanel->GetGameObject());
    }
    ShowSummary(weak_from_this()).Forget();
}

Platform::Async::Task<void>
LoadCorruptFileDialogue::ShowSummary(std::weak_ptr<LoadCorruptFileDialogue> weak) {
    // Nothing of the dialogue is held while waiting: a screen closed meanwhile lets it go.
    Platform::Async::Task<void> login;
    {
        auto self = weak.lock();
        if (!self)
            co_return;
        if (self->accounts_ && !self->accounts_->LoggedIn())
            login = self->accounts_->Login(false);
    }
    if (login.IsValid()) {
        std::exception_ptr failure;
        try {
            co_await login;
        } catch (const AccountManager::Error::Base& e) {
            if (auto self = weak.lock()) {
                self->DisplayErrorPopUp(e.ErrorCode, e.ErrorReport);
                self->OfferStartAgain();
            }
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (auto self = weak.lock()) {
                self->DisplayErrorPopUp(failure);
                self->OfferStartAgain();
            }
            co_return;
        }
    }
    Platform::Async::Task<Result<ISaveSystem::RemoteComparisonDetails>> summary;
    {
        auto self = weak.lock();
        if (!self)
            co_return;
        summary = self->saveSystem_->GetSyncRemoteComparisonDetails();
    }
    auto result = co_await summary;
    auto self = weak.lock();
    if (!self)
        co_return;
    if (result.IsError()) {
        self->DisplayErrorPopUp(result.Exception());
        co_return;
    }
    const auto& details = result.Value();
    if (!details.CurrentPlantName || details.CurrentPlantName->empty()) {
        self->DisplayErrorPopUp(1, NoPlantNameText);
        self->OfferStartAgain();
        co_return;
    }
    if (!details.DogTreatAmount) {
        self->DisplayErrorPopUp(1, NoDogTreatsText);
        co_return;
    }
    // The screen may have closed while the summary was on its way.
    auto* screen = self->screen_.Get();
    if (!screen)
        co_return;
    screen->SetText(PlantNameText, *details.CurrentPlantName);
    screen->SetText(DogTreatAmount, std::to_string(*details.DogTreatAmount));
    screen->SetText(LastSyncText,
                    details.LastSyncTime ? FormatBackupTime(*details.LastSyncTime) : UnreadableTimeText);
}

void LoadCorruptFileDialogue::RestoreButtonPressed() {
    if (!RestoreFileCallback)
        return;
    std::weak_ptr<LoadCorruptFileDialogue> weak = weak_from_this();
    RestoreFileCallback([weak] {
        if (auto self = weak.lock())
            self->DisplayConfirmationPopUpAndReload();
    });
}

void LoadCorruptFileDialogue::OfferStartAgain() {
    startAgainOffered_ = true;
    auto* screen = screen_.Get();
    if (!screen)
        return;
    for (auto* button : screen->RootObject().GetComponentsInChildren<Platform::Engine::UI::Button>(true))
        if (button->GetGameObject().Name() == StartAgainButtonName)
            button->GetGameObject().SetActive(true);
}

void LoadCorruptFileDialogue::StartAgainPressed() {
    if (startAgainOffered_ && StartAgainCallback)
        StartAgainCallback();
}

void LoadCorruptFileDialogue::DisplayErrorPopUp(const std::exception_ptr& error) {
    auto details = PlayFabWrappers::ErrorDetailsOf(error);
    DisplayErrorPopUp(details.code, details.message);
}

void LoadCorruptFileDialogue::DisplayErrorPopUp(int errorCode, const std::string& message) {
    if (dialogues_)
        dialogues_->DisplayRestoreError(errorCode, message);
}

void LoadCorruptFileDialogue::DisplayConfirmationPopUpAndReload() {
    // The backup is in place: the back key and any change of scene restart as closing the
    // confirmation does, and with nothing to show it on the game restarts at once.
    RestartAfterRestore::Arm(Platform::Engine::Application::TryCurrent(), Restart);
    if (!dialogues_) {
        RestartAfterRestore::Run();
        return;
    }
    dialogues_->DisplayInformation(RestoredText, [] { RestartAfterRestore::Run(); });
}

std::string LoadCorruptFileDialogue::FormatBackupTime(const Platform::Core::DateTime& time) {
    const int hour12 = time.Hour() % 12 == 0 ? 12 : time.Hour() % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", time.Month(), time.Day(), time.Year(), hour12,
                       time.Minute(), time.Second(), time.Hour() < 12 ? "AM" : "PM");
}

} // namespace Orvane::Tessary::SaveSystem::Default
