/*
 * Runs the deletion of an account from the first screen to the restart. A button component passes
 * its click to the controller, which swaps the information for the confirmation and then starts a
 * coroutine that waits for the backend and ends in Deleted or DeleteFailed. The Refs to the shown
 * screens double as state: a set waitingDialogue_ means a deletion is running, and writesFrozen_
 * means one has succeeded. Dependencies must be injected and Start must have passed its checks
 * before a screen can be made, because Create returns null until then.
 */
#include "game/Settings/AccountUIController.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Reset/Reset.h"
#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Settings/SettingsSceneUIManager.h"
#include "game/UI/MessageDialogues.h"
#include "platform/Core/Console.h"
#include "platform/Device/LocalNotifications.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Localization/StringTables.h"

#include <exception>

namespace UI::Settings {

using Platform::Core::Console;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;

// The factory is required for showing anything. The others may be null and are tested at use:
// without accounts a deletion counts as failed, without notifications no reminder is cancelled,
// and without strings the built-in texts appear.
void AccountUIController::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accounts,
    Platform::DI::Optional<Platform::Device::ILocalNotifications> notifications,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    factory_ = std::move(factory);
    accounts_ = std::move(accounts);
    notifications_ = std::move(notifications);
    strings_ = std::move(strings);
}

void AccountUIController::Start() {
    // A Restart or settings controller set beforehand is kept; only empty ones are filled in.
    if (!Restart)
        Restart = [] { Orvane::Tessary::Reset::ResetStateAndLoadBootstrapScene(); };
    if (!settingsUIController)
        settingsUIController = GetGameObject().GetComponent<SettingsSceneUIManager>();
    auto* settings = settingsUIController.Get();
    if (!settings) {
        Console::Error(std::string("AccountUIController") + " No settings scene manager UI linked");
        SetEnabled(false);
        return;
    }
    bool complete = true;
    // The check records a failure and carries on, so one run logs every missing template before
    // the component is disabled.
    const auto check = [&](const Platform::Engine::Template& t, const char* name) {
        if (t.IsValid())
            return;
        Console::Error(std::string("AccountUIController is missing its ") + name + " template");
        complete = false;
    };
    check(waitingDialogueTemplate, "waiting dialogue");
    check(deleteInfoTemplate, "delete info");
    check(deleteConfirmationTemplate, "delete confirmation");
    check(deleteSuccessTemplate, "delete success");
    if (!complete) {
        SetEnabled(false);
        return;
    }
    // Set only after all checks have passed. Until then Create finds no canvas and shows nothing.
    uiCanvasTransform_ = settings->UICanvas;
}

void AccountUIController::OnDestroy() {
    // The freeze ends with the restart's new context in any case; the scene's end lets go of it too.
    writesFrozen_.reset();
}

GameObject* AccountUIController::Create(const Platform::Engine::Template& original) {
    auto* canvas = uiCanvasTransform_.Get();
    if (!canvas || !factory_ || !original.IsValid() || !IsEnabled())
        return nullptr;
    GameObject& made = factory_->Instantiate(original, canvas->GetTransform());
    // The buttons need their controller before their own Start runs, which otherwise searches the
    // parents and disables the button if none has one. Inactive buttons are included, and a
    // controller already set stays.
    for (auto* button : made.GetComponentsInChildren<AccountButtonBase>(true))
        if (!button->accountUIController)
            button->accountUIController = this;
    return &made;
}

std::string AccountUIController::Text(const char* key, const char* fallback) const {
    if (strings_)
        if (auto text = strings_->Find(StringTable, key))
            return *text;
    return fallback;
}

// Going back to the information takes the confirmation down first, so the two never show together.
// The Ref is emptied at once and does not depend on when Destroy takes effect. A repeated press
// keeps the screen already shown, while a failed Create leaves the Ref empty for another try.
void AccountUIController::ShowDeleteInfo() {
    if (auto* confirmation = deleteConfirmation_.Get())
        confirmation->Destroy();
    deleteConfirmation_ = {};
    if (!deleteInfo_)
        deleteInfo_ = Create(deleteInfoTemplate);
}

void AccountUIController::ShowDeleteConfirmation() {
    if (auto* info = deleteInfo_.Get())
        info->Destroy();
    deleteInfo_ = {};
    if (!deleteConfirmation_)
        deleteConfirmation_ = Create(deleteConfirmationTemplate);
}

void AccountUIController::CloseDeleteScreens() {
    // While the backend works the confirmation stays up; HandleDeletion removes it when the answer
    // is in.
    if (DeletionRunning())
        return;
    for (auto* shown : {deleteInfo_.Get(), deleteConfirmation_.Get()})
        if (shown)
            shown->Destroy();
    deleteInfo_ = {};
    deleteConfirmation_ = {};
}

void AccountUIController::StartAccountDeletion() {
    // The first test stops a second request during a deletion, the second one after a successful
    // deletion. A failed deletion leaves both empty, so the player can try again.
    if (waitingDialogue_ || writesFrozen_)
        return;
    auto* dialogue = Create(waitingDialogueTemplate);
    if (!dialogue)
        return;
    waitingDialogue_ = dialogue;
    auto* information = dialogue->GetComponent<LoadInformationDialoguePopUp>();
    if (!information)
        return;
    information->DisplayDescriptionText(Text("DeletingAccount", DeletingText));
    // The dialogue stays until the backend answers: its close button would let a second deletion start.
    for (auto* button : dialogue->GetComponentsInChildren<Platform::Engine::UI::Button>(true))
        button->GetGameObject().SetActive(false);
    HandleDeletion(Ref<AccountUIController>(this)).Forget();
}

// Static and given a Ref, because the controller can be destroyed while the coroutine waits. The
// local copy of accounts keeps the manager alive for the whole call.
Platform::Async::Task<void> AccountUIController::HandleDeletion(Ref<AccountUIController> self) {
    auto accounts = self->accounts_;
    bool deleted = false;
    try {
        deleted = accounts && co_await accounts->Delete();
    } catch (const std::exception& e) {
        // An exception, for example from a failed login, ends like a refusal: deleted stays false
        // and DeleteFailed runs.
        Console::Warning(std::string("The account could not be deleted: ") + e.what());
        deleted = false;
    }
    // Looked up again after the wait; if the controller is gone, none of its members may be
    // touched.
    auto* controller = self.Get();
    if (!controller)
        co_return;
    // Both screens go before the result shows, and clearing waitingDialogue_ ends DeletionRunning.
    for (auto* shown : {controller->waitingDialogue_.Get(), controller->deleteConfirmation_.Get()})
        if (shown)
            shown->Destroy();
    controller->waitingDialogue_ = {};
    controller->deleteConfirmation_ = {};
    if (deleted)
        controller->Deleted();
    else
        controller->DeleteFailed();
}

void AccountUIController::Deleted() {
    // Nothing of the deleted account stays: no login, no reminder, no file, and no write until the
    // restart brings the data back.
    if (accounts_)
        accounts_->ClearCredentials();
    if (notifications_)
        notifications_->CancelAll();
    // The freeze must come before the files are deleted, or a save in between could write them
    // again. It lasts as long as this member holds it.
    writesFrozen_ = Orvane::Tessary::SaveSystem::Classic::ClassicWrites::Freeze();
    SaveAndLoadData::DeleteGameState();
    Create(deleteSuccessTemplate);
}

void AccountUIController::DeleteFailed() {
    auto* settings = settingsUIController.Get();
    if (!settings)
        return;
    // Each missing piece, from the template to the dialogue component, just means that no message
    // is shown.
    if (auto* dialogue = Create(settings->simpleErrorDialogueTemplate))
        if (auto* error = dialogue->GetComponent<LoadErrorDialogue>())
            error->DisplayGeneralError(Text("DeleteFailedTitle", DeleteFailedTitle),
                                       Text("DeleteFailedDescription", DeleteFailedDescription), 0, "");
}

void AccountUIController::RestartGame() {
    if (Restart)
        Restart();
}

void AccountButtonBase::Start() {
    if (!button)
        button = GetGameObject().GetComponent<Platform::Engine::UI::Button>();
    if (!button) {
        Console::Error(std::string(TypeName()) + " disabled as button not linked");
        SetEnabled(false);
        return;
    }
    if (!accountUIController)
        accountUIController = GetGameObject().GetComponentInParent<AccountUIController>(true);
    if (!accountUIController) {
        Console::Error(std::string(TypeName()) +
                       " No Account UI controller linked, nor is it in a parent object");
        SetEnabled(false);
        return;
    }
    Ref<AccountButtonBase> self(this);
    // The subscription is kept in the component. The handler checks IsEnabled itself, since
    // disabling this component does not stop the Button from reporting clicks.
    click_ = button->OnClick.Add([self] {
        auto* b = self.Get();
        if (!b || !b->IsEnabled())
            return;
        // Keep this call last: it can destroy the screen holding this very button, as the continue
        // button does through ShowDeleteConfirmation.
        if (auto* controller = b->accountUIController.Get())
            b->Clicked(*controller);
    });
}

} // namespace UI::Settings
