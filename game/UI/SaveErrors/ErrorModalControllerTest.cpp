#include "game/UI/SaveErrors/ErrorModalController.h"
#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Default/PlayFabSyncer.h"
#include "game/UI/RestartAfterRestore.h"
#include "platform/Engine/UI/Input.h"

#include "game/Network/PlayFabWrappers/PlayFabErrors.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Default {
namespace {

using Details = ISaveSystem::RemoteComparisonDetails;
using LoadState = ISaveSystem::LoadState;
using SaveState = ISaveSystem::SaveState;

// A save system whose states, summary and restore the test sets.
class FakeSaveSystem final : public ISaveSystem {
public:
    LoadState LocalLoadState() const override { return load; }
    void OnLocalLoadReadyOrNow(std::function<void()>) override {}
    void OnLocalLoadFailedOrNow(std::function<void()> callback) override {
        if (load == LoadState::Failed)
            callback();
        else
            failed.push_back(std::move(callback));
    }
    SaveState LocalSaveState() const override { return save; }
    Platform::Event<SaveState>& OnLocalSaveStateChanged() override { return saveChanged; }
    Platform::Async::Task<LoadState> Bootstrap() override {
        return Platform::Async::Task<LoadState>::FromResult(load);
    }
    void SaveASAP() override {}
    std::shared_ptr<UpSyncError> LastUpSyncError() const override { return nullptr; }
    Platform::Event<>& OnUpSyncComplete() override { return upSync; }
    void RequestUpSync() override {}
    void RecordUpSyncError(std::shared_ptr<UpSyncError>) override {}
    Platform::Async::Task<Result<>>
    DownSyncAndOverwriteLocalData(const Orvane::Tessary::SaveSystem::DownSyncOptions& = {}) override {
        ++downSyncs;
        return restore.Task();
    }
    Platform::Async::Task<Result<Details>> GetSyncRemoteComparisonDetails() override {
        return Platform::Async::Task<Result<Details>>::FromResult(summary);
    }

    void FailLoad() {
        load = LoadState::Failed;
        for (auto& callback : std::exchange(failed, {}))
            callback();
    }
    void SetSave(SaveState state) {
        save = state;
        saveChanged.Invoke(state);
    }

    LoadState load = LoadState::Loading;
    SaveState save = SaveState::Idle;
    std::vector<std::function<void()>> failed;
    Platform::Event<SaveState> saveChanged;
    Platform::Event<> upSync;
    Result<Details> summary = Result<Details>::Success(Details{"Moss", 40, std::nullopt});
    Platform::Async::CompletionSource<Result<>> restore;
    int downSyncs = 0;
};

// A screen that records what it is told; it stays when hidden.
class FakeScreen final : public Platform::Engine::Component,
                         public UI::DisplayableScreen::IDisplayableScreen {
public:
    explicit FakeScreen(std::string n) : name(std::move(n)) {}
    Platform::Event<>& OnStartHideAndDestroy() override { return start; }
    Platform::Event<>& OnFinishedHideAndDestroy() override { return finished; }
    Platform::Engine::GameObject& RootObject() override { return GetGameObject(); }
    void Show() override {}
    void HideAndDestroy() override { ++hides; }
    void SetText(const std::string& field, const std::string& text) override { texts[field] = text; }
    std::string name;
    int hides = 0;
    std::map<std::string, std::string> texts;
    Platform::Event<> start, finished;
};

// The stack: each push is a root object of the application with a FakeScreen (and the load screen a
// "Background" and a "Panel" with its "RestoreButton").
class FakeModals final : public UI::Modal::IManager, public UI::Modal::IScreenTemplates {
public:
    using Screen = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>;
    explicit FakeModals(Platform::Engine::Application& app) : app_(app) {}
    std::shared_ptr<UI::Modal::IModalChain> PushModalChain() override { return nullptr; }
    Platform::Engine::GameObject* CreateModal(const Platform::Engine::Template& t) override {
        auto& copy = app_.Instantiate(t);
        pushed.push_back(copy.GetComponent<FakeScreen>());
        return &copy;
    }
    static Screen Named(const std::string& name, bool restoreButton = false) {
        return Screen(
            Platform::Engine::Template(name, [name, restoreButton](Platform::Engine::GameObject& root) {
                root.AddComponent<FakeScreen>(name);
                if (!restoreButton)
                    return;
                root.CreateChild("Background").AddComponent<Platform::Engine::UI::Image>().SetAlpha(0.8f);
                root.CreateChild("Panel")
                    .CreateChild("RestoreButton")
                    .AddComponent<Platform::Engine::UI::Button>();
            }));
    }
    UI::Modal::ScreenTemplate<UI::Modal::ErrorDisplay::IDisplayScreen> ErrorDisplay() const override {
        return {};
    }
    Screen LoadingTemplate() const override { return {}; }
    Screen InitialLoadingErrorDisplay() const override { return Named("Load", true); }
    Screen SaveErrorDisplay() const override { return Named("Save"); }
    Screen InvisibleClickBlocker() const override { return {}; }
    std::vector<FakeScreen*> pushed;

private:
    Platform::Engine::Application& app_;
};

class FakeDialogues final : public UI::IClassicDialogues {
public:
    void DisplayRestoreError(int code, const std::string& message) override {
        errors.emplace_back(code, message);
    }
    void DisplayInformation(const std::string& description, std::function<void()> finish) override {
        information.push_back(description);
        finishAction = std::move(finish);
    }
    std::vector<std::pair<int, std::string>> errors;
    std::vector<std::string> information;
    std::function<void()> finishAction;
};

class LoggedInAccounts final : public AccountManager::IManager {
public:
    bool LoggedIn() const override { return loggedIn; }
    Platform::Async::Task<void> Login(bool createAccount) override {
        logins.push_back(createAccount);
        if (loginError)
            return Platform::Async::Task<void>::FromException(std::make_exception_ptr(*loginError));
        loggedIn = true;
        return Platform::Async::Task<void>::CompletedTask();
    }
    Platform::Async::Task<bool> Delete() override { return Platform::Async::Task<bool>::FromResult(false); }
    Platform::Event<>& OnNetworkAccountDeleted() override { return deleted; }
    Platform::Event<const std::string&>& OnLoggedIn() override { return loggedInEvent; }
    void ClearCredentials() override {}
    bool loggedIn = true;
    std::vector<bool> logins;
    std::optional<AccountManager::Error::Base> loginError;
    Platform::Event<> deleted;
    Platform::Event<const std::string&> loggedInEvent;
};

class ErrorScreens : public ::testing::Test {
public:
    void Make() {
        ErrorModalController::Services services{[this] { return modals; }, [this] { return modals; },
                                                [this] { return dialogues; }, [this] { return accounts; },
                                                nullptr};
        // Nothing of an earlier test's classic writes reaches this controller.
        Classic::ClassicWrites::StartContext();
        controller = std::make_shared<ErrorModalController>(system, services);
        controller->Initialize();
    }
    void TearDown() override { RestartAfterRestore::Disarm(); }
    void Frames() {
        for (int i = 0; i < 3; ++i)
            app.Tick(0.016);
    }
    // A damaged classic file: the load fails and the corrupt-file screen's dialogue opens.
    FakeScreen* FailLoad() {
        Make();
        system->FailLoad();
        Frames();
        return modals->pushed.empty() ? nullptr : modals->pushed.back();
    }

    Platform::Engine::Application app{Platform::Engine::ApplicationOptions{
        std::filesystem::temp_directory_path() / "tessary-error-screens", 1}};
    std::shared_ptr<FakeSaveSystem> system = std::make_shared<FakeSaveSystem>();
    std::shared_ptr<FakeModals> modals = std::make_shared<FakeModals>(app);
    std::shared_ptr<FakeDialogues> dialogues = std::make_shared<FakeDialogues>();
    std::shared_ptr<LoggedInAccounts> accounts = std::make_shared<LoggedInAccounts>();
    std::shared_ptr<ErrorModalController> controller;
};

TEST_F(ErrorScreens, ALoadFailurePushesTheLoadScreenOnceAndFillsTheSummary) {
    accounts->loggedIn = false;
    system->summary =
        Result<Details>::Success(Details{"Moss", 40, Platform::Core::DateTime(2026, 12, 24, 9, 5, 7)});
    auto screen = FailLoad();
    ASSERT_TRUE(screen);
    controller->RefreshDisplay();
    ASSERT_EQ(modals->pushed.size(), 1u) << "one screen, however often it refreshes";
    EXPECT_EQ(screen->name, "Load");
    EXPECT_EQ(controller->ShownType(), ErrorModalController::ModalType::LoadingErrorModal);
    EXPECT_EQ(accounts->logins, std::vector<bool>{false}) << "logs in without creating an account";
    EXPECT_EQ(screen->texts["PlantNameText"], "Moss");
    EXPECT_EQ(screen->texts["DogTreatAmount"], "40");
    EXPECT_EQ(screen->texts["LastSyncText"], "12/24/2026 9:05:07 AM");
}

TEST_F(ErrorScreens, ABackupWithoutAReadableTimeShowsQuestionMarks) {
    system->summary = Result<Details>::Success(Details{"Moss", 0, std::nullopt});
    auto screen = FailLoad();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->texts["DogTreatAmount"], "0");
    EXPECT_EQ(screen->texts["LastSyncText"], "???");
    EXPECT_TRUE(dialogues->errors.empty());
}

TEST_F(ErrorScreens, AFailedLoadAtInitialisationShowsTheScreenAtOnce) {
    system->load = LoadState::Failed;
    Make();
    ASSERT_EQ(modals->pushed.size(), 1u);
    EXPECT_EQ(modals->pushed[0]->name, "Load");
}

struct SummaryProblem {
    const char* name;
    std::function<void(ErrorScreens&)> set;
    int code;
    std::string message;
    friend void PrintTo(const SummaryProblem& p, std::ostream* os) { *os << p.name; }
};

class ErrorScreensSummaryProblem : public ErrorScreens,
                                   public ::testing::WithParamInterface<SummaryProblem> {};

TEST_P(ErrorScreensSummaryProblem, OpensTheRestoreErrorAndLeavesTheScreen) {
    Make();
    GetParam().set(*this);
    system->FailLoad();
    Frames();
    ASSERT_EQ(dialogues->errors.size(), 1u);
    EXPECT_EQ(dialogues->errors[0].first, GetParam().code);
    EXPECT_EQ(dialogues->errors[0].second, GetParam().message);
    ASSERT_EQ(modals->pushed.size(), 1u);
    EXPECT_EQ(modals->pushed[0]->hides, 0) << "the dialogue stays, so restore can be pressed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorScreensSummaryProblem,
    ::testing::Values(
        SummaryProblem{"NoPlantName",
                       [](ErrorScreens& t) { t.system->summary = Result<Details>::Success(Details{}); }, 1,
                       LoadCorruptFileDialogue::NoPlantNameText},
        SummaryProblem{
            "NoDogTreats",
            [](ErrorScreens& t) {
                t.system->summary = Result<Details>::Success(Details{"Moss", std::nullopt, std::nullopt});
            },
            1, LoadCorruptFileDialogue::NoDogTreatsText},
        SummaryProblem{"BackendError",
                       [](ErrorScreens& t) {
                           t.system->summary = Result<Details>::Fail(PlayFabWrappers::PlayFabErrorException(
                               Platform::Backend::MakeError(1123, "unavailable")));
                       },
                       1123, "unavailable"},
        SummaryProblem{"AccountError",
                       [](ErrorScreens& t) {
                           t.accounts->loggedIn = false;
                           t.accounts->loginError.emplace(1001, "no such account");
                       },
                       1001, "no such account"}),
    [](const ::testing::TestParamInfo<SummaryProblem>& info) { return std::string(info.param.name); });

TEST_F(ErrorScreens, ARestoreConfirmsAndItsFinishActionRestarts) {
    FailLoad();
    ASSERT_TRUE(controller->CorruptFileDialogue());
    int restarts = 0;
    controller->CorruptFileDialogue()->Restart = [&] { ++restarts; };

    controller->CorruptFileDialogue()->RestoreButtonPressed();
    controller->CorruptFileDialogue()->RestoreButtonPressed();
    EXPECT_EQ(system->downSyncs, 1) << "a press while the restore runs is ignored";
    system->restore.TrySetResult(Result<>::Success());
    Frames();

    EXPECT_EQ(dialogues->information, std::vector<std::string>{LoadCorruptFileDialogue::RestoredText});
    EXPECT_EQ(restarts, 0) << "the restart waits for the confirmation to close";
    ASSERT_TRUE(dialogues->finishAction);
    dialogues->finishAction();
    EXPECT_EQ(restarts, 1);
}

TEST_F(ErrorScreens, TheScreensRestoreButtonStartsTheRestore) {
    auto* screen = FailLoad();
    ASSERT_TRUE(screen);
    auto* button = screen->GetGameObject().GetComponentInChildren<Platform::Engine::UI::Button>();
    ASSERT_TRUE(button);
    button->Press();
    EXPECT_EQ(system->downSyncs, 1);
}

TEST_F(ErrorScreens, TheDialogueScalesInOverAGreyFadeOfItsBackground) {
    auto& helpers = app.CreateGameObject("Helpers");
    helpers.AddComponent<Platform::Engine::ObjectContext>(); // what it is injected from
    helpers.AddComponent<AnimationHelper>();
    auto* screen = FailLoad();
    ASSERT_TRUE(screen);
    auto& root = screen->GetGameObject().GetTransform();
    auto* background = root.Find("Background")->GetGameObject().GetComponent<Platform::Engine::UI::Image>();
    EXPECT_LT(background->Alpha(), 0.1f) << "a few frames in";
    EXPECT_LT(root.Find("Panel")->LocalScale().x, 1);
    for (int i = 0; i < 40; ++i)
        app.Tick(1.0 / 60);
    EXPECT_NEAR(background->Alpha(), 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(root.Find("Panel")->LocalScale().x, 1);
}

TEST_F(ErrorScreens, AFailedRestoreShowsItsErrorAndCanBeRetried) {
    FailLoad();
    controller->CorruptFileDialogue()->RestoreButtonPressed();
    system->restore.TrySetResult(
        Result<>::Fail(std::runtime_error("The backup is empty or incomplete; nothing was restored.")));
    Frames();
    ASSERT_EQ(dialogues->errors.size(), 1u);
    EXPECT_EQ(dialogues->errors[0],
              std::make_pair(1, std::string("The backup is empty or incomplete; nothing was restored.")));
    EXPECT_FALSE(controller->RestoreInProgress());
    system->restore = {};
    controller->CorruptFileDialogue()->RestoreButtonPressed();
    EXPECT_EQ(system->downSyncs, 2);
}

TEST_F(ErrorScreens, ASaveFailurePushesTheSaveScreenOnceAndReplacesTheLoadScreen) {
    auto loadScreen = FailLoad();
    system->SetSave(SaveState::Failed);
    system->SetSave(SaveState::Failed);
    ASSERT_EQ(modals->pushed.size(), 2u);
    EXPECT_EQ(loadScreen->hides, 1);
    EXPECT_EQ(modals->pushed[1]->name, "Save");
    EXPECT_EQ(controller->ShownType(), ErrorModalController::ModalType::SavingErrorModal);
    EXPECT_FALSE(controller->CorruptFileDialogue());
}

// When no restore can work the dialogue offers to start again; a problem a later try may get past
// does not.
struct StartAgainRow {
    const char* name;
    std::function<void(ErrorScreens&)> arrange;
    // Run once the screen is up: a restore that ends this way.
    std::optional<std::function<Result<>()>> restoreEnds;
    bool offered;
};
void PrintTo(const StartAgainRow& row, std::ostream* os) {
    *os << row.name;
}
class StartAgainOffer : public ErrorScreens, public ::testing::WithParamInterface<StartAgainRow> {};

TEST_P(StartAgainOffer, FollowsWhetherARestoreCanWork) {
    GetParam().arrange(*this);
    FailLoad();
    auto dialogue = controller->CorruptFileDialogue();
    ASSERT_TRUE(dialogue);
    if (GetParam().restoreEnds) {
        dialogue->RestoreButtonPressed();
        system->restore.TrySetResult((*GetParam().restoreEnds)());
        Frames();
    }
    EXPECT_EQ(dialogue->StartAgainOffered(), GetParam().offered);
    int restarts = 0;
    dialogue->Restart = [&] { ++restarts; };
    Classic::DamagedClassicFiles::Report("GameStateNew.dat", false);
    dialogue->StartAgainPressed();
    EXPECT_EQ(restarts, GetParam().offered ? 1 : 0);
    EXPECT_EQ(Classic::DamagedClassicFiles::Any(), !GetParam().offered) << "the damage is forgotten";
    Classic::DamagedClassicFiles::Clear();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StartAgainOffer,
    ::testing::Values(
        StartAgainRow{"ABackupItCanRestore", [](ErrorScreens&) {}, std::nullopt, false},
        StartAgainRow{"NoAccountToLogInTo",
                      [](ErrorScreens& t) {
                          t.accounts->loggedIn = false;
                          t.accounts->loginError.emplace(1001, "no such account");
                      },
                      std::nullopt, true},
        StartAgainRow{
            "ABackupWithoutAPlant",
            [](ErrorScreens& t) {
                t.system->summary = Result<Details>::Success(Details{std::nullopt, 40, std::nullopt});
            },
            std::nullopt, true},
        StartAgainRow{"TheBackendUnavailable",
                      [](ErrorScreens& t) {
                          t.system->summary = Result<Details>::Fail(PlayFabWrappers::PlayFabErrorException(
                              Platform::Backend::MakeError(1123, "unavailable")));
                      },
                      std::nullopt, false},
        StartAgainRow{"ARefusedBackup", [](ErrorScreens&) {},
                      [] { return Result<>::Fail(IncompleteBackupError()); }, true},
        StartAgainRow{"ARestoreThatFailedOnTheWay", [](ErrorScreens&) {},
                      [] {
                          return Result<>::Fail(PlayFabWrappers::PlayFabErrorException(
                              Platform::Backend::MakeError(1123, "unavailable")));
                      },
                      false}),
    [](const ::testing::TestParamInfo<StartAgainRow>& info) { return std::string(info.param.name); });

// The back key restarts once a restore has succeeded, as closing the confirmation does.
TEST_F(ErrorScreens, AfterARestoreTheBackKeyRestartsToo) {
    FailLoad();
    int restarts = 0;
    controller->CorruptFileDialogue()->Restart = [&] { ++restarts; };
    controller->CorruptFileDialogue()->RestoreButtonPressed();
    system->restore.TrySetResult(Result<>::Success());
    Frames();
    Platform::Engine::UI::Input::Of(app).FeedKeyDown(Platform::Engine::UI::Key::Back);
    Frames();
    EXPECT_EQ(restarts, 1);
    ASSERT_TRUE(dialogues->finishAction);
    dialogues->finishAction();
    EXPECT_EQ(restarts, 1) << "once";
    controller->CorruptFileDialogue()->RestoreButtonPressed();
    EXPECT_EQ(system->downSyncs, 1) << "a restored backup is not restored again";
}

} // namespace
} // namespace Orvane::Tessary::SaveSystem::Default
