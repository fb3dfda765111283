#pragma once
// UI::Settings::AccountUIController: account deletion from the settings screen, a component on the
// settings screen's controller object. Every screen it shows is made under the settings screen's
// canvas: the delete information, the confirmation (at most one of the two at a time), the "Deleting
// account" dialogue while the backend deletes the account (at most one: a second press does nothing),
// then the success screen or the "Delete Failed" dialogue.
//
// A confirmed deletion (the backend's "DeleteAccount" said deleted; the save system has already
// deleted every save object's files on the account's deletion event) then leaves nothing of the
// account on the device before the success screen shows: the login is forgotten, the scheduled
// reminders are cancelled, the game's own file writes are refused until the restart (a save on
// change would bring the deleted game back), and the classic files are deleted. The success
// screen covers the whole screen; its one button restarts the game, which starts as a new player.
// A deletion refused, or impossible (the login fails offline), touches no file.
//
// When it first runs it checks its setup: without the settings screen controller (here or set) it
// disables itself with "{0} No settings scene manager UI linked"; each missing template logs an
// error naming it and disables it.
//
// UI::Settings::AccountButtonBase and its buttons forward a click to the controller: the button from
// the same object, the controller from a parent (the controller sets itself on the buttons of the
// screens it makes), when not set; a missing one disables the button
// with "{0} disabled as button not linked" or "{0} No Account UI controller linked, nor is it in a
// parent object".

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <functional>
#include <memory>
#include <string>

class SettingsSceneUIManager;
class LoadInformationDialoguePopUp;

namespace Platform::Engine::UI {
class Button;
}
namespace Platform::Device {
class ILocalNotifications;
}
namespace Platform::Localization {
class StringTables;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Network::AccountManager {
class IManager;
}

namespace UI::Settings {

class AccountButtonBase;

class AccountUIController final : public Platform::Engine::Component {
public:
    static constexpr const char* StringTable = "Account";
    // The texts, also the string table's fallbacks.
    static constexpr const char* DeletingText = "Deleting account";
    static constexpr const char* DeleteFailedTitle = "Delete Failed";
    static constexpr const char* DeleteFailedDescription =
        "We could not delete your account, please try again later";

    Platform::Engine::Ref<SettingsSceneUIManager> settingsUIController;
    Platform::Engine::Template waitingDialogueTemplate;
    Platform::Engine::Template deleteInfoTemplate;
    Platform::Engine::Template deleteConfirmationTemplate;
    Platform::Engine::Template deleteSuccessTemplate;
    // The full restart from the success screen (Reset::ResetStateAndLoadBootstrapScene).
    std::function<void()> Restart;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                       Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accounts,
                       Platform::DI::Optional<Platform::Device::ILocalNotifications> notifications,
                       Platform::DI::Optional<Platform::Localization::StringTables> strings);

    void ShowDeleteInfo();
    void ShowDeleteConfirmation();
    void StartAccountDeletion();
    // The success screen's button.
    void RestartGame();
    // Closes a shown information or confirmation screen (their cancel buttons).
    void CloseDeleteScreens();

    bool DeletionRunning() const { return static_cast<bool>(waitingDialogue_); }
    Platform::Engine::GameObject* DeleteInfo() const { return deleteInfo_.Get(); }
    Platform::Engine::GameObject* DeleteConfirmation() const { return deleteConfirmation_.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static Platform::Async::Task<void> HandleDeletion(Platform::Engine::Ref<AccountUIController> self);
    void Deleted();
    void DeleteFailed();
    Platform::Engine::GameObject* Create(const Platform::Engine::Template& original);
    std::string Text(const char* key, const char* fallback) const;

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::Network::AccountManager::IManager> accounts_;
    std::shared_ptr<Platform::Device::ILocalNotifications> notifications_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    Platform::Engine::Ref<Platform::Engine::GameObject> uiCanvasTransform_;
    Platform::Engine::Ref<Platform::Engine::GameObject> waitingDialogue_;
    Platform::Engine::Ref<Platform::Engine::GameObject> deleteInfo_;
    Platform::Engine::Ref<Platform::Engine::GameObject> deleteConfirmation_;
    // Held from a confirmed deletion to the restart: the game's own writes are refused meanwhile.
    std::shared_ptr<void> writesFrozen_;
};

class AccountButtonBase : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Button> button;
    Platform::Engine::Ref<AccountUIController> accountUIController;

protected:
    void Start() override;
    virtual void Clicked(AccountUIController& controller) = 0;
    virtual const char* TypeName() const = 0;

private:
    Platform::Subscription click_;
};

class AccountShowDeleteInfoButton final : public AccountButtonBase {
protected:
    void Clicked(AccountUIController& controller) override { controller.ShowDeleteInfo(); }
    const char* TypeName() const override { return "AccountShowDeleteInfoButton"; }
};

class AccountShowDeleteConfirmButton final : public AccountButtonBase {
protected:
    void Clicked(AccountUIController& controller) override { controller.ShowDeleteConfirmation(); }
    const char* TypeName() const override { return "AccountShowDeleteConfirmButton"; }
};

class AccountDeleteButton final : public AccountButtonBase {
protected:
    void Clicked(AccountUIController& controller) override { controller.StartAccountDeletion(); }
    const char* TypeName() const override { return "AccountDeleteButton"; }
};

// The cancel buttons of the information and the confirmation, and the success screen's button.
class AccountCloseDeleteScreensButton final : public AccountButtonBase {
protected:
    void Clicked(AccountUIController& controller) override { controller.CloseDeleteScreens(); }
    const char* TypeName() const override { return "AccountCloseDeleteScreensButton"; }
};

class AccountRestartButton final : public AccountButtonBase {
protected:
    void Clicked(AccountUIController& controller) override { controller.RestartGame(); }
    const char* TypeName() const override { return "AccountRestartButton"; }
};

} // namespace UI::Settings
