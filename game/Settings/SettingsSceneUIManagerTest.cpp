/*
 * Builds the real settings scene over fake game, save, linking and account services and checks
 * what the player would read and what gets stored. A test arranges the fakes first and then calls
 * Open, because the controller reads them while starting; presses, slider moves and fake events
 * drive the rest, with Frame letting pending work proceed. Two parameterised suites cover the
 * choice between the simple and the detailed error dialogue. The last part reuses the fixture for
 * account deletion, with a backend reply held open by the test and save files redirected to a
 * temporary folder.
 */
#include "game/Settings/SettingsSceneUIManager.h"

#include "game/Analytics/RecordingService.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/Dialogue/DialogueTestSupport.h"
#include "game/Hub/GameManager.h"
#include "game/Network/PlayFabWrappers/PlayFabErrors.h"
#include "game/Notification/ReminderPopup.h"
#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Settings/AccountUIController.h"
#include "game/Settings/ISettingsGame.h"
#include "game/Settings/SettingsScene.h"
#include "game/Settings/SettingsTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Backend/Types.h"
#include "platform/Core/Clock.h"
#include "platform/Device/Clipboard.h"
#include "platform/Device/LocalNotifications.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"
#include "platform/Localization/StringTables.h"

#include <gtest/gtest.h>

#include <ostream>

using Orvane::Tessary::Result;
using Orvane::Tessary::SaveSystem::UpSyncError;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Engine::GameObject;
using Platform::Engine::UI::Text;
namespace Settings = Orvane::Tessary::Settings;

namespace {

using FakeGame = Settings::Testing::FakeSettingsGame;

// Its restore returns an already finished task, so the outcome is fixed by restoreResult before
// the button is pressed.
class FakeSaves final : public Orvane::Tessary::Dialogue::Testing::HeldLocalLoad {
public:
    std::shared_ptr<UpSyncError> LastUpSyncError() const override { return lastError; }
    Platform::Async::Task<Result<>>
    DownSyncAndOverwriteLocalData(const Orvane::Tessary::SaveSystem::DownSyncOptions& = {}) override {
        ++restores;
        return Platform::Async::Task<Result<>>::FromResult(restoreResult);
    }
    // Null means no failed backup. It has to be set before Open, since the controller asks for it
    // during Start.
    std::shared_ptr<UpSyncError> lastError;
    Result<> restoreResult = Result<>::Success();
    int restores = 0;
};

// Open only counts and never raises Closed, so a test decides when the linking window closes by
// invoking `closed` itself.
class FakeLinking final : public Settings::IAccountLinkingController {
public:
    void Open() override { ++opened; }
    Platform::Event<>& Closed() override { return closed; }
    Platform::Event<> closed;
    int opened = 0;
};

// Delete stays pending until the test completes `reply`, which lets a test look at the screen
// while a deletion is running.
class FakeAccounts final : public Orvane::Tessary::Network::AccountManager::IManager {
public:
    bool LoggedIn() const override { return true; }
    Platform::Async::Task<void> Login(bool) override { return Platform::Async::Task<void>::CompletedTask(); }
    Platform::Async::Task<bool> Delete() override {
        ++deletes;
        return reply.Task();
    }
    Platform::Event<>& OnNetworkAccountDeleted() override { return deleted; }
    Platform::Event<const std::string&>& OnLoggedIn() override { return loggedIn; }
    void ClearCredentials() override { ++cleared; }
    // A completion source settles once, so a test that deletes twice assigns a fresh one before
    // each try.
    Platform::Async::CompletionSource<bool> reply;
    Platform::Event<> deleted;
    Platform::Event<const std::string&> loggedIn;
    int deletes = 0;
    int cleared = 0;
};

class SettingsSceneTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // Present in every test, so a screen that showed the custom id in place of the player id
        // would fail the exact comparisons.
        game->account.CustomID = "SECRET-CUSTOM-ID";
        // The two volumes cover both label edge cases on opening: a stored 0, and 56.7%, which
        // must truncate and not round.
        game->state.MusicVolume = 0;
        game->state.SoundVolume = 0.567f;
        // A fixed time keeps results independent of the machine's clock.
        clock->Set(DateTime(2024, 6, 3, 12, 0, 0, 0, DateTimeKind::Local));
    }
    // Adds the fakes to the project's installers, so the components of the built scene are
    // injected with them and need no test hooks.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        context.PlainInstallers.push_back(std::make_shared<Bindings>(*this));
    }
    struct Bindings final : Platform::DI::Installer {
        // Keeps a reference to the fixture, whose fakes are member initialisers and therefore
        // exist before SetUp begins.
        explicit Bindings(SettingsSceneTest& t) : test(t) {}
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<Settings::ISettingsGame>().FromInstance(test.game);
            c.Bind<Orvane::Tessary::SaveSystem::ISaveSystem>().FromInstance(test.saves);
            c.Bind<Settings::IAccountLinkingController>().FromInstance(test.linking);
            c.Bind<Orvane::Tessary::Network::AccountManager::IManager>().FromInstance(test.accounts);
            c.Bind<Platform::Core::IClock>().FromInstance(test.clock);
            c.Bind<Platform::Device::ILocalNotifications>().FromInstance(test.device);
            c.Bind<Platform::Device::IUrlOpener>().FromInstance(test.browser);
            c.Bind<Platform::Device::IClipboard>().FromInstance(test.clipboard);
            c.Bind<Orvane::Tessary::Analytics::IService>().FromInstance(test.analytics);
            // The shipped string tables are loaded and the locale is pinned to English, because
            // the tests compare English wording.
            auto strings = std::make_shared<Platform::Localization::StringTables>(
                Platform::Localization::StringTables::Load(std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                           "strings"));
            strings->SetLocale("en");
            c.Bind<Platform::Localization::StringTables>().FromInstance(strings);
        }
        SettingsSceneTest& test;
    };

    // Call it after arranging the fakes: by the time it returns, the controller has started and
    // has already read the volumes, the account and the last backup error.
    SettingsSceneUIManager& Open() {
        app_->Scenes().Register(Settings::SettingsSceneName, &Settings::BuildSettingsScene);
        Load(Settings::SettingsSceneName);
        Frame();
        Frame();
        auto* controller = SettingsSceneUIManager::instance.Get();
        // Throws because the fatal ASSERT macros work only in functions returning void, and this
        // one returns a reference.
        if (!controller)
            throw std::logic_error("the settings scene has no controller");
        return *controller;
    }
    static const std::string& TextOf(const Platform::Engine::Ref<Text>& text) { return text->GetText(); }
    // Index 1 is the line of text both in SyncTexts and in the linked-account info. A missing
    // child or text is not handled, so the caller must know the layout.
    static const std::string& ChildText(GameObject& parent, size_t child) {
        return parent.GetTransform()
            .GetChild(child)
            .GetGameObject()
            .GetComponentInChildren<Text>(true)
            ->GetText();
    }

    std::shared_ptr<FakeGame> game = std::make_shared<FakeGame>();
    std::shared_ptr<FakeSaves> saves = std::make_shared<FakeSaves>();
    std::shared_ptr<FakeLinking> linking = std::make_shared<FakeLinking>();
    std::shared_ptr<FakeAccounts> accounts = std::make_shared<FakeAccounts>();
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Platform::Device::RecordingLocalNotifications> device =
        std::make_shared<Platform::Device::RecordingLocalNotifications>();
    std::shared_ptr<Platform::Device::RecordingUrlOpener> browser =
        std::make_shared<Platform::Device::RecordingUrlOpener>();
    std::shared_ptr<Platform::Device::RecordingClipboard> clipboard =
        std::make_shared<Platform::Device::RecordingClipboard>();
    std::shared_ptr<Orvane::Tessary::Analytics::RecordingService> analytics =
        std::make_shared<Orvane::Tessary::Analytics::RecordingService>();
};

TEST_F(SettingsSceneTest, OpeningShowsTheStoredVolumesAsTruncatedPercentages) {
    auto& settings = Open();
    // Comparing the whole vector also proves that the event was sent exactly once.
    EXPECT_EQ(game->events, std::vector<GameEventType>{GameEventType::SceneEntered});
    EXPECT_EQ(settings.MusicVolumeSlider->Value(), 0.0f);
    EXPECT_EQ(TextOf(settings.MusicVolumeText), "0%") << "a stored silence reads 0% until moved";
    EXPECT_EQ(TextOf(settings.SoundVolumeText), "56%");
    EXPECT_EQ(game->state.MusicVolume, 0.0f) << "opening changes no volume";
}

TEST_F(SettingsSceneTest, MovingASliderShowsOffAtZeroAndStoresEachValue) {
    auto& settings = Open();
    // Measured after opening, so the count below covers only the moves made by this test.
    const int savesBefore = game->saves;
    // SetValue notifies, unlike the call used on opening, so this goes through the controller's
    // change handler as a player's drag would.
    settings.MusicVolumeSlider->SetValue(0.5f);
    EXPECT_EQ(TextOf(settings.MusicVolumeText), "50%");
    EXPECT_EQ(game->state.MusicVolume, 0.5f);
    settings.MusicVolumeSlider->SetValue(0.0f);
    EXPECT_EQ(TextOf(settings.MusicVolumeText), "Off");
    EXPECT_EQ(game->state.MusicVolume, 0.0f);
    // 0.58f lies slightly under 0.58; the float product still rounds to 58, so truncation must not
    // give 57%.
    settings.SoundVolumeSlider->SetValue(0.58f);
    EXPECT_EQ(TextOf(settings.SoundVolumeText), "58%");
    EXPECT_EQ(game->state.SoundVolume, 0.58f);
    // The three moves, to 0.5, 0 and 0.58, give three saves; the move to silence counts like the
    // others.
    EXPECT_EQ(game->saves, savesBefore + 3) << "each change is saved at once";
}

TEST_F(SettingsSceneTest, PlayerIdIsTheBackendsNeverTheCustomId) {
    game->playerId = "4F7A21C9D0E3B5A8";
    auto& settings = Open();
    EXPECT_EQ(TextOf(settings.PlayerID), "4F7A21C9D0E3B5A8");
}

// The fake has no player id here, so both Start and the linked-account refresh write an empty
// text, while the rest of the linked state still appears.
TEST_F(SettingsSceneTest, WithoutALoginThePlayerIdStaysEmptyEvenWhenLinked) {
    game->account.LinkedAccount = "Google";
    auto& settings = Open();
    EXPECT_EQ(TextOf(settings.PlayerID), "");
    EXPECT_FALSE(settings.LinkButton->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(settings.LinkAccountInfoComponent->ActiveSelf());
    EXPECT_EQ(ChildText(*settings.LinkAccountInfoComponent, 1), "Google");
}

// The sync time keeps its default here, so the controller must leave the authored line and the
// hidden warning alone.
TEST_F(SettingsSceneTest, NoBackupKeepsTheAuthoredLine) {
    auto& settings = Open();
    const std::string authored = ChildText(*settings.SyncTexts, 1);
    EXPECT_NE(authored.find("Not backed up yet"), std::string::npos) << authored;
    EXPECT_FALSE(settings.SyncTexts->GetTransform().GetChild(0).GetGameObject().ActiveSelf());
    EXPECT_EQ(settings.LastErrorDialogue(), nullptr);
}

TEST_F(SettingsSceneTest, ABackupShowsItsLocalTime) {
    // Given as local time, so the expected 9:15:07 PM for 21:15:07 does not depend on the time
    // zone of the machine.
    game->account.SaveFilesLastSynced = DateTime(2024, 6, 3, 21, 15, 7, 0, DateTimeKind::Local);
    auto& settings = Open();
    EXPECT_EQ(ChildText(*settings.SyncTexts, 1), "<b>Last saved:</b>\n6/3/2024 9:15:07 PM");
}

TEST_F(SettingsSceneTest, LinkingClosedRefreshesWithoutReopening) {
    game->playerId = "PLAYER";
    auto& settings = Open();
    ASSERT_TRUE(settings.LinkButton->GetTransform().Parent()->GetGameObject().ActiveSelf());
    settings.LinkButton->GetComponent<Platform::Engine::UI::Button>()->Press();
    EXPECT_EQ(linking->opened, 1);
    // The account changes before the event is raised, because the handler reads it immediately.
    // The expectations after it hold without loading the scene again.
    game->account.LinkedAccount = "Apple";
    linking->closed.Invoke();
    EXPECT_FALSE(settings.LinkButton->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_EQ(ChildText(*settings.LinkAccountInfoComponent, 1), "Apple");
    EXPECT_EQ(TextOf(settings.PlayerID), "PLAYER");
}

TEST_F(SettingsSceneTest, PrivacyOpensOnlyAnHttpsAddress) {
    auto& settings = Open();
    // The first press uses the address the scene was built with; the second uses a plain http one,
    // and the count staying at 1 shows that it was refused.
    settings.PrivacyTextPressed();
    ASSERT_EQ(browser->Opened().size(), 1u);
    EXPECT_EQ(browser->Opened()[0].rfind("https://", 0), 0u);
    settings.privacyPolicyUrl = "http://tessary.example/privacy";
    settings.PrivacyTextPressed();
    EXPECT_EQ(browser->Opened().size(), 1u);
}

TEST_F(SettingsSceneTest, RestoreSuccessShowsTheNoticeWhoseClosingRestarts) {
    auto& settings = Open();
    int restarts = 0;
    // Replaced before the press, since the restore copies Restart when it begins. The counter also
    // stands in for the real reset, which would leave the scene.
    settings.Restart = [&] { ++restarts; };
    settings.RestoreButtonPressed();
    Frame();
    auto notices = settings.UICanvas->GetComponentsInChildren<LoadInformationDialoguePopUp>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->DescriptionText->GetText(), SettingsSceneUIManager::RestoredText);
    // Showing the notice alone must not restart; the count goes from 0 to 1 only when it is
    // closed.
    EXPECT_EQ(restarts, 0);
    notices[0]->CloseButtonPressed();
    EXPECT_EQ(restarts, 1);
}

// A stored backup error (its code name) and the dialogue the scene opens with.
struct StoredErrorRow {
    const char* name;
    // Stored as a name, which the controller has to translate into a number before it can choose
    // the dialogue.
    const char* codeName;
    bool detailed;
};
// GoogleTest finds this overload by argument lookup and prints the row's name; without it a
// failure would list the raw bytes of the struct.
void PrintTo(const StoredErrorRow& row, std::ostream* os) {
    *os << row.name;
}
class StoredBackupError : public SettingsSceneTest, public ::testing::WithParamInterface<StoredErrorRow> {};

TEST_P(StoredBackupError, OpensItsDialogueAtOnce) {
    saves->lastError = std::make_shared<UpSyncError>();
    // Set before Open, because the dialogue is created while the scene starts and no press leads
    // to it.
    saves->lastError->ErrorCode = GetParam().codeName;
    saves->lastError->ErrorMessage = "the server said no";
    auto& settings = Open();
    EXPECT_TRUE(settings.SyncTexts->GetTransform().GetChild(0).GetGameObject().ActiveSelf());
    auto* dialogue = settings.LastErrorDialogue();
    ASSERT_NE(dialogue, nullptr);
    // Only the detailed dialogue has its ErrorMessage text linked, so that reference tells which
    // template was used.
    EXPECT_EQ(static_cast<bool>(dialogue->ErrorMessage), GetParam().detailed);
    if (!GetParam().detailed) {
        EXPECT_EQ(dialogue->TitleText->GetText(), LoadErrorDialogue::InternetErrorTitle);
    }
}

// The first name translates to the service-unavailable code and gets the simple dialogue. The
// second translates to a different code, and the third is not in the table and falls back to 1, so
// both are detailed.
const StoredErrorRow storedErrorRows[] = {
    {"ServiceUnavailableIsSimple", "ServiceUnavailable", false},
    {"OtherBackendErrorIsDetailed", "InvalidParams", true},
    {"UnknownNameIsDetailed", "NoSuchErrorName", true},
};
// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, StoredBackupError, ::testing::ValuesIn(storedErrorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed restore and the dialogue it shows.
struct RestoreFailureRow {
    const char* name;
    // A function, so the exception is created when the test runs and not during static
    // initialisation of the table.
    std::function<std::exception_ptr()> error;
    bool detailed;
    const char* detail; // the detailed dialogue's line
};
void PrintTo(const RestoreFailureRow& row, std::ostream* os) {
    *os << row.name;
}
class RestoreFailure : public SettingsSceneTest, public ::testing::WithParamInterface<RestoreFailureRow> {};

// The counterpart of the successful restore: a dialogue appears, but no restart follows and the
// controller is still the instance, so the player can go on using the screen.
TEST_P(RestoreFailure, ShowsItsDialogueAndKeepsTheScene) {
    saves->restoreResult = Result<>::Fail(GetParam().error());
    auto& settings = Open();
    int restarts = 0;
    settings.Restart = [&] { ++restarts; };
    settings.RestoreButtonPressed();
    Frame();
    auto* dialogue = settings.LastErrorDialogue();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(static_cast<bool>(dialogue->ErrorMessage), GetParam().detailed);
    if (GetParam().detailed) {
        EXPECT_EQ(dialogue->TitleText->GetText(), LoadErrorDialogue::RestoreErrorTitle);
        EXPECT_EQ(dialogue->ErrorMessage->GetText(), GetParam().detail);
    } else {
        EXPECT_EQ(dialogue->TitleText->GetText(), LoadErrorDialogue::InternetErrorTitle);
    }
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(SettingsSceneUIManager::instance);
}

// The backend's 1123 takes the simple dialogue. A plain runtime_error carries no backend code, so
// it is shown as code 1, a line break and its own message: "1\ndisk full".
const RestoreFailureRow restoreFailureRows[] = {
    {"ServiceUnavailableIsSimple",
     [] {
         return std::make_exception_ptr(Orvane::Tessary::PlayFabWrappers::PlayFabErrorException(
             Platform::Backend::MakeError(1123, "unavailable")));
     },
     false, ""},
    {"OtherExceptionIsCodeOne", [] { return std::make_exception_ptr(std::runtime_error("disk full")); }, true,
     "1\ndisk full"},
};
INSTANTIATE_TEST_SUITE_P(Rows, RestoreFailure, ::testing::ValuesIn(restoreFailureRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

using ::UI::Settings::AccountUIController;

// The account deletion, on the settings scene as built: its controller beside the settings controller.
class AccountDeletion : public SettingsSceneTest {
protected:
    // Save files are redirected to a temporary folder before any test body runs, so a deletion
    // under test cannot reach real player data.
    void SetUp() override {
        SettingsSceneTest::SetUp();
        std::filesystem::create_directories(folder_);
        SaveAndLoadData::SetDataFolderProvider([this] { return folder_; });
    }
    void TearDown() override {
        // Has no effect when the test already completed the reply. The Frame after it lets the
        // waiting deletion finish while its controller still exists.
        accounts->reply.TrySetResult(false); // a deletion still waiting ends before the scene goes
        Frame();
        SettingsSceneTest::TearDown();
        // The provider's lambda captures this fixture, so it is removed before the fixture goes
        // away.
        SaveAndLoadData::SetDataFolderProvider({});
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / "settings-account-deletion";
    // Opens the scene as a side effect, so call it once per test and after arranging the fakes.
    // The account controller sits on the same object as the settings controller.
    AccountUIController& Controller() {
        auto& settings = Open();
        auto* account = settings.GetGameObject().GetComponent<AccountUIController>();
        if (!account)
            throw std::logic_error("the settings scene has no account controller");
        return *account;
    }
    // The shown objects under the settings canvas whose texts include `text`.
    size_t Showing(const std::string& text) {
        // Counts matching texts, not dialogues: one dialogue containing the phrase twice would
        // count as 2, so tests pass phrases distinctive enough to give 1.
        size_t n = 0;
        for (auto* t : SettingsSceneUIManager::instance->UICanvas->GetComponentsInChildren<Text>())
            if (t->GetText().find(text) != std::string::npos)
                ++n;
        return n;
    }
    // Presses the first button with that name. A missing one is recorded as a non-fatal failure,
    // so the test carries on to its next expectations.
    void Press(const std::string& name) {
        for (auto* b : SettingsSceneUIManager::instance->UICanvas
                           ->GetComponentsInChildren<Platform::Engine::UI::Button>())
            if (b->GetGameObject().Name() == name) {
                b->Press();
                return;
            }
        ADD_FAILURE() << "no button " << name;
    }
    // A classic file of the player, which only a confirmed deletion removes.
    std::filesystem::path PlantFile() {
        // The path comes from the redirected provider, so this is valid only after SetUp.
        const auto path = std::filesystem::path(SaveAndLoadData::GetPathForFile("PlantSave.dat"));
        Platform::Files::WriteAllText(path, "the player's plant");
        return path;
    }
};

TEST_F(AccountDeletion, InformationAndConfirmationReplaceEachOtherAndASecondPressStartsNothing) {
    auto& account = Controller();
    account.ShowDeleteInfo();
    // The repeated call must not stack a second dialogue: the count below stays at 1.
    account.ShowDeleteInfo();
    Frame();
    EXPECT_EQ(Showing("Delete your account"), 1u);
    account.ShowDeleteConfirmation();
    Frame();
    EXPECT_EQ(Showing("Delete your account"), 0u);
    EXPECT_EQ(Showing("Are you sure?"), 1u);
    account.StartAccountDeletion();
    // The reply is still open, so the first deletion is running when this call arrives; it must
    // not reach the backend, and `deletes` stays at 1.
    account.StartAccountDeletion();
    Frame();
    EXPECT_EQ(Showing("Deleting account"), 1u);
    EXPECT_EQ(accounts->deletes, 1);
    EXPECT_TRUE(account.DeletionRunning());
}

TEST_F(AccountDeletion, ARefusedOrFailedDeletionTouchesNothingAndMayBeTriedAgain) {
    auto& account = Controller();
    const auto plant = PlantFile();
    // A reminder set well after the fixture's clock, so that a wrongly cancelled one would show as
    // an empty Live list.
    device->Schedule({"Tessary", "Reminder", "", DateTime(2027, 1, 1, 9, 0, 0), std::nullopt}, "01");
    int tries = 0;
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the login failed" : "the backend refused");
        // The previous round's source is already settled; a fresh one keeps the new deletion
        // waiting until this round answers it.
        accounts->reply = {};
        account.StartAccountDeletion();
        EXPECT_EQ(accounts->deletes, ++tries) << "each try after a failure calls the backend again";
        Frame();
        if (throws)
            accounts->reply.TrySetException(std::make_exception_ptr(std::runtime_error("offline")));
        else
            accounts->reply.TrySetResult(false);
        Frame();
        // Failure dialogues are not closed between rounds, so the count follows the tries: 1 after
        // the refusal, 2 after the failed login.
        EXPECT_EQ(Showing("Delete Failed"), static_cast<size_t>(tries));
        EXPECT_EQ(Showing("We could not delete your account, please try again later"),
                  static_cast<size_t>(tries));
        EXPECT_EQ(Showing("Deleting account"), 0u);
        EXPECT_TRUE(std::filesystem::exists(plant));
        EXPECT_EQ(accounts->cleared, 0);
        EXPECT_FALSE(device->Live().empty());
        // The running flag has to drop after either failure, otherwise the next round's start
        // would be ignored.
        EXPECT_FALSE(account.DeletionRunning());
    }
}

TEST_F(AccountDeletion, AConfirmedDeletionLeavesNothingOfTheAccountBeforeTheSuccessScreen) {
    auto& account = Controller();
    const auto plant = PlantFile();
    device->Schedule({"Tessary", "Reminder", "", DateTime(2027, 1, 1, 9, 0, 0), std::nullopt}, "01");
    int restarts = 0;
    // Counts restarts in place of the real one, so the state after the deletion can still be
    // examined.
    account.Restart = [&] { ++restarts; };
    account.StartAccountDeletion();
    Frame();
    accounts->reply.TrySetResult(true);
    Frame();
    EXPECT_FALSE(std::filesystem::exists(plant));
    EXPECT_EQ(accounts->cleared, 1) << "no login of the deleted account is kept";
    EXPECT_TRUE(device->Live().empty()) << "the reminders are cancelled";
    // Freezing the writes keeps anything still running from putting the deleted player's files
    // back before the restart.
    EXPECT_TRUE(Orvane::Tessary::SaveSystem::Classic::ClassicWrites::Frozen())
        << "no write until the restart";
    EXPECT_EQ(Showing("Your account is deleted"), 1u);
    EXPECT_EQ(restarts, 0);
    // The restart waits for the player to leave the success screen, which is why the count was
    // still 0 just before.
    Press("DeleteSuccessButton");
    EXPECT_EQ(restarts, 1);
}

TEST_F(AccountDeletion, AControllerWithoutItsSettingsControllerOrATemplateIsOff) {
    auto& settings = Open();
    // Started before the components are added, so messages logged at any point of their setup are
    // captured.
    Platform::Core::Console::StartRecording();
    auto& lone = settings.GetGameObject().CreateChild("Lone").AddComponent<AccountUIController>();
    auto& partial = settings.GetGameObject().CreateChild("Partial").AddComponent<AccountUIController>();
    // With its settings controller linked, this one passes the first check and stops at the
    // missing template, while `lone` stops at the first.
    partial.settingsUIController = &settings;
    auto& button =
        settings.GetGameObject().CreateChild("Stray").AddComponent<::UI::Settings::AccountDeleteButton>();
    Frame();
    const auto lines = Platform::Core::Console::StopRecording();
    const auto logged = [&](const std::string& text) {
        for (const auto& line : lines)
            if (line.text.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_FALSE(lone.IsEnabled());
    EXPECT_TRUE(logged("AccountUIController No settings scene manager UI linked"));
    EXPECT_FALSE(partial.IsEnabled());
    EXPECT_TRUE(logged("AccountUIController is missing its waiting dialogue template"));
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_TRUE(logged("AccountDeleteButton disabled as button not linked"));
}

} // namespace
