#pragma once
// AccountLinking::AccountLinkingController: the settings scene's account-linking flow. The player
// picks Apple, Facebook or Google Play, signs in and links that identity to the device's backend
// account. When another account already owns it, both accounts are shown side by side and the player
// keeps the device's account (the identity moves to it) or takes the other one (its backup replaces
// the local saves, the device adopts its custom id, and the game restarts).
//
// The duplicate path logs the backend client in as the other account. Every end of the flow other
// than a completed replace (cancel, close, a failed step, leaving the scene) forgets that login, so
// no later request (the room scene's backup above all) runs as an account the device does not own.
// The replace changes the device only in its last step: the down-sync's staged commit writes the
// other account's saves and its custom id together.
//
// A scene component and an installer of the settings scene: it binds itself (also as
// Settings::IAccountLinkingController and ILinkCancel) and the three providers under their own types
// and all their interfaces.
//
//   SwitchAccountState   Inactive, ToCurrent (keep the device's account), ToPast (take the other)
//   DuplicateAccountLogic  the keep and replace paths

#include "game/Analytics/IService.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/Backend/SocialLogin/SocialNetworkLogin.h"
#include "game/Hub/GameManager.h"
#include "game/SaveSystem/Default/PlayFabSyncer.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Settings/ISettingsGame.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Async/Task.h"
#include "platform/Backend/IClient.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Contexts.h"
#include "platform/Localization/StringTables.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace Orvane::Tessary::AccountLinking {

class DuplicateAccountLogic;

class AccountLinkingController final : public Platform::Engine::ComponentInstaller,
                                       public Settings::IAccountLinkingController,
                                       public ILinkCancel {
public:
    enum class SwitchAccountState { Inactive = 0, ToCurrent = 1, ToPast = 2 };
    static constexpr const char* StringTable = "Account";
    static constexpr const char* InactiveConfirmText =
        "Tried to confirm account switch when not in switching mode.";

    AccountLinkingController();
    ~AccountLinkingController() override;

    // The scene's templates.
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> platformPickerPopup;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> confirmationPopup;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> informationPopup;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> duplicatedAccountPopup;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> duplicatedAccountConfirmation;
    // The scene's texts.
    Platform::Localization::LocalizedString accountLinkedString{StringTable, "AccountLinked"};
    Platform::Localization::LocalizedString accountReplacedString{StringTable, "AccountReplaced"};
    Platform::Localization::LocalizedString missingAccountDataString{StringTable, "MissingAccountData"};
    Platform::Localization::LocalizedString confirmKeepAccountString{StringTable, "ConfirmKeepAccount"};
    Platform::Localization::LocalizedString confirmReplaceAccountString{StringTable, "ConfirmReplaceAccount"};
    Platform::Localization::LocalizedString canceledString{StringTable, "Canceled"};

    void InstallBindings(Platform::DI::Container& container) override;
    // Without the modal stack, the account service or the backend client (a scene built alone) the
    // flow does not open.
    void InjectDependencies(Platform::DI::Optional<UI::Modal::IManager> modals,
                            Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<AccountManager::IManager> accounts,
                            Platform::DI::Optional<UI::Modal::IScreenTemplates> templates,
                            Platform::DI::Optional<Analytics::IService> analytics,
                            Platform::DI::Optional<Telemetry::IBackend> telemetry,
                            Platform::DI::Optional<SaveSystem::ISaveSystem> saveSystem,
                            Platform::DI::Optional<SaveSystem::Default::PlayFabSyncer> syncer,
                            Platform::DI::Optional<Platform::Backend::IClient> client,
                            Platform::DI::Optional<Platform::Localization::StringTables> strings);

    // --- Settings::IAccountLinkingController ---
    void Open() override;
    Platform::Event<>& Closed() override { return closed_; }

    // --- the screens' buttons ---
    void LoginSocialNetwork(std::shared_ptr<ISocialNetworkLogin> login);
    void ConfirmLink();
    void Logout();
    void ShowConfirmSwitchAccountModal(bool doReplace);
    void ConfirmedAccountSwitch();
    void CancelAccountSwitch();
    void Close();
    void CancelLink() override;
    void ClearCache();

    // --- state ---
    const std::shared_ptr<ISocialNetworkLogin>& SocialNetworkLogin() const { return socialNetworkLogin_; }
    SwitchAccountState State() const { return switchAccountState_; }
    const std::shared_ptr<UI::Modal::IModalChain>& ModalChain() const { return modalChain_; }
    // The backend client is logged in as the other account of a duplicate.
    bool LoggedInAsFoundAccount() const { return loggedInAsFound_; }

private:
    friend class DuplicateAccountLogic;

    void ShowPlatformPickerModal();
    void LoginPlayFab(std::function<void()> successCallback);
    static Platform::Async::Task<void> LoginPlayFabCore(std::weak_ptr<bool> alive,
                                                        AccountLinkingController* self,
                                                        std::function<void()> successCallback);
    Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> ShowLoadingModal();
    void ShowErrorModal(std::exception_ptr error);
    void LogAndShowErrorModal(std::exception_ptr error);
    void ShowLinkConfirmationModal();
    void ShowCanceledModal();
    void ShowDuplicatedAccountModal(const Platform::Backend::LoginResult& result);
    void ShowFinalConfirmationModal();
    void FinishLink();
    // A screen of the chain with its keyed data; empty when the chain could show nothing.
    PlayerState::SimpleData*
    SetChainStep(const UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>& t,
                 Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen>* shown = nullptr);
    // Forgets the other account's login when the flow holds one.
    void DropFoundLogin();
    SocialLoginCallbacks::Failure ErrorHandler();

    void OnDestroy() override;

    std::shared_ptr<UI::Modal::IManager> modals_;
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<AccountManager::IManager> accounts_;
    UI::Modal::ScreenTemplate<UI::Modal::ErrorDisplay::IDisplayScreen> errorDisplay_;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> loadingTemplate_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<SaveSystem::ISaveSystem> saveSystem_;
    std::shared_ptr<SaveSystem::Default::PlayFabSyncer> syncer_;
    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    std::unique_ptr<DuplicateAccountLogic> duplicateLogic_;

    std::shared_ptr<UI::Modal::IModalChain> modalChain_;
    std::shared_ptr<ISocialNetworkLogin> socialNetworkLogin_;
    SwitchAccountState switchAccountState_ = SwitchAccountState::Inactive;
    Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> platformPicker_;
    Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> duplicatedAccountPicker_;
    Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> finalConfirmation_;
    Platform::Subscription finalConfirmationHiding_;
    bool loggedInAsFound_ = false;
    Platform::Event<> closed_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The two choices of a duplicate account.
class DuplicateAccountLogic {
public:
    DuplicateAccountLogic(AccountLinkingController& controller, std::shared_ptr<GameManager> gameManager,
                          std::shared_ptr<Telemetry::IBackend> telemetry,
                          std::shared_ptr<SaveSystem::ISaveSystem> saveSystem);
    // Unlink from the other account, log the device's account in again, link there.
    void HandleKeepAccount();
    // The other account's identity first (its custom id, or a fresh one linked to it), then the
    // down-sync that adopts that id with its saves. Nothing on the device changes before the commit.
    static Platform::Async::Task<void> HandleReplaceAccountAsync(std::weak_ptr<bool> alive,
                                                                 DuplicateAccountLogic* self);

private:
    void ContinueLinkingPlayFabAccount();
    void ConfirmAccountSwitch();

    AccountLinkingController& controller_;
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<SaveSystem::ISaveSystem> saveSystem_;
};

} // namespace Orvane::Tessary::AccountLinking
