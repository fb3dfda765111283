// What happens around a restore and a damaged save, end to end in a data folder of its own: a restored
// backup stays restored whatever the player does before the restart, a damaged save without a usable
// backup can be left behind, and a start-up step that fails does not stop the rest.

#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Hub/GameManager.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicRecordReaders.h"
#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Settings/SettingsScene.h"
#include "game/Settings/SettingsSceneUIManager.h"
#include "game/UI/MessageDialogues.h"
#include "game/UI/RestartAfterRestore.h"
#include "game/UI/SaveErrors/ErrorModalController.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Input.h"
#include "platform/Engine/UI/Selectable.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>

using namespace Orvane::Tessary;
using namespace Orvane::Tessary::Bootstrap::Testing;
using Kind = Orvane::Tessary::Bootstrap::StartUpState::Kind;
using LoadState = SaveSystem::ISaveSystem::LoadState;
using SaveSystem::Default::ErrorModalController;

namespace {

class Recovery : public StartUpFolder {
protected:
    // Every live component of the kind, in every loaded scene and the persistent one.
    template <class T>
    std::vector<T*> All() {
        std::vector<Platform::Engine::Scene*> scenes = app_->Scenes().LoadedScenes();
        scenes.push_back(&app_->Scenes().PersistentScene());
        std::vector<T*> found;
        for (auto* scene : scenes)
            for (auto* root : scene->RootObjects())
                for (auto* c : root->GetComponentsInChildren<T>(true))
                    if (std::find(found.begin(), found.end(), c) == found.end())
                        found.push_back(c);
        return found;
    }
    Platform::Engine::UI::Button* ButtonNamed(const std::string& name) {
        for (auto* button : All<Platform::Engine::UI::Button>())
            if (button->GetGameObject().Name() == name)
                return button;
        return nullptr;
    }
    // A save system of a context built after `old`'s, loaded.
    bool NewContextLoaded(const std::shared_ptr<SaveSystem::ISaveSystem>& old) {
        auto container = app_->ProjectContainer();
        auto saves = container ? container->TryResolve<SaveSystem::ISaveSystem>() : nullptr;
        return saves && saves != old && saves->LocalLoadState() == LoadState::Ready;
    }
    // The program headless over the folder, as a player starts it; first starts stop at the letter.
    int RunProgram(std::string& out, std::string& err) {
        Quit();
        Bootstrap::HeadlessOptions options;
        options.dataDir = folder_;
        std::ostringstream o, e;
        const int code = Bootstrap::RunHeadless(options, o, e);
        out = o.str();
        err = e.str();
        UseFolder();
        return code;
    }
    // A player past the tutorial started in the room, whose start backed the device up; the backup on
    // the backend then holds 40 Vor Adivis. Returns the account's player id.
    std::string StartBackedUpWithFortyVorAdivisInTheBackup() {
        GameStateValues values;
        values.tutorialFinished = true;
        values.privacyAccepted = true;
        WriteGameState(values);
        Begin();
        EXPECT_TRUE(Drive([&] { return Settled(); }));
        EXPECT_EQ(State().kind, Kind::Finished) << State().detail;
        auto& title = Title();
        std::optional<std::string> id;
        EXPECT_TRUE(Drive([&] {
            id = title.LoggedInPlayFabId();
            return id && title.UserDataValue(*id, "LastSyncTime") &&
                   title.UserDataValue(*id, "PlantSave.dat");
        })) << "the room backs the device up";
        if (!id)
            return {};
        auto gameState = nlohmann::json::parse(*title.UserDataValue(*id, "GameStateNew.dat"));
        gameState["DogTreatAmount"] = 40;
        title.SetUserData(*id, "GameStateNew.dat", gameState.dump());
        return *id;
    }
    std::string FileText(const std::string& name) const {
        return Platform::Files::ReadAllText(folder_ / name).value_or("");
    }
};

// --- a restore that stays restored ---

enum class BeforeRestart { FocusChangeAndWritesThenClose, BackKey, LeaveTheScene };
struct RestoreRow {
    const char* name;
    BeforeRestart action;
};
void PrintTo(const RestoreRow& row, std::ostream* os) {
    *os << row.name;
}

class RestoredBackup : public Recovery, public ::testing::WithParamInterface<RestoreRow> {};

// The device backs up in the room; the backup is then changed on the backend (40 Vor Adivis, a plant
// named "Moss"), restored from the settings scene, and something happens before the restart.
TEST_P(RestoredBackup, IsWhatTheRestartedGameLoads) {
    const std::string id = StartBackedUpWithFortyVorAdivisInTheBackup();
    ASSERT_FALSE(id.empty());
    auto& title = Title();
    auto plant = nlohmann::json::parse(*title.UserDataValue(id, "PlantSave.dat"));
    plant["Name"] = "Moss";
    title.SetUserData(id, "PlantSave.dat", plant.dump());
    ASSERT_NE(GameManager::instance->GameStateData->DogTreatAmount, 40);
    ASSERT_NE(GameManager::instance->CurrentPlant->Name, "Moss");

    auto saves = Service<SaveSystem::ISaveSystem>();
    app_->Scenes().LoadScene(Settings::SettingsSceneName);
    ASSERT_TRUE(Drive([&] { return SettingsSceneUIManager::instance.Get() != nullptr; }));
    SettingsSceneUIManager::instance->RestoreButtonPressed();
    ASSERT_TRUE(Drive([&] { return !All<LoadInformationDialoguePopUp>().empty(); })) << "the confirmation";

    switch (GetParam().action) {
    case BeforeRestart::FocusChangeAndWritesThenClose:
        // The game as it was still runs under the confirmation: its thirst check and its saves.
        app_->SetFocus(false);
        app_->SetFocus(true);
        GameManager::instance->SaveGameState();
        GameManager::instance->SaveCurrentPlant();
        Frame();
        All<LoadInformationDialoguePopUp>().front()->CloseButtonPressed();
        break;
    case BeforeRestart::BackKey:
        Platform::Engine::UI::Input::Of(*app_).FeedKeyDown(Platform::Engine::UI::Key::Back);
        break;
    case BeforeRestart::LeaveTheScene:
        app_->Scenes().LoadScene("RoomScene");
        break;
    }
    ASSERT_TRUE(Drive([&] { return NewContextLoaded(saves); })) << "the game restarted";
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->GameStateData->DogTreatAmount, 40);
    EXPECT_EQ(GameManager::instance->CurrentPlant->Name, "Moss");
    EXPECT_FALSE(GameManager::instance->AccountInfo->AreSaveFilesCorrupted);
    EXPECT_FALSE(SaveSystem::Classic::ClassicWrites::Frozen()) << "the new game writes again";
    EXPECT_FALSE(RestartAfterRestore::Armed());
    EXPECT_EQ(SaveAndLoadData::LoadGameState().DogTreatAmount, 40);
}

const RestoreRow restoreRows[] = {
    {"FocusChangeAndWritesThenClose", BeforeRestart::FocusChangeAndWritesThenClose},
    {"BackKey", BeforeRestart::BackKey},
    {"LeaveTheScene", BeforeRestart::LeaveTheScene},
};
INSTANTIATE_TEST_SUITE_P(Rows, RestoredBackup, ::testing::ValuesIn(restoreRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The reply comes after the settings scene has gone: the restored game still starts.
TEST_F(Recovery, ARestoreWhoseSceneWentBeforeTheReplyStillRestarts) {
    ASSERT_FALSE(StartBackedUpWithFortyVorAdivisInTheBackup().empty());
    auto& title = Title();

    auto saves = Service<SaveSystem::ISaveSystem>();
    app_->Scenes().LoadScene(Settings::SettingsSceneName);
    ASSERT_TRUE(Drive([&] { return SettingsSceneUIManager::instance.Get() != nullptr; }));
    Platform::Engine::Ref<SettingsSceneUIManager> settings = SettingsSceneUIManager::instance;
    title.SetReplyDelay(0.5);
    settings->RestoreButtonPressed();
    settings->GetGameObject().Destroy();
    ASSERT_TRUE(Drive([&] { return NewContextLoaded(saves); })) << "the game restarted";
    EXPECT_EQ(GameManager::instance->GameStateData->DogTreatAmount, 40);
}

// A restored backup is what a fresh start of the game over the folder loads: every restored record
// reads with the reader its start-up uses, nothing is found damaged or set aside, and the start ends in
// the room with the backup's values.
TEST_F(Recovery, ARestoredBackupLoadsAtTheNextStartOfTheGame) {
    const std::string id = StartBackedUpWithFortyVorAdivisInTheBackup();
    ASSERT_FALSE(id.empty());
    auto saves = Service<SaveSystem::ISaveSystem>();
    app_->Scenes().LoadScene(Settings::SettingsSceneName);
    ASSERT_TRUE(Drive([&] { return SettingsSceneUIManager::instance.Get() != nullptr; }));
    SettingsSceneUIManager::instance->RestoreButtonPressed();
    ASSERT_TRUE(Drive([&] { return !All<LoadInformationDialoguePopUp>().empty(); })) << "the confirmation";
    All<LoadInformationDialoguePopUp>().front()->CloseButtonPressed();
    ASSERT_TRUE(Drive([&] { return NewContextLoaded(saves); })) << "the game restarted";
    std::vector<std::string> restored;
    for (const auto& file : SaveSystem::Classic::Loader::InUseClassicSaveFiles())
        if (Title().UserDataValue(id, file.Name))
            restored.push_back(file.Name);
    EXPECT_GE(restored.size(), 3u) << "the game state, the account record and the plant at least";

    std::string out, err;
    ASSERT_EQ(RunProgram(out, err), 0) << err;
    EXPECT_NE(out.find(Bootstrap::StartUp::FinishedMessage), std::string::npos) << out;
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
    SaveSystem::Classic::Loader loader([this] { return folder_; }, nullptr);
    EXPECT_FALSE(loader.CheckClassicFilesForCorruption()) << loader.DamagedFileFound();
    for (const auto& name : restored) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Platform::Files::Exists(folder_ / name)) << "restored";
        EXPECT_NO_THROW(SaveSystem::Classic::ClassicRecordReaders::ReadAsAtStartUp(
            name, SaveSystem::Classic::ClassicCipher::DecryptFileText(folder_ / name)));
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".unreadable"), std::string::npos)
            << entry.path().filename() << " was set aside";
    EXPECT_FALSE(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted);
    EXPECT_EQ(SaveAndLoadData::LoadGameState().DogTreatAmount, 40);
}

// --- a way out of a damaged save ---

// No backup can help (the device never backed up): every start stops at the corrupt-file screen naming
// the damaged file, and "Start again" leads to a new game whose first start shows the letter, with the
// damaged file kept beside its name.
TEST_F(Recovery, ADamagedSaveWithoutABackupStartsAgainBesideTheDamagedFile) {
    const std::string damaged = "not a classic file";
    Platform::Files::WriteAllText(folder_ / "GameStateNew.dat", damaged);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        std::string out, err;
        EXPECT_NE(RunProgram(out, err), 0);
        EXPECT_NE(err.find("GameStateNew.dat is damaged"), std::string::npos) << err;
        EXPECT_EQ(FileText("GameStateNew.dat.unreadable"), damaged) << "kept, never written over";
        SaveSystem::Classic::DamagedClassicFiles::Clear();
    }

    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    ASSERT_EQ(State().kind, Kind::Failed);
    auto failed = Service<SaveSystem::ISaveSystem>();
    auto controller = Service<ErrorModalController>();
    ASSERT_TRUE(controller->CorruptFileDialogue());
    ASSERT_TRUE(Drive([&] { return controller->CorruptFileDialogue()->StartAgainOffered(); }));
    auto* startAgain = ButtonNamed(SaveSystem::Default::LoadCorruptFileDialogue::StartAgainButtonName);
    ASSERT_NE(startAgain, nullptr);
    EXPECT_TRUE(startAgain->GetGameObject().ActiveInHierarchy());
    startAgain->Press();
    ASSERT_TRUE(Drive([&] {
        auto container = app_->ProjectContainer();
        auto saves = container ? container->TryResolve<SaveSystem::ISaveSystem>() : nullptr;
        return saves && saves != failed && saves->LocalLoadState() != LoadState::WaitingForLoad &&
               saves->LocalLoadState() != LoadState::Loading;
    }));
    EXPECT_EQ(Service<SaveSystem::ISaveSystem>()->LocalLoadState(), LoadState::Ready);

    std::string out, err;
    EXPECT_EQ(RunProgram(out, err), 0) << err;
    EXPECT_NE(out.find("Tessary: waiting for the player: letter from the developers."), std::string::npos)
        << out;
    EXPECT_EQ(FileText("GameStateNew.dat.unreadable"), damaged);
    EXPECT_FALSE(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted);
}

// The check names the file the damage was found in, on every later start too.
TEST_F(Recovery, TheCheckNamesTheDamagedFileSetAsideInAnEarlierRun) {
    UseFolder();
    GameAccount account;
    account.CustomID = TestCustomId;
    account.AreSaveFilesCorrupted = true;
    account.Save();
    SaveSystem::Classic::Loader loader([this] { return folder_; }, nullptr);
    EXPECT_TRUE(loader.CheckClassicFilesForCorruption());
    EXPECT_EQ(loader.DamagedFileFound(), "AccountInfo.dat") << "nothing set aside: the record itself";
    for (const char* name : {"SandJar.dat.unreadable", "PlantSave.dat.unreadable"}) {
        Platform::Files::WriteAllText(folder_ / name, "damaged");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(loader.CheckClassicFilesForCorruption());
    EXPECT_EQ(loader.DamagedFileFound(), "PlantSave.dat") << "the newest set aside";
}

// A save object kept only on the device ("SyncerState") that does not read is set aside and starts
// fresh: the game loads.
TEST_F(Recovery, AnUnreadableLocalOnlySaveObjectIsSetAsideAndStartsFresh) {
    std::string out, err;
    ASSERT_EQ(RunProgram(out, err), 0) << err;
    ASSERT_TRUE(std::filesystem::exists(folder_ / "SyncerState.json"));
    Platform::Files::WriteAllText(folder_ / "SyncerState.json", "not what was written");
    ASSERT_EQ(RunProgram(out, err), 0) << err;
    EXPECT_EQ(FileText("SyncerState.json.unreadable"), "not what was written");
    EXPECT_NE(FileText("SyncerState.json"), "not what was written");
    EXPECT_EQ(RunProgram(out, err), 0) << err << "and it keeps loading";
}

// --- start-up that does not half-run ---

// A game state the disk refuses to write: the session count cannot be stored, yet every later step of
// the start-up runs (the plant, its observers, analytics) and the player sees the save error screen.
TEST_F(Recovery, AFailedClassicWriteAtStartUpLeavesTheRestRunningAndShowsTheSaveError) {
    GameStateValues values;
    values.tutorialFinished = true;
    values.privacyAccepted = true;
    WriteGameState(values);
    Platform::Files::SetWriteFaultForTesting(
        [](const std::filesystem::path& path) { return path.filename() == "GameStateNew.dat"; });
    Begin();
    Drive(
        [&] {
            return GameManager::instance && Service<ErrorModalController>()->ShownType() ==
                                                ErrorModalController::ModalType::SavingErrorModal;
        },
        600);
    auto* manager = GameManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->CurrentPlant, nullptr);
    EXPECT_NE(manager->LSystemModel, nullptr);
    EXPECT_TRUE(manager->AnalyticsToolsStarted());
    EXPECT_EQ(Service<ErrorModalController>()->ShownType(),
              ErrorModalController::ModalType::SavingErrorModal);
    EXPECT_EQ(SaveSystem::Classic::ClassicWrites::FirstFailedFile(), "GameStateNew.dat");
    Platform::Files::SetWriteFaultForTesting(nullptr);
}

TEST(SessionCount, OneMoreHeldAtTheLargestStoredCount) {
    struct Row {
        const char* name;
        int32_t stored, next;
    } rows[] = {
        {"first", 0, 1},
        {"later", 41, 42},
        {"largest", std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GameManager::NextSessionCount(row.stored), row.next) << row.name;
}

TEST_F(Recovery, AStoredLargestSessionCountStartsAndStays) {
    GameStateValues values;
    values.tutorialFinished = true;
    values.privacyAccepted = true;
    WriteGameState(values);
    GameStateNew state = SaveAndLoadData::LoadGameState();
    state.TotalNumberOfSessions = std::numeric_limits<int32_t>::max();
    state.Save();
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    EXPECT_NE(State().kind, Kind::Failed) << State().detail;
    EXPECT_EQ(SaveAndLoadData::LoadGameState().TotalNumberOfSessions, std::numeric_limits<int32_t>::max());
}

// --- a folder that refuses every write ---

// Every entry under `folder` with a checksum of what it holds (FNV-1a over the bytes, and the size),
// folders and links by their kind, so a file added, removed or changed shows by name.
std::map<std::string, std::string> FolderChecksums(const std::filesystem::path& folder) {
    std::map<std::string, std::string> sums;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto name = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            sums[name] = "link";
        } else if (entry.is_directory()) {
            sums[name] = "folder";
        } else {
            const auto bytes = Platform::Files::ReadAllBytes(entry.path()).value_or(Platform::Files::Bytes{});
            uint64_t hash = 1469598103934665603ull;
            for (uint8_t b : bytes)
                hash = (hash ^ b) * 1099511628211ull;
            sums[name] = std::to_string(bytes.size()) + " bytes, " + std::to_string(hash);
        }
    }
    return sums;
}

struct RefusingFolderRow {
    const char* name;
    int error;
};
const RefusingFolderRow refusingFolderRows[] = {
    {"AFullDisk", ENOSPC},
    {"AReadOnlyFolder", EROFS},
    {"AFolderWithoutWritePermission", EACCES},
};

class RefusingFolder : public Recovery, public ::testing::WithParamInterface<RefusingFolderRow> {
protected:
    // A returning player (past the tutorial, one session stored, a backup made), then every write
    // into the folder failing as the row's error does.
    void SetUp() override {
        Recovery::SetUp();
        GameStateValues values;
        values.tutorialFinished = true;
        values.privacyAccepted = true;
        WriteGameState(values);
        std::string out, err;
        ASSERT_EQ(RunProgram(out, err), 0) << err;
        ASSERT_NE(out.find("Tessary: session 1."), std::string::npos) << out;
        before_ = FolderChecksums(folder_);
        const auto folder = folder_;
        Platform::Files::SetWriteFaultForTesting(
            [folder](const std::filesystem::path& path) {
                return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
                       folder.end();
            },
            GetParam().error);
    }
    std::map<std::string, std::string> before_;
};

// Headless: the start ends with a clear line naming the file and the cause, and a non-zero exit, never claims
// the session it could not store, and leaves every file as it was.
TEST_P(RefusingFolder, AHeadlessStartSaysProgressCannotBeSavedAndExitsNonZero) {
    std::string out, err;
    EXPECT_NE(RunProgram(out, err), 0) << out;
    EXPECT_NE(err.find(std::string(Bootstrap::StartUp::UnsavedMessage) +
                       "GameStateNew.dat: " + std::strerror(GetParam().error) + ".\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(out.find("Tessary: session"), std::string::npos) << "session 2 was never stored:\n" << out;
    Platform::Files::SetWriteFaultForTesting(nullptr);
    EXPECT_EQ(FolderChecksums(folder_), before_);
}

// In the game: the start-up keeps its state in memory (the counted session, the plant), the save
// error screen is up, and nothing on disk changes.
TEST_P(RefusingFolder, TheGameKeepsItsStateAndShowsTheSaveErrorScreen) {
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    EXPECT_EQ(State().kind, Kind::Finished) << State().detail;
    ASSERT_TRUE(Drive(
        [&] {
            return Service<ErrorModalController>()->ShownType() ==
                   ErrorModalController::ModalType::SavingErrorModal;
        },
        600));
    auto* manager = GameManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GameStateData->TotalNumberOfSessions, 2) << "counted in memory";
    EXPECT_NE(manager->CurrentPlant, nullptr);
    for (int i = 0; i < 120; ++i)
        Frame();
    Quit();
    Platform::Files::SetWriteFaultForTesting(nullptr);
    EXPECT_EQ(FolderChecksums(folder_), before_);
    EXPECT_EQ(SaveAndLoadData::LoadGameState().TotalNumberOfSessions, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusingFolder, ::testing::ValuesIn(refusingFolderRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The start-up scene is the start-up itself: asking for it again, from the command line or from a
// play script's scene step, is refused, not run twice.
TEST_F(Recovery, TheStartUpSceneCannotBeRequestedAgain) {
    Quit();
    const std::filesystem::path script = folder_ / "again.play";
    std::ofstream(script) << "scene Bootstrap\n";
    struct Row {
        const char* name;
        bool fromScript;
    };
    for (const Row& row : {Row{"FromTheCommandLine", false}, Row{"FromAScriptsSceneStep", true}}) {
        SCOPED_TRACE(row.name);
        Bootstrap::HeadlessOptions options;
        options.dataDir = folder_;
        if (row.fromScript)
            options.play = script;
        else
            options.scene = "Bootstrap";
        std::ostringstream out, err;
        EXPECT_EQ(Bootstrap::RunHeadless(options, out, err), 1);
        EXPECT_NE(err.str().find("'Bootstrap' is the start-up itself"), std::string::npos) << err.str();
        if (row.fromScript) {
            EXPECT_NE(err.str().find("play: line 1:"), std::string::npos) << err.str();
        }
        EXPECT_EQ(err.str().find("more than once"), std::string::npos) << err.str();
    }
}

size_t FirstOpens() {
    size_t n = 0;
    for (const auto& call : Platform::Analytics::AppsFlyerClient::DefaultInstance().Calls())
        n += call.name == "af_first_open";
    return n;
}

// The install is told to the attribution client once, and only once the player accepted the privacy
// screen; a game state reset by damage is no new install.
TEST_F(Recovery, TheFirstOpenIsSentOnceAfterConsent) {
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    ASSERT_EQ(State().kind, Kind::WaitingForPlayer);
    EXPECT_EQ(FirstOpens(), 0u) << "not before the privacy screen is accepted";
    ASSERT_TRUE(AcceptEverything());
    EXPECT_EQ(FirstOpens(), 1u);

    Quit();
    Platform::Files::WriteAllText(folder_ / "GameStateNew.dat", "not a classic file");
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(FirstOpens(), 1u) << "the reset count after damage is no new install";
}

} // namespace
