#include "game/AccountLinking/AccountLinkingController.h"

#include "game/Analytics/Events/Account.h"
#include "game/Analytics/IService.h"
#include "game/Backend/PlayFabWrappers/PlayFabErrorException.h"
#include "game/Backend/SocialLogin/AppleLogin.h"
#include "game/Backend/SocialLogin/FacebookLogin.h"
#include "game/Backend/SocialLogin/GooglePlayLogin.h"
#include "game/Hub/GameManager.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/Network/PlayFabWrappers/PlayFabErrors.h"
#include "game/Reset/Reset.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Default/PlayFabSyncer.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "game/UI/SaveErrors/LoadCorruptFileDialogue.h"
#include "platform/Async/Scheduler.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Console.h"
#include "platform/Core/Guid.h"
#include "platform/DI/Container.h"

namespace Orvane::Tessary::AccountLinking {

namespace {
using Screen = UI::DisplayableScreen::IDisplayableScreen;
using Platform::Engine::Ref;

template <typename T>
void HideLinkingScreen(Ref<T>& screen) {
    if (auto* s = screen.Get())
        s->HideAndDestroy();
    screen = {};
}

// What the duplicate dialogue shows of a value: the value, or the missing-data text.
template <typename T, typename F>
std::string LinkingValueOr(const std::optional<T>& value, F show, const std::string& missing) {
    return value ? show(*value) : missing;
}
} // namespace

AccountLinkingController::AccountLinkingController() = default;
AccountLinkingController::~AccountLinkingController() = default;

void AccountLinkingController::InstallBindings(Platform::DI::Container& container) {
    container.Bind<AccountLinkingController>().FromInstance(Platform::Engine::NonOwning(*this));
    container.Bind<Settings::IAccountLinkingController>().FromInstance(
        Platform::Engine::NonOwning<Settings::IAccountLinkingController>(*this));
    container.Bind<ILinkCancel>().FromInstance(Platform::Engine::NonOwning<ILinkCancel>(*this));
    container.Bind<::FacebookLogin, ISocialNetworkLogin, FacebookLogin::IProvider>().To<::FacebookLogin>();
    container.Bind<::AppleLogin, ISocialNetworkLogin, Platform::DI::ITickable>().To<::AppleLogin>();
    container.Bind<::GooglePlayLogin, ISocialNetworkLogin, ILogout>().To<::GooglePlayLogin>();
}

void AccountLinkingController::InjectDependencies(
    Platform::DI::Optional<UI::Modal::IManager> modals, Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<AccountManager::IManager> accounts,
    Platform::DI::Optional<UI::Modal::IScreenTemplates> templates,
    Platform::DI::Optional<Analytics::IService> analytics,
    Platform::DI::Optional<Telemetry::IBackend> telemetry,
    Platform::DI::Optional<SaveSystem::ISaveSystem> saveSystem,
    Platform::DI::Optional<SaveSystem::Default::PlayFabSyncer> syncer,
    Platform::DI::Optional<Platform::Backend::IClient> client,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    strings_ = strings;
    modals_ = modals;
    gameManager_ = gameManager;
    accounts_ = accounts;
    if (templates) {
        errorDisplay_ = templates->ErrorDisplay();
        loadingTemplate_ = templates->LoadingTemplate();
    }
    analytics_ = analytics;
    telemetry_ = telemetry;
    saveSystem_ = saveSystem;
    syncer_ = syncer;
    client_ = client;
    duplicateLogic_ = std::make_unique<DuplicateAccountLogic>(*this, gameManager_, telemetry_, saveSystem_);
}

// --- opening ---

void AccountLinkingController::Open() {
    if (!modals_ || !accounts_ || !client_) {
        Platform::Core::Console::Error("Account linking cannot open here: no modal stack or backend");
        return;
    }
    ShowPlatformPickerModal();
    LoginPlayFab(nullptr);
}

void AccountLinkingController::ShowPlatformPickerModal() {
    if (modalChain_) {
        modalChain_->HideAndDestroy();
        modalChain_.reset();
    }
    platformPicker_ = modals_->PushModal(platformPickerPopup);
    modalChain_ = modals_->PushModalChain();
}

void AccountLinkingController::LoginPlayFab(std::function<void()> successCallback) {
    LoginPlayFabCore(alive_, this, std::move(successCallback)).Forget();
}

Platform::Async::Task<void>
AccountLinkingController::LoginPlayFabCore(std::weak_ptr<bool> alive, AccountLinkingController* self,
                                           std::function<void()> successCallback) {
    if (self->accounts_->LoggedIn()) {
        co_await Platform::Async::NextFrame();
        if (alive.lock() && successCallback)
            successCallback();
        co_return;
    }
    auto loading = self->ShowLoadingModal();
    if (!self->accounts_->LoggedIn()) {
        std::exception_ptr failure;
        try {
            co_await self->accounts_->Login(false);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive.lock())
            co_return;
        if (failure) {
            self->LogAndShowErrorModal(failure);
            co_return;
        }
    }
    HideLinkingScreen(loading);
    if (successCallback)
        successCallback();
}

// --- the chain's steps ---

Ref<Screen> AccountLinkingController::ShowLoadingModal() {
    if (!modalChain_)
        return {};
    return modalChain_->SetModal(loadingTemplate_);
}

PlayerState::SimpleData* AccountLinkingController::SetChainStep(const UI::Modal::ScreenTemplate<Screen>& t,
                                                                Ref<Screen>* shown) {
    if (!modalChain_)
        return nullptr;
    auto step = modalChain_->SetModalWithSimpleData(t);
    if (shown)
        *shown = step.Screen;
    return step.Data.Get();
}

void AccountLinkingController::ShowErrorModal(std::exception_ptr error) {
    // A failed step ends the flow's hold on the other account: the device's own logs in again.
    DropFoundLogin();
    if (!modalChain_)
        return;
    if (auto* screen = modalChain_->SetModal(errorDisplay_).Get())
        screen->SetError(error);
}

void AccountLinkingController::LogAndShowErrorModal(std::exception_ptr error) {
    if (telemetry_)
        telemetry_->LogException(error);
    ShowErrorModal(error);
}

SocialLoginCallbacks::Failure AccountLinkingController::ErrorHandler() {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive](const AccountManager::Error::Base& error) {
        if (alive.lock())
            LogAndShowErrorModal(std::make_exception_ptr(error));
    };
}

void AccountLinkingController::ShowLinkConfirmationModal() {
    if (auto* data = SetChainStep(confirmationPopup)) {
        data->Strings.Set("NetworkName",
                          socialNetworkLogin_ ? socialNetworkLogin_->GetSocialNetworkName() : "");
        data->Bools.Set("ShowSignOutButton", dynamic_cast<ILogout*>(socialNetworkLogin_.get()) != nullptr);
    }
}

void AccountLinkingController::ShowCanceledModal() {
    if (auto* data = SetChainStep(informationPopup))
        data->LocalizedStrings.Set("Description", canceledString);
}

// --- linking ---

void AccountLinkingController::LoginSocialNetwork(std::shared_ptr<ISocialNetworkLogin> login) {
    if (!login || !accounts_)
        return;
    ShowLoadingModal();
    socialNetworkLogin_ = login;
    std::weak_ptr<bool> alive = alive_;
    auto signIn = [this, alive, login] {
        if (!alive.lock())
            return;
        login->Login(
            [this, alive] {
                if (alive.lock())
                    ShowLinkConfirmationModal();
            },
            ErrorHandler());
    };
    if (accounts_->LoggedIn())
        signIn();
    else
        LoginPlayFab(signIn);
}

void AccountLinkingController::Logout() {
    if (auto* logout = dynamic_cast<ILogout*>(socialNetworkLogin_.get()))
        logout->Logout();
}

void AccountLinkingController::ConfirmLink() {
    if (!socialNetworkLogin_)
        return;
    ShowLoadingModal();
    std::weak_ptr<bool> alive = alive_;
    socialNetworkLogin_->PlayFabLinkAccount(
        [this, alive] {
            if (alive.lock())
                ShowFinalConfirmationModal();
        },
        [this, alive, accounts = accounts_](const Platform::Backend::LoginResult& result) {
            if (alive.lock())
                ShowDuplicatedAccountModal(result);
            else if (accounts)
                accounts->ClearCredentials(); // the flow is gone: nobody may act as that account
        },
        ErrorHandler());
}

void AccountLinkingController::ShowDuplicatedAccountModal(const Platform::Backend::LoginResult& result) {
    loggedInAsFound_ = true;
    HideLinkingScreen(platformPicker_);
    if (modalChain_) {
        modalChain_->HideAndDestroy();
        modalChain_.reset();
    }
    std::optional<SaveSystem::ISaveSystem::RemoteComparisonDetails> details;
    if (syncer_)
        details = syncer_->GetSyncRemoteComparisonDetails(result);
    if (!details)
        details.emplace();

    const std::string missing = strings_ ? strings_->GetLocalizedString(missingAccountDataString.Table(),
                                                                        missingAccountDataString.Key())
                                         : missingAccountDataString.Key();
    auto when = [](const Platform::Core::DateTime& t) {
        return SaveSystem::Default::LoadCorruptFileDialogue::FormatBackupTime(t);
    };
    auto number = [](int32_t n) { return std::to_string(n); };
    auto text = [](const std::string& s) { return s; };

    auto pushed = modals_->PushModalWithSimpleData(duplicatedAccountPopup);
    duplicatedAccountPicker_ = pushed.Screen;
    if (auto* data = pushed.Data.Get()) {
        std::optional<std::string> currentPlant;
        std::optional<int32_t> currentTreats;
        std::optional<Platform::Core::DateTime> currentSync;
        if (gameManager_) {
            if (gameManager_->CurrentPlant)
                currentPlant = gameManager_->CurrentPlant->Name;
            currentTreats = gameManager_->GameState().DogTreatAmount;
            currentSync = gameManager_->Account().SaveFilesLastSynced;
        }
        data->Strings.Set("CurrentPlantName", LinkingValueOr(currentPlant, text, missing));
        data->Strings.Set("CurrentDogTreatAmount", LinkingValueOr(currentTreats, number, missing));
        data->Strings.Set("CurrentSaveDate", LinkingValueOr(currentSync, when, missing));
        // The other account's plant name is another player's text: the binders show it plain.
        data->Strings.Set("PastPlantName", LinkingValueOr(details->CurrentPlantName, text, missing));
        data->Strings.Set("PastDogTreatAmount", LinkingValueOr(details->DogTreatAmount, number, missing));
        data->Strings.Set("PastSaveDate", LinkingValueOr(details->LastSyncTime, when, missing));
    }
    modalChain_ = modals_->PushModalChain();
    if (!details->CurrentPlantName || !details->DogTreatAmount || !details->LastSyncTime) {
        // Shown, not reported: the other account's backup is not this device's fault.
        if (modalChain_)
            if (auto* screen = modalChain_->SetModal(errorDisplay_).Get())
                screen->SetError(
                    std::make_exception_ptr(AccountManager::Error::DuplicateAccountFailedToLoad()));
    }
}

void AccountLinkingController::ShowConfirmSwitchAccountModal(bool doReplace) {
    switchAccountState_ = doReplace ? SwitchAccountState::ToPast : SwitchAccountState::ToCurrent;
    if (auto* data = SetChainStep(duplicatedAccountConfirmation))
        data->LocalizedStrings.Set("Description",
                                   doReplace ? confirmReplaceAccountString : confirmKeepAccountString);
}

void AccountLinkingController::ConfirmedAccountSwitch() {
    auto loading = ShowLoadingModal();
    switch (switchAccountState_) {
    case SwitchAccountState::ToPast:
        if (!saveSystem_ || !client_)
            break;
        DuplicateAccountLogic::HandleReplaceAccountAsync(alive_, duplicateLogic_.get()).Forget();
        break;
    case SwitchAccountState::ToCurrent:
        if (!client_)
            break;
        duplicateLogic_->HandleKeepAccount();
        break;
    case SwitchAccountState::Inactive:
        HideLinkingScreen(loading);
        Platform::Core::Console::Log(InactiveConfirmText);
        break;
    }
}

void AccountLinkingController::CancelAccountSwitch() {
    DropFoundLogin();
    if (accounts_)
        accounts_->ClearCredentials();
    Close();
}

void AccountLinkingController::ShowFinalConfirmationModal() {
    Ref<Screen> shown;
    if (auto* data = SetChainStep(informationPopup, &shown))
        data->LocalizedStrings.Set("Description", switchAccountState_ == SwitchAccountState::ToPast
                                                      ? accountReplacedString
                                                      : accountLinkedString);
    if (socialNetworkLogin_) {
        // After a switch the restore has written the link with the other account's files.
        if (gameManager_ && gameManager_->AccountInfo && switchAccountState_ != SwitchAccountState::ToPast)
            gameManager_->AccountInfo->SetAccountInfoValue("LinkedAccount",
                                                           socialNetworkLogin_->GetSocialNetworkName());
        if (analytics_)
            analytics_->Record(
                Analytics::Events::Account::UserLinkedAccount(socialNetworkLogin_->AccountType()));
    }
    finalConfirmation_ = shown;
    if (auto* screen = shown.Get()) {
        std::weak_ptr<bool> alive = alive_;
        finalConfirmationHiding_ = screen->OnStartHideAndDestroy().Add([this, alive] {
            if (alive.lock())
                FinishLink();
        });
    }
}

void AccountLinkingController::FinishLink() {
    finalConfirmationHiding_.Reset();
    finalConfirmation_ = {};
    if (switchAccountState_ == SwitchAccountState::ToPast) {
        // The device is the other account now: its login is the device's own.
        loggedInAsFound_ = false;
        Reset::ResetStateAndLoadBootstrapScene();
        return;
    }
    Close();
}

// --- ending ---

void AccountLinkingController::DropFoundLogin() {
    if (!loggedInAsFound_)
        return;
    loggedInAsFound_ = false;
    if (accounts_)
        accounts_->ClearCredentials();
}

void AccountLinkingController::Close() {
    DropFoundLogin();
    socialNetworkLogin_.reset();
    switchAccountState_ = SwitchAccountState::Inactive;
    HideLinkingScreen(platformPicker_);
    HideLinkingScreen(duplicatedAccountPicker_);
    if (modalChain_) {
        modalChain_->HideAndDestroy();
        modalChain_.reset();
    }
    closed_.Invoke();
}

void AccountLinkingController::CancelLink() {
    socialNetworkLogin_.reset();
    switchAccountState_ = SwitchAccountState::Inactive;
    ShowCanceledModal();
}

void AccountLinkingController::ClearCache() {
    socialNetworkLogin_.reset();
    switchAccountState_ = SwitchAccountState::Inactive;
}

void AccountLinkingController::OnDestroy() {
    // Leaving the scene mid-flow: the other account's login goes with it.
    DropFoundLogin();
    alive_.reset();
}

// --- the duplicate account's two choices ---

DuplicateAccountLogic::DuplicateAccountLogic(AccountLinkingController& controller,
                                             std::shared_ptr<GameManager> gameManager,
                                             std::shared_ptr<Telemetry::IBackend> telemetry,
                                             std::shared_ptr<SaveSystem::ISaveSystem> saveSystem)
    : controller_(controller), gameManager_(std::move(gameManager)), telemetry_(std::move(telemetry)),
      saveSystem_(std::move(saveSystem)) {}

void DuplicateAccountLogic::HandleKeepAccount() {
    auto login = controller_.socialNetworkLogin_;
    if (!login)
        return;
    std::weak_ptr<bool> alive = controller_.alive_;
    login->PlayFabUnlinkAccount(
        [this, alive] {
            if (alive.lock())
                ContinueLinkingPlayFabAccount();
        },
        controller_.ErrorHandler());
}

void DuplicateAccountLogic::ContinueLinkingPlayFabAccount() {
    Platform::Backend::LoginWithCustomIDRequest request;
    request.CustomId = gameManager_ ? gameManager_->Account().CustomID : std::string();
    request.CreateAccount = false;
    std::weak_ptr<bool> alive = controller_.alive_;
    controller_.client_->LoginWithCustomID(
        request,
        [this, alive](const Platform::Backend::LoginResult&) {
            if (!alive.lock())
                return;
            // The device's own account is logged in again.
            controller_.loggedInAsFound_ = false;
            auto login = controller_.socialNetworkLogin_;
            if (!login)
                return;
            login->PlayFabLinkAccount(
                [this, alive] {
                    if (alive.lock())
                        ConfirmAccountSwitch();
                },
                nullptr, controller_.ErrorHandler());
        },
        [this, alive](const Platform::Backend::Error& error) {
            if (alive.lock())
                controller_.LogAndShowErrorModal(std::make_exception_ptr(
                    AccountManager::Error::Base(error.Code, error.GenerateErrorReport())));
        });
}

void DuplicateAccountLogic::ConfirmAccountSwitch() {
    controller_.ShowFinalConfirmationModal();
}

namespace {
// A backend call as an awaitable result: the reply or the error.
template <typename R>
struct LinkingReply {
    std::optional<R> result;
    std::optional<Platform::Backend::Error> error;
};
} // namespace

Platform::Async::Task<void> DuplicateAccountLogic::HandleReplaceAccountAsync(std::weak_ptr<bool> alive,
                                                                             DuplicateAccountLogic* self) {
    namespace Backend = Platform::Backend;
    auto& controller = self->controller_;
    auto client = controller.client_;
    auto fail = [&controller](std::exception_ptr error) { controller.LogAndShowErrorModal(error); };

    // 1. The other account's identity: its custom id, or a fresh one linked to it.
    Platform::Async::CompletionSource<LinkingReply<Backend::GetAccountInfoResult>> info;
    client->GetAccountInfo(
        {},
        [info](const Backend::GetAccountInfoResult& r) mutable {
            info.TrySetResult({r, std::nullopt});
        },
        [info](const Backend::Error& e) mutable {
            info.TrySetResult({std::nullopt, e});
        });
    auto found = co_await info.Task();
    if (!alive.lock())
        co_return;
    if (found.error) {
        fail(PlayFabWrappers::PlayFabToNetworkError::GenerateNetworkError(*found.error));
        co_return;
    }
    std::string customId;
    if (found.result && found.result->AccountInfo && found.result->AccountInfo->CustomIdInfo)
        customId = found.result->AccountInfo->CustomIdInfo->CustomId;
    if (customId.empty()) {
        // The device's own id belongs to its own account: the other one gets a new install's id.
        customId = Platform::Core::Guid::NewGuid().ToString();
        Platform::Async::CompletionSource<LinkingReply<Backend::LinkCustomIDResult>> link;
        client->LinkCustomID(
            {customId, false},
            [link](const Backend::LinkCustomIDResult& r) mutable {
                link.TrySetResult({r, std::nullopt});
            },
            [link](const Backend::Error& e) mutable {
                link.TrySetResult({std::nullopt, e});
            });
        auto linked = co_await link.Task();
        if (!alive.lock())
            co_return;
        if (linked.error) {
            fail(std::make_exception_ptr(
                AccountManager::Error::Base(linked.error->Code, linked.error->GenerateErrorReport())));
            co_return;
        }
    }

    // 2. The saves and the id, committed together.
    SaveSystem::DownSyncOptions options;
    options.AdoptCustomId = customId;
    if (controller.socialNetworkLogin_)
        options.AdoptLinkedAccount = controller.socialNetworkLogin_->GetSocialNetworkName();
    options.AcceptEmptyBackup = true;
    std::optional<Result<>> outcome;
    std::exception_ptr thrown;
    try {
        outcome = co_await self->saveSystem_->DownSyncAndOverwriteLocalData(options);
    } catch (...) {
        thrown = std::current_exception();
    }
    if (!alive.lock())
        co_return;
    if (!thrown && outcome && outcome->IsError())
        thrown = outcome->Exception();
    if (thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const PlayFabWrappers::PlayFabErrorException& e) {
            fail(PlayFabWrappers::PlayFabToNetworkError::GenerateNetworkError(e.PlayFabError));
        } catch (const std::exception& e) {
            fail(std::make_exception_ptr(AccountManager::Error::Base(1, e.what())));
        } catch (...) {
            fail(std::make_exception_ptr(AccountManager::Error::Base(1, "The restore failed")));
        }
        co_return;
    }
    self->ConfirmAccountSwitch();
}

} // namespace Orvane::Tessary::AccountLinking
