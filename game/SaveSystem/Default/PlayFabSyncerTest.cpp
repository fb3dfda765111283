/*
 * Drives the backup syncer and the restore staging against a real temporary folder and an
 * in-memory backend title, then compares files, saver state, telemetry and stored keys. The
 * fixture builds a save layer, account record and login; tests put keys into the title, start a
 * sync and pump frames until the reply arrives, as nothing finishes without frames. Refusals are
 * judged by a byte snapshot of the folder taken just before the call, and successes by decrypting
 * what landed there. A restore that commits leaves the saver shut down, so a test that goes on
 * afterwards first needs a refused or failed one. The staging tests work without a syncer and
 * replay stops at different points of a commit.
 */
#include "game/SaveSystem/Default/PlayFabSyncer.h"
#include "game/Network/AccountManager/TitleAccountsTestSupport.h"

#include "game/Network/PlayFabWrappers/PlayFabErrors.h"
#include "game/Plants/ClassicPlantRecordReaders.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Default/RestoreStaging.h"
#include "game/SaveSystem/Default/SaveSystemTestSupport.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/Errors.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <map>

namespace Orvane::Tessary::SaveSystem::Testing {
namespace {

namespace Backend = Platform::Backend;
using Default::PlayFabSyncer;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using SaveState = ISaveSystem::SaveState;

// Doubles as a search needle: tests look for this text in uploaded values, messages and
// breadcrumbs, so it must stay distinctive enough not to turn up there by chance.
constexpr const char* DeviceCustomId = "device-custom-id-5c1e";

// A synced save object; each N is its own class (the saver keeps one snapshot buffer per class).
// Its text must hold a whole number "count", or it does not read.
template <int N>
class SyncedNotesOf final : public LocalFileJsonData<SyncedNotesOf<N>>, public Storage::ISyncedData {
public:
    // The key is the stem of both file names and backup keys: N = 0 gives "SyncedNotes.json" and
    // "SyncedNotes.json.meta", N = 2 gives "Notes2.json" and "Notes2.json.meta". Two objects with
    // the same N would collide.
    std::string FileKey() const override { return N == 0 ? "SyncedNotes" : "Notes" + std::to_string(N); }
    // Must agree with the `DataVersion` of 1 that CompleteBackup stores; the case with version 7
    // counts on the mismatch being refused.
    int Version() const override { return 1; }
    int Count() const { return count_; }
    // Goes through the base's `Set` rather than a plain assignment, which is how the saver learns
    // of the change: after a call with a new value its state is expected to be WaitingForSave.
    void SetCount(int value) { this->Set(count_, value); }
    using LocalFileJsonData<SyncedNotesOf<N>>::CloneTo;
    void CloneTo(SyncedNotesOf& destination) const override { destination.count_ = count_; }
    nlohmann::ordered_json ToJson() const override { return {{"count", count_}}; }
    // A text without "count" leaves the present value alone, while one of the wrong type, such as
    // "many", makes `get<int>` throw. The refusal of an unreadable data text rests on that throw.
    void FillFromJson(const nlohmann::json& json) override {
        if (json.contains("count"))
            count_ = json.at("count").get<int>();
    }

private:
    int count_ = 0;
};
using SyncedNotes = SyncedNotesOf<0>;

using Accounts = Network::AccountManager::Testing::TitleAccounts;

// Turns the exception held in a failed result into text, so tests can compare wording without
// rethrowing.
std::string ExceptionText(const std::exception_ptr& error) {
    return Platform::Async::DescribeException(error);
}

// A save layer over its own folder with one synced object, the device's account record, an
// in-memory backend title logged in as that device, and the syncer.
class SyncerTest : public ::testing::Test {
public:
    SyncerTest() : harness(TestFolder()) {
        Platform::Core::Console::SetQuiet(true);
        const auto folder = harness.Folder();
        // Set before the account record is saved below, so that the record lands in this test's
        // folder. The lambda holds its own copy of the path and does not depend on the fixture's
        // lifetime.
        SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
        Classic::DamagedClassicFiles::Clear();
        account = std::make_shared<GameAccount>();
        account->CustomID = DeviceCustomId;
        // Starts as true so that both directions can be told apart: a restore must turn it to
        // false, and an up-sync must carry the true value up unchanged.
        account->AreSaveFilesCorrupted = true;
        account->Save();
        // The title knows the account from here on, but no one is logged in until Start;
        // `playerId` is what Backup writes under and what the checks read from.
        playerId = title.CreateAccount(DeviceCustomId);
    }
    // The write fault, folder provider, damaged-file list and quiet flag are set through static
    // calls and outlive the fixture. Undoing them here also covers a test that a failed ASSERT
    // ended before its own clean-up line.
    ~SyncerTest() override {
        Platform::Files::SetWriteFaultForTesting(nullptr);
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        Classic::DamagedClassicFiles::Clear();
        Platform::Core::Console::SetQuiet(false);
    }

    // Builds the save layer over `extra` synced objects besides `notes`, loads it and logs in.
    void Start(std::vector<std::shared_ptr<ISaveSystemData>> extra = {}, bool logIn = true) {
        // The syncer's local state is saved by the same saver as the notes, which is what lets a
        // recorded up-sync error survive into a new run.
        std::vector<std::shared_ptr<ISaveSystemData>> objects{localState, notes};
        for (auto& o : extra)
            objects.push_back(o);
        harness.Build(objects);
        auto load = harness.system->Bootstrap();
        // An ASSERT in a helper returns from the helper alone, so after a failure here the calling
        // test still runs on, with `syncer` null.
        ASSERT_TRUE(harness.FramesUntil([&] { return load.IsCompleted(); }));
        ASSERT_EQ(load.GetResult(), ISaveSystem::LoadState::Ready);
        // Lets saves that the load set off finish, so a folder snapshot taken after Start is not
        // changed by a late write.
        ASSERT_TRUE(harness.SettleSaves());
        // As the composition does: the plant records are read by the plants' readers.
        ClassicPlantRecordReaders::Register();
        // The lambdas read the fixture's members when called, not now, so the syncer sees the
        // current `account` and `accounts`. The shared clock lets a test choose the time that ends
        // up in the backup.
        PlayFabSyncer::Services services;
        services.accountManager = [this] { return accounts; };
        services.accountRecord = [this] { return account; };
        services.clock = harness.clock;
        // The object list is also fetched through a lambda, so it follows `harness.objects` rather
        // than a copy taken here.
        syncer = std::make_shared<PlayFabSyncer>(
            titleOwner, harness.telemetry, harness.saver, localState, [this] { return harness.objects; },
            services);
        // Skipping this leaves the client without a session, which is the state the "NotLoggedIn"
        // case needs. The login completes only while frames run, hence the wait.
        if (logIn) {
            bool done = false;
            title.LoginWithCustomID(
                {DeviceCustomId, false, std::nullopt}, [&](const Backend::LoginResult&) { done = true; },
                nullptr);
            ASSERT_TRUE(harness.FramesUntil([&] { return done; }));
        }
    }

    // Writes into the title's store under `playerId`, not through a client request, so it works
    // while logged out and does not add to the "UpdateUserData" count.
    void Backup(const std::string& key, const std::string& value) { title.SetUserData(playerId, key, value); }
    // Unlike Backup this is a real client request, made as the logged-in player: it needs Start to
    // have logged in, and the frame lets it take effect before the caller goes on.
    void Remove(const std::string& key) {
        title.UpdateUserData({{}, {key}, std::nullopt}, nullptr, nullptr);
        harness.Frame(0);
    }
    // Writes what is dirty now.
    void SaveNow() {
        // Asking for the save does not write it at once; the frame starts it and SettleSaves waits
        // for the end. Tests need this before a down-sync, as unsaved changes get one refused.
        harness.saver->SaveASAP();
        harness.Frame(0);
        ASSERT_TRUE(harness.SettleSaves());
    }
    // A backup that restores: every key a restore needs, with the given synced count.
    void CompleteBackup(int count = 7) {
        // The values differ from the local ones on purpose: tests write 3 treats locally, so 40
        // after a restore can only have come from the backup.
        Backup("GameStateNew.dat", R"({"DogTreatAmount":40,"PrivacyBeenDisplayed":true})");
        Backup("PlantSave.dat", R"({"Name":"Moss"})");
        // SandJar.dat is a plain text file, not JSON, so a restore also has to carry a record that
        // no JSON parser would accept.
        Backup("SandJar.dat", "a|b||||||");
        // This id matches neither the device's nor the adopted one. If a restore took over the
        // backup's account record, the stored `CustomID` would give it away.
        Backup("AccountInfo.dat", R"({"CustomID":"backup-custom-id","AreSaveFilesCorrupted":false})");
        Backup("SyncedNotes.json", "{\"count\":" + std::to_string(count) + "}");
        // Data and ".meta" belong together: removing this key alone makes the whole backup
        // incomplete.
        Backup("SyncedNotes.json.meta", R"({"DataVersion":1})");
        Backup("LastSyncTime", "2026-12-24T18:30:05.0000000+00:00");
    }

    // Runs a down-sync to its end, refused or not. The wait uses EXPECT because an ASSERT cannot
    // be used in a function that returns a value.
    Result<> DownSync(const DownSyncOptions& options = {}) {
        auto task = syncer->DownSyncAndOverwriteLocalData(options);
        EXPECT_TRUE(harness.FramesUntil([&] { return task.IsCompleted(); }));
        return task.GetResult();
    }

    // Every file of the data folder (subfolders included) and its bytes.
    std::map<std::string, Encryption::Bytes> FolderBytes() const {
        // Keyed by the path relative to the data folder, so a file left in the staging subfolder
        // shows up as an extra entry and breaks the comparison. A file that cannot be read counts
        // as empty bytes.
        std::map<std::string, Encryption::Bytes> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(harness.Folder()))
            if (entry.is_regular_file())
                out[std::filesystem::relative(entry.path(), harness.Folder()).string()] =
                    Platform::Files::ReadAllBytes(entry.path()).value_or(Encryption::Bytes{});
        return out;
    }
    std::string ClassicText(const std::string& name) const {
        return Classic::ClassicCipher::DecryptFileText(harness.Path(name));
    }
    // Stores the text encrypted, as classic files are on disk. Called before Start when the file
    // is meant to be part of what the device already had.
    void WriteClassic(const std::string& name, const std::string& text) {
        SaveAndLoadData::SaveAndEncryptFileString(harness.Path(name), text);
    }

    // Members are initialised in this order, and the order matters: `title` and `accounts` are
    // both built from `*titleOwner`, so the owner must come before them. They are public because
    // the case tables change the fixture through lambdas that are not members of it.
    SaveSystemHarness harness;
    std::shared_ptr<Backend::LocalTitle> titleOwner = std::make_shared<Backend::LocalTitle>();
    Backend::LocalTitle& title = *titleOwner;
    std::shared_ptr<Accounts> accounts = std::make_shared<Accounts>(*titleOwner);
    std::shared_ptr<Default::SyncerLocalStateV1> localState = std::make_shared<Default::SyncerLocalStateV1>();
    std::shared_ptr<SyncedNotes> notes = std::make_shared<SyncedNotes>();
    std::shared_ptr<GameAccount> account;
    // Null until Start, or until a test builds its own; the constructor makes none, since the
    // syncer needs the harness's saver.
    std::shared_ptr<PlayFabSyncer> syncer;
    std::string playerId;
};

// --- down-sync: refusals ---

struct IncompleteBackupCase {
    // Also becomes the suffix of the generated test name, so it may hold only letters and digits,
    // and "EmptyBackup" is compared by the test body.
    const char* name;
    std::function<void(SyncerTest&)> change; // applied to a complete backup
    // GoogleTest finds this by argument lookup and prints the case's name; without it a failure
    // would show the raw bytes of the struct.
    friend void PrintTo(const IncompleteBackupCase& c, std::ostream* os) { *os << c.name; }
};

class SyncerRefusesIncompleteBackup : public SyncerTest,
                                      public ::testing::WithParamInterface<IncompleteBackupCase> {};

TEST_P(SyncerRefusesIncompleteBackup, BeforeAnythingChanges) {
    // The backup has no such file, so a restore that went ahead would delete it; together with the
    // differing game state it makes any early change visible.
    WriteClassic("PetCollection.dat", R"({"pets":[1]})");
    WriteClassic("GameStateNew.dat", R"({"DogTreatAmount":3})");
    Start();
    notes->SetCount(2);
    // The change must be on disk first. Left dirty, the down-sync would be refused for the save
    // state and the incomplete backup would not be looked at.
    SaveNow();
    // The one case that starts from nothing; the others start complete and break a single key, so
    // the refusal can be traced to that key.
    if (std::string(GetParam().name) != "EmptyBackup")
        CompleteBackup();
    GetParam().change(*this);
    const auto before = FolderBytes();

    auto result = DownSync();

    ASSERT_TRUE(result.IsError());
    // Compared with the fixed text, which names no record: these backups lack something or do not
    // fit together, and `Record()` is for the other kind of refusal.
    EXPECT_EQ(ExceptionText(result.Exception()), Default::IncompleteBackupError::Text);
    EXPECT_EQ(FolderBytes(), before) << "every local file byte-identical, no staging folder left";
    EXPECT_EQ(harness.saver->LocalSaveState(), SaveState::Idle) << "the saver keeps running";
    EXPECT_FALSE(syncer->DownSyncInProgress()) << "a refused restore can be tried again";
    // A new change must still be taken up by the saver. Had the refused restore shut it down, the
    // state would not move to WaitingForSave.
    notes->SetCount(3);
    EXPECT_EQ(harness.saver->LocalSaveState(), SaveState::WaitingForSave);
}

// The cases remove a required key, break the pair of data and ".meta", give a version that is not
// 1 or not whole, or leave a text empty or unreadable. For instance "DataVersionNotWhole" stores
// 0.5, which must not be rounded to a version.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncerRefusesIncompleteBackup,
    ::testing::Values(
        IncompleteBackupCase{"EmptyBackup", [](SyncerTest&) {}},
        IncompleteBackupCase{"NoGameState", [](SyncerTest& t) { t.Remove("GameStateNew.dat"); }},
        IncompleteBackupCase{"NoLastSyncTime", [](SyncerTest& t) { t.Remove("LastSyncTime"); }},
        IncompleteBackupCase{"DataKeyWithoutMeta", [](SyncerTest& t) { t.Remove("SyncedNotes.json.meta"); }},
        IncompleteBackupCase{
            "DataVersionSeven",
            [](SyncerTest& t) { t.Backup("SyncedNotes.json.meta", R"({"DataVersion":7})"); }},
        IncompleteBackupCase{
            "DataVersionNotWhole",
            [](SyncerTest& t) { t.Backup("SyncedNotes.json.meta", R"({"DataVersion":0.5})"); }},
        IncompleteBackupCase{"ClassicJsonDoesNotParse",
                             [](SyncerTest& t) { t.Backup("PlantSave.dat", R"({"Name":"Mo)"); }},
        IncompleteBackupCase{"EmptyClassicText", [](SyncerTest& t) { t.Backup("SandJar.dat", ""); }},
        IncompleteBackupCase{"DataTextDoesNotRead",
                             [](SyncerTest& t) { t.Backup("SyncedNotes.json", R"({"count":"many"})"); }}),
    [](const ::testing::TestParamInfo<IncompleteBackupCase>& info) { return std::string(info.param.name); });

// A record that parses as JSON (or, for a text file, decrypts) but that the start-up's reader of its
// file refuses: the whole backup is refused, naming that record, before anything is staged.
struct UnloadableRecordCase {
    const char* name;
    // Both the backup key to overwrite and the name the error must report.
    const char* file;
    // Also searched for in the telemetry messages, since a refused record may be named but not
    // quoted.
    std::string text;
    friend void PrintTo(const UnloadableRecordCase& c, std::ostream* os) { *os << c.name; }
};

class SyncerRefusesRecordThatDoesNotLoad : public SyncerTest,
                                           public ::testing::WithParamInterface<UnloadableRecordCase> {};

TEST_P(SyncerRefusesRecordThatDoesNotLoad, NamingItBeforeAnythingIsStaged) {
    WriteClassic("GameStateNew.dat", R"({"DogTreatAmount":3})");
    Start();
    CompleteBackup();
    // Replaces the good record of that name, or adds one that CompleteBackup does not hold, such
    // as "PlantCollection.dat". The rest stays complete, so this record alone can cause the
    // refusal.
    Backup(GetParam().file, GetParam().text);
    const auto before = FolderBytes();

    auto result = DownSync();

    ASSERT_TRUE(result.IsError());
    // The result carries an `exception_ptr`; rethrowing it is the way to reach the concrete type
    // and its `Record()`. The rethrow cannot fall through, so one of the two handlers runs.
    try {
        std::rethrow_exception(result.Exception());
    } catch (const Default::IncompleteBackupError& e) {
        EXPECT_EQ(e.Record(), GetParam().file);
        EXPECT_EQ(std::string(e.what()), std::string("The backup's \"") + GetParam().file +
                                             "\" does not load; nothing was restored.");
    } catch (...) {
        ADD_FAILURE() << "not an IncompleteBackupError: " << ExceptionText(result.Exception());
    }
    EXPECT_EQ(FolderBytes(), before) << "every local file byte-identical, no staging folder left";
    EXPECT_EQ(harness.saver->LocalSaveState(), SaveState::Idle) << "the saver keeps running";
    for (const auto& message : harness.telemetry->messages)
        EXPECT_EQ(message.message.find(GetParam().text), std::string::npos) << "the record stays private";
}

// The UTF-16 rows hold a two-byte byte order mark and one more byte, 3 in all, which leaves half a
// code unit. In two of them the literal is split before "a" because "a" is a hex digit and would
// be read as part of the escape `\xFE` or `\xFF`; "|" is not, so that row needs no split.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncerRefusesRecordThatDoesNotLoad,
    ::testing::Values(
        UnloadableRecordCase{"GameStateIsAList", "GameStateNew.dat", "[1]"},
        UnloadableRecordCase{"GameStateTutorialStateUnknown", "GameStateNew.dat",
                             R"({"CurrentTutorialState":"TutorialSomewhere"})"},
        UnloadableRecordCase{"AccountLinkedAccountNotText", "AccountInfo.dat", R"({"LinkedAccount":4})"},
        UnloadableRecordCase{"PlantOfUnknownType", "PlantSave.dat",
                             R"({"Name":"Moss","TypeOfPlant":"Fern"})"},
        UnloadableRecordCase{"PlantCollectionNotAList", "PlantCollection.dat", R"({"Plants":[]})"},
        UnloadableRecordCase{"PlantCardConditionsNotAList", "PlantCardCondition.dat", R"({"a":1})"},
        UnloadableRecordCase{"EventUnlocksNotAList", "EventData.dat", R"({"kindClippingsUnlocks":"three"})"},
        UnloadableRecordCase{"ExperimentSwitchNotTrueOrFalse", "ExperimentData.json",
                             R"({"hideLockedIcons":"yes"})"},
        UnloadableRecordCase{"SandJarOddUtf16", "SandJar.dat", std::string("\xFF\xFE|", 3)},
        UnloadableRecordCase{"EmotionalTextsOddUtf16", "EmotionalWordTexts.dat",
                             std::string("\xFF\xFE"
                                         "a",
                                         3)},
        UnloadableRecordCase{"EmotionalDetailOddUtf16", "EmotionalWordDetail.dat",
                             std::string("\xFE\xFF"
                                         "a",
                                         3)},
        UnloadableRecordCase{"SeenDialogueNodesNotAList", "DialogueSaveData.dat", R"({"Seen":"Start"})"}),
    [](const ::testing::TestParamInfo<UnloadableRecordCase>& info) { return std::string(info.param.name); });

struct RefusedStateCase {
    const char* name;
    // False means Start makes no login, so the client has no session when the down-sync is asked
    // for.
    bool logIn;
    // True leaves a change unsaved, which puts the saver in WaitingForSave.
    bool dirty;
    const char* text;
    friend void PrintTo(const RefusedStateCase& c, std::ostream* os) { *os << c.name; }
};

class SyncerRefusesInState : public SyncerTest, public ::testing::WithParamInterface<RefusedStateCase> {};

TEST_P(SyncerRefusesInState, WithTheFailedResultsText) {
    Start({}, GetParam().logIn);
    // The backup is complete in both cases, so the state is the sole ground for refusal.
    CompleteBackup();
    if (GetParam().dirty)
        notes->SetCount(5);
    const auto before = FolderBytes();
    auto task = syncer->DownSyncAndOverwriteLocalData();
    // No frame runs between the call and this check, so a completed task means the refusal came
    // within the call itself.
    ASSERT_TRUE(task.IsCompleted()) << "refused at once, without asking the backend";
    ASSERT_TRUE(task.GetResult().IsError());
    EXPECT_EQ(ExceptionText(task.GetResult().Exception()), GetParam().text);
    EXPECT_EQ(FolderBytes(), before);
    EXPECT_FALSE(syncer->DownSyncInProgress());
}

// Each row breaks one condition and meets the other: the first is logged in with unsaved changes,
// the second has nothing unsaved but no login.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncerRefusesInState,
    ::testing::Values(RefusedStateCase{"WaitingForSave", true, true,
                                       "Aborting down sync while save system is in invalid state!"},
                      RefusedStateCase{"NotLoggedIn", false, false,
                                       "Aborting down sync because device is not logged in to its account!"}),
    [](const ::testing::TestParamInfo<RefusedStateCase>& info) { return std::string(info.param.name); });

// --- down-sync: a complete backup ---

TEST_F(SyncerTest, ACompleteBackupReplacesBothLayersAndTheDeviceKeepsItsAccount) {
    // A file the device has and the backup lacks. A restore replaces the set of files rather than
    // merging, so it must be gone afterwards.
    WriteClassic("PetCollection.dat", R"({"pets":[1]})");
    WriteClassic("GameStateNew.dat", R"({"DogTreatAmount":3})");
    // Puts the game state on the damaged list, so the later check can show that a restore empties
    // it.
    Classic::DamagedClassicFiles::Report("GameStateNew.dat", false);
    Start();
    CompleteBackup(7);
    // Neither this key nor the next belongs to a known save file. Joined to the folder path,
    // "../x" would land beside the data folder, so the test later looks for "x" in the parent.
    Backup("../x", "outside");
    Backup("Other.dat", "not ours");

    auto result = DownSync();

    ASSERT_TRUE(result.IsSuccess()) << ExceptionText(result.Exception());
    EXPECT_FALSE(Platform::Files::Exists(harness.Path("PetCollection.dat"))) << "the backup lacks it";
    EXPECT_EQ(ClassicText("GameStateNew.dat"), R"({"DogTreatAmount":40,"PrivacyBeenDisplayed":true})");
    EXPECT_EQ(ClassicText("SandJar.dat"), "a|b||||||");
    // Three ids were possible here and only the device's is right; the flag, true on disk since
    // the constructor, must now be false both in the file and in memory.
    auto stored = nlohmann::json::parse(ClassicText("AccountInfo.dat"));
    EXPECT_EQ(stored["CustomID"], DeviceCustomId) << "never the backup's account record";
    EXPECT_EQ(stored["AreSaveFilesCorrupted"], false);
    EXPECT_FALSE(account->AreSaveFilesCorrupted);
    EXPECT_FALSE(Classic::DamagedClassicFiles::Any());
    EXPECT_FALSE(Platform::Files::Exists(harness.Path("Other.dat")));
    EXPECT_FALSE(Platform::Files::Exists(harness.Folder().parent_path() / "x"));
    EXPECT_FALSE(Platform::Files::Exists(Default::RestoreStaging::FolderIn(harness.Folder())));
    // After a commit the objects in memory still hold the old values; a saver that kept running
    // could write them over the restored files.
    EXPECT_EQ(harness.saver->LocalSaveState(), SaveState::ShutDown);

    // The restored pair reads as the saver writes it: encrypted, with its own vector.
    SyncedNotes read;
    // The metadata comes first because it holds the encryption context that `Load` needs. Reading
    // through the normal loader, into a fresh object whose count is 0, shows that the 7 came from
    // disk.
    auto metadata = harness.loader->GetMetadata(read);
    ASSERT_TRUE(metadata.EncryptionContext);
    EXPECT_EQ(metadata.EncryptionContext->Version, "aesRandomIV");
    harness.loader->Load(read, metadata.EncryptionContext);
    EXPECT_EQ(read.Count(), 7);
}

TEST_F(SyncerTest, ABackupWhoseAccountRecordHasNoCustomIdRestoresAndSummarises) {
    Start();
    CompleteBackup(5);
    // An up-sync strips the id from the account record, so a record without `CustomID` is the
    // normal form of a backup and must not count as damaged.
    Backup("AccountInfo.dat", R"({"AreSaveFilesCorrupted":false,"LinkedAccount":""})");

    // Asked for before the restore; it only reads the backup, so the down-sync further on can
    // still go ahead.
    auto summary = syncer->GetSyncRemoteComparisonDetails();
    ASSERT_TRUE(harness.FramesUntil([&] { return summary.IsCompleted(); }));
    ASSERT_TRUE(summary.GetResult().IsSuccess());
    EXPECT_EQ(summary.GetResult().Value().CurrentPlantName, "Moss");
    EXPECT_EQ(summary.GetResult().Value().DogTreatAmount, 40);

    auto result = DownSync();
    ASSERT_TRUE(result.IsSuccess()) << ExceptionText(result.Exception());
    auto stored = nlohmann::json::parse(ClassicText("AccountInfo.dat"));
    EXPECT_EQ(stored["CustomID"], DeviceCustomId);
    EXPECT_EQ(ClassicText("PlantSave.dat"), R"({"Name":"Moss"})");
}

TEST_F(SyncerTest, ASyncedObjectTheBackupLacksLosesItsFiles) {
    // This object is known to the save layer but has no keys in CompleteBackup, which fills only
    // "SyncedNotes". That alone does not make the backup incomplete.
    auto other = std::make_shared<SyncedNotesOf<1>>();
    Start({other});
    other->SetCount(4);
    SaveNow();
    // Without this check the absence tested later would prove nothing, as the file might not have
    // been written in the first place.
    ASSERT_TRUE(Platform::Files::Exists(harness.Path("Notes1.json")));
    CompleteBackup();
    ASSERT_TRUE(DownSync().IsSuccess());
    EXPECT_FALSE(Platform::Files::Exists(harness.Path("Notes1.json")));
    EXPECT_FALSE(Platform::Files::Exists(harness.Path("Notes1.json.meta")));
    EXPECT_TRUE(Platform::Files::Exists(harness.Path("SyncedNotes.json")));
}

TEST_F(SyncerTest, AWriteFailureWhileStagingChangesNothingAndARetrySucceeds) {
    WriteClassic("PetCollection.dat", R"({"pets":[1]})");
    Start();
    CompleteBackup();
    const auto before = FolderBytes();
    const auto staging = Default::RestoreStaging::FolderIn(harness.Folder());
    // Matches one path, the staged copy "SyncedNotes.json.new" in the staging folder, so the
    // failure falls in the staging step and ordinary saves are not affected.
    Platform::Files::SetWriteFaultForTesting([staging](const std::filesystem::path& path) {
        return path.parent_path() == staging && path.filename() == "SyncedNotes.json.new";
    });

    auto failed = DownSync();

    ASSERT_TRUE(failed.IsError());
    EXPECT_EQ(FolderBytes(), before);
    EXPECT_EQ(harness.saver->LocalSaveState(), SaveState::Idle) << "later saves still reach the disk";
    EXPECT_TRUE(std::any_of(
        harness.telemetry->breadCrumbs.begin(), harness.telemetry->breadCrumbs.end(),
        [](const auto& b) { return b.message == "Down-sync complete. Failed with IO exception!"; }));

    // The fault stays in force until cleared. The retry then uses the same syncer and backup,
    // which shows that the failed attempt left nothing behind that blocks a new one.
    Platform::Files::SetWriteFaultForTesting(nullptr);
    auto retried = DownSync();
    ASSERT_TRUE(retried.IsSuccess()) << ExceptionText(retried.Exception());
    EXPECT_FALSE(Platform::Files::Exists(harness.Path("PetCollection.dat")));
}

TEST_F(SyncerTest, AFailedDownloadIsTheWrappedBackendError) {
    Start();
    CompleteBackup();
    // Applies to the next "GetUserData" call alone, which is the down-sync's own download.
    title.FailNext("GetUserData", Backend::MakeError(Backend::ErrorCodes::ServiceUnavailable, "down"));
    auto result = DownSync();
    ASSERT_TRUE(result.IsError());
    EXPECT_THROW(std::rethrow_exception(result.Exception()), PlayFabWrappers::PlayFabErrorException);
    EXPECT_EQ(harness.saver->LocalSaveState(), SaveState::Idle);
    EXPECT_FALSE(syncer->DownSyncInProgress());
}

TEST_F(SyncerTest, ASecondDownSyncWhileOneRunsIsRefused) {
    Start();
    CompleteBackup();
    // No frame runs before the second call, so this one is still waiting for its reply.
    auto first = syncer->DownSyncAndOverwriteLocalData();
    // Misuse is thrown straight at the caller, unlike the other refusals, which come back as a
    // failed result. The first restore must carry on undisturbed.
    EXPECT_THROW(syncer->DownSyncAndOverwriteLocalData(), InvalidOperationError);
    ASSERT_TRUE(harness.FramesUntil([&] { return first.IsCompleted(); }));
    EXPECT_TRUE(first.GetResult().IsSuccess());
}

// --- down-sync: taking on another account ---

constexpr const char* AdoptedCustomId = "adopted-custom-id-2b90";

TEST_F(SyncerTest, AnAdoptedCustomIdIsCommittedWithTheRestoredSaves) {
    WriteClassic("GameStateNew.dat", R"({"DogTreatAmount":3})");
    Start();
    CompleteBackup();
    DownSyncOptions options;
    // Three ids are now in play: the device's, the backup record's and this one. Only this one may
    // end up on disk.
    options.AdoptCustomId = AdoptedCustomId;

    auto result = DownSync(options);

    ASSERT_TRUE(result.IsSuccess()) << ExceptionText(result.Exception());
    EXPECT_EQ(ClassicText("PlantSave.dat"), R"({"Name":"Moss"})");
    auto stored = nlohmann::json::parse(ClassicText("AccountInfo.dat"));
    EXPECT_EQ(stored["CustomID"], AdoptedCustomId) << "never the backup's record, never the old id";
    // If memory kept the old id, a later save of the record would write it back over the adopted
    // one.
    EXPECT_EQ(account->CustomID, AdoptedCustomId) << "the record in memory follows the file";
    // The adopted id is a login secret like the device's own, so it must stay out of the
    // breadcrumbs as well.
    for (const auto& crumb : harness.telemetry->breadCrumbs)
        EXPECT_EQ(crumb.message.find(AdoptedCustomId), std::string::npos) << crumb.message;
}

TEST_F(SyncerTest, TakingOnAnotherAccountThatFailsChangesNothing) {
    // Each row prepares one way to fail. The second leaves a single key in the backup: that is
    // partial, not empty, so it is refused even though `AcceptEmptyBackup` is set for all rows.
    struct Row {
        const char* name;
        std::function<void(SyncerTest&)> arrange;
    } rows[] = {
        {"the download fails",
         [](SyncerTest& t) {
             t.CompleteBackup();
             t.title.FailNext("GetUserData",
                              Backend::MakeError(Backend::ErrorCodes::ServiceUnavailable, "down"));
         }},
        {"a partial backup", [](SyncerTest& t) { t.Backup("PlantSave.dat", R"({"Name":"Moss"})"); }},
        {"a write fails while staging",
         [](SyncerTest& t) {
             t.CompleteBackup();
             const auto staging = Default::RestoreStaging::FolderIn(t.harness.Folder());
             Platform::Files::SetWriteFaultForTesting([staging](const std::filesystem::path& path) {
                 return path.parent_path() == staging && path.filename() == "SyncedNotes.json.new";
             });
         }},
    };
    WriteClassic("GameStateNew.dat", R"({"DogTreatAmount":3})");
    Start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one Start and one title, so the keys from the row before must go first.
        // Otherwise the complete backup of the first row would still be there when the second
        // wants a partial one.
        for (const auto& key : {"GameStateNew.dat", "PlantSave.dat", "SandJar.dat", "AccountInfo.dat",
                                "SyncedNotes.json", "SyncedNotes.json.meta", "LastSyncTime"})
            Remove(key);
        row.arrange(*this);
        const auto before = FolderBytes();
        DownSyncOptions options;
        options.AdoptCustomId = AdoptedCustomId;
        options.AcceptEmptyBackup = true;

        auto result = DownSync(options);
        // Cleared before the first ASSERT, so that an early return cannot leave the fault in
        // force; rows that set none are not affected.
        Platform::Files::SetWriteFaultForTesting(nullptr);

        ASSERT_TRUE(result.IsError());
        EXPECT_EQ(FolderBytes(), before) << "every local file byte-identical";
        EXPECT_EQ(account->CustomID, DeviceCustomId);
        // Idle is also what the next row needs, as a down-sync is refused in other save states.
        EXPECT_EQ(harness.saver->LocalSaveState(), SaveState::Idle);
    }
}

TEST_F(SyncerTest, AnAccountThatNeverBackedUpIsTakenOnOnlyWhenAccepted) {
    WriteClassic("PetCollection.dat", R"({"pets":[1]})");
    WriteClassic("GameStateNew.dat", R"({"DogTreatAmount":3})");
    Start();
    // Gives the synced object files of its own, so the test can see both layers being cleared and
    // not just the classic one.
    notes->SetCount(2);
    SaveNow();
    ASSERT_TRUE(Platform::Files::Exists(harness.Path("SyncedNotes.json")));
    DownSyncOptions options;
    options.AdoptCustomId = AdoptedCustomId;
    // First attempt with the flag off: the title holds no key at all for this player, and that
    // must be refused with the local files still in place.
    options.AcceptEmptyBackup = false;
    ASSERT_TRUE(DownSync(options).IsError()) << "refused unless accepted";
    ASSERT_TRUE(Platform::Files::Exists(harness.Path("GameStateNew.dat")));

    options.AcceptEmptyBackup = true;
    auto result = DownSync(options);

    ASSERT_TRUE(result.IsSuccess()) << ExceptionText(result.Exception());
    // Taking on an account with no backup means starting empty: the old account's classic files
    // and synced pairs go, and the account record stays with the new id.
    for (const char* gone :
         {"GameStateNew.dat", "PetCollection.dat", "SyncedNotes.json", "SyncedNotes.json.meta"})
        EXPECT_FALSE(Platform::Files::Exists(harness.Path(gone))) << gone;
    auto stored = nlohmann::json::parse(ClassicText("AccountInfo.dat"));
    EXPECT_EQ(stored["CustomID"], AdoptedCustomId);
    EXPECT_EQ(harness.saver->LocalSaveState(), SaveState::ShutDown);
}

// --- the staging folder at start ---

class RestoreStagingTest : public ::testing::Test {
protected:
    // Sets up a restore stopped after staging: two old files in place, one new text staged and no
    // commit list yet. Each test then decides how far the commit got. The folder is removed first
    // in case an earlier run left it behind.
    RestoreStagingTest() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Platform::Files::WriteAllText(folder / "GameStateNew.dat", "old state");
        Platform::Files::WriteAllText(folder / "PetCollection.dat", "old pets");
        // Must come before the staged text is written, as it makes the staging folder ready;
        // calling it later would not keep what was staged.
        Default::RestoreStaging::Prepare(folder);
        Platform::Files::WriteAllText(Default::RestoreStaging::PathFor(folder, "GameStateNew.dat"),
                                      "new state");
    }
    ~RestoreStagingTest() override { std::filesystem::remove_all(folder); }
    std::string Text(const char* name) {
        return Platform::Files::ReadAllText(folder / name).value_or("<none>");
    }
    std::filesystem::path folder = TestFolder();
};

TEST_F(RestoreStagingTest, AStopAfterTheCommitListIsFinishedAtTheNextStart) {
    // The first list names files to move into place, the second files to delete. Writing it is the
    // point of no return: from here a restart completes the restore instead of dropping it.
    Default::RestoreStaging::WriteCommitList(folder, {{"GameStateNew.dat"}, {"PetCollection.dat"}});
    // Finishing covers three things: the staged text replaces the old one, the file named for
    // deletion goes, and the staging folder is removed.
    EXPECT_EQ(Default::RestoreStaging::FinishOrDiscard(folder), Default::RestoreStaging::Recovery::Finished);
    EXPECT_EQ(Text("GameStateNew.dat"), "new state");
    EXPECT_EQ(Text("PetCollection.dat"), "<none>");
    EXPECT_FALSE(std::filesystem::exists(Default::RestoreStaging::FolderIn(folder)));
}

TEST_F(RestoreStagingTest, AStopHalfwayThroughTheMovesIsFinishedToo) {
    Platform::Files::WriteAllText(Default::RestoreStaging::PathFor(folder, "SandJar.dat"), "new jar");
    // The list is written before any move and is not updated as moves happen, so after a stop it
    // can name files that are already in place.
    Default::RestoreStaging::WriteCommitList(folder,
                                             {{"GameStateNew.dat", "SandJar.dat"}, {"PetCollection.dat"}});
    // The first move happened before the process stopped.
    Platform::Files::Replace(Default::RestoreStaging::PathFor(folder, "GameStateNew.dat"),
                             folder / "GameStateNew.dat");
    // "GameStateNew.dat" is still listed, but its staged copy is gone. That has to count as done,
    // not as an error, or the jar's move and the deletion would not be reached.
    EXPECT_EQ(Default::RestoreStaging::FinishOrDiscard(folder), Default::RestoreStaging::Recovery::Finished);
    EXPECT_EQ(Text("GameStateNew.dat"), "new state");
    EXPECT_EQ(Text("SandJar.dat"), "new jar");
    EXPECT_EQ(Text("PetCollection.dat"), "<none>");
}

TEST_F(RestoreStagingTest, ANewRestoreFinishesALeftOverListBeforeStagingAgain) {
    Default::RestoreStaging::WriteCommitList(folder, {{"GameStateNew.dat"}, {"PetCollection.dat"}});
    // Called as a new restore would call it. It carries out the left-over list first and then
    // hands back an empty staging folder.
    Default::RestoreStaging::Prepare(folder);
    EXPECT_EQ(Text("GameStateNew.dat"), "new state") << "a decided restore is never dropped half done";
    EXPECT_EQ(Text("PetCollection.dat"), "<none>");
    EXPECT_TRUE(std::filesystem::is_empty(Default::RestoreStaging::FolderIn(folder)));
}

TEST_F(RestoreStagingTest, AStopBeforeTheCommitListLeavesTheOldFiles) {
    // With no commit list the staged text may be incomplete, so it is thrown away and both old
    // files stay as they were.
    EXPECT_EQ(Default::RestoreStaging::FinishOrDiscard(folder), Default::RestoreStaging::Recovery::Discarded);
    EXPECT_EQ(Text("GameStateNew.dat"), "old state");
    EXPECT_EQ(Text("PetCollection.dat"), "old pets");
    EXPECT_FALSE(std::filesystem::exists(Default::RestoreStaging::FolderIn(folder)));
}

TEST_F(RestoreStagingTest, ACommitListNamingAPathIsNeverCarriedOut) {
    // The writer accepts plain file names only; a name with a path in it throws.
    EXPECT_THROW(Default::RestoreStaging::WriteCommitList(folder, {{"../GameStateNew.dat"}, {}}),
                 std::invalid_argument);
    // Written by hand because WriteCommitList would refuse it. This puts the check on the reading
    // side to the test as well.
    Platform::Files::WriteAllText(Default::RestoreStaging::FolderIn(folder) /
                                      Default::RestoreStaging::CommitListName,
                                  R"({"Move":[],"Delete":["../outside.dat"]})");
    // The file the bad entry points at. It must exist, or its survival could not be checked.
    Platform::Files::WriteAllText(folder.parent_path() / "outside.dat", "keep");
    // A list with a bad entry is dropped as a whole, and the start goes on as if no commit had
    // been decided.
    EXPECT_EQ(Default::RestoreStaging::FinishOrDiscard(folder), Default::RestoreStaging::Recovery::Discarded);
    EXPECT_TRUE(Platform::Files::Exists(folder.parent_path() / "outside.dat"));
    EXPECT_EQ(Text("GameStateNew.dat"), "old state");
    // It lies outside the test's own folder, so the fixture's destructor would not remove it.
    Platform::Files::Delete(folder.parent_path() / "outside.dat");
}

// --- up-sync ---

class SyncerUpSyncTest : public SyncerTest {
protected:
    // The fifteen classic files and four synced objects: 23 keys.
    void StartWithTwentyThreeKeys() {
        // 15 classic files give one key each and 4 notes objects give two each, data and ".meta":
        // 15 + 4 * 2 = 23. The local state is in the save layer too but adds no key. The "é" in
        // the JSON files shows later how the text is re-printed.
        for (const auto& file : Classic::Loader::InUseClassicSaveFiles())
            WriteClassic(file.Name, file.IsJson ? R"({"Name":"é"})" : "text of " + file.Name);
        // The loop has just overwritten AccountInfo.dat with the filler JSON; this puts the real
        // record back before the load reads it.
        account->Save();
        Start({std::make_shared<SyncedNotesOf<1>>(), std::make_shared<SyncedNotesOf<2>>(),
               std::make_shared<SyncedNotesOf<3>>()});
        // Notes the clock at the moment the attempt ends, since frames move it on afterwards and a
        // later reading would not match the uploaded time.
        completions = syncer->OnUpSyncComplete().Add([this] {
            ++completed;
            completedAt = harness.clock->Now();
        });
    }
    // 40 frames of 0.1 s make 4 s. With a reply delay of 1 s that covers the key requests and the
    // "LastSyncTime" request that follows them.
    void Settle() {
        for (int i = 0; i < 40; ++i)
            harness.Frame(0.1);
    }
    bool Crumb(const std::string& text) const {
        const auto& crumbs = harness.telemetry->breadCrumbs;
        return std::any_of(crumbs.begin(), crumbs.end(), [&](const auto& b) { return b.message == text; });
    }
    int completed = 0;
    std::optional<DateTime> completedAt; // the device clock when the last attempt ended
    Platform::Subscription completions;
};

TEST_F(SyncerUpSyncTest, TwentyThreeKeysGoAsThreeRequestsThenTheLastSyncTime) {
    StartWithTwentyThreeKeys();
    // Holds the replies back, so the requests are still open while the test counts them and asks a
    // second time.
    title.SetReplyDelay(1.0);
    harness.clock->Set(DateTime(2026, 12, 24, 18, 30, 5, 0, DateTimeKind::Local));

    syncer->RequestUpSync();
    // The 23 keys split into 10, 10 and 3. The count is read before any frame runs, so the
    // requests were not sent one after another's reply.
    EXPECT_EQ(title.CallCount("UpdateUserData"), 3) << "ceil(23 / 10) requests, all at once";
    syncer->RequestUpSync();
    EXPECT_EQ(title.CallCount("UpdateUserData"), 3) << "a second request while one runs sends nothing";
    // The time may go up only after the other requests have succeeded; seen earlier, it would mark
    // an unfinished backup as complete.
    EXPECT_FALSE(title.UserDataValue(playerId, "LastSyncTime"));
    Settle();

    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Crumb("Up-sync starting. # keys to upload: 23"));
    EXPECT_TRUE(Crumb("Up-sync complete. Success: True"));
    // Three requests for the keys and one for "LastSyncTime".
    EXPECT_EQ(title.CallCount("UpdateUserData"), 4);
    auto lastSync = title.UserDataValue(playerId, "LastSyncTime");
    ASSERT_TRUE(lastSync);
    ASSERT_TRUE(completedAt);
    EXPECT_EQ(PlayFabSyncer::ParseLastSyncTime(*lastSync), *completedAt) << "the local time the upload ended";
    EXPECT_EQ(account->SaveFilesLastSynced, *completedAt);
    EXPECT_EQ(title.UserDataValue(playerId, "PlantSave.dat"), R"({"Name":"\u00e9"})")
        << "JSON re-printed compact in the classic layout";
    EXPECT_EQ(title.UserDataValue(playerId, "SandJar.dat"), "text of SandJar.dat");
    EXPECT_EQ(title.UserDataValue(playerId, "Notes2.json.meta"), R"({"DataVersion":1})");
    auto stored = nlohmann::json::parse(*title.UserDataValue(playerId, "AccountInfo.dat"));
    EXPECT_FALSE(stored.contains("CustomID")) << "the login secret stays on the device";
    EXPECT_EQ(stored["AreSaveFilesCorrupted"], true) << "the rest of the record goes up as stored";
    // Builds the list afresh and searches each value, so the id would also be found under a key
    // other than the account record's.
    for (const auto& [key, value] : syncer->BuildUploadList())
        EXPECT_EQ(value.find(DeviceCustomId), std::string::npos) << key;
    for (const auto& message : harness.telemetry->messages)
        EXPECT_EQ(message.message.find(DeviceCustomId), std::string::npos) << message.message;
    for (const auto& crumb : harness.telemetry->breadCrumbs)
        EXPECT_EQ(crumb.message.find(DeviceCustomId), std::string::npos) << crumb.message;
}

TEST_F(SyncerUpSyncTest, ARecordUploadedWithTheCustomIdLosesItAtTheNextUpSync) {
    StartWithTwentyThreeKeys();
    // The old record in the backup has an empty `LinkedAccount`; "Apple" in the result shows that
    // the record was really replaced and not just left alone.
    account->SetAccountInfoValue("LinkedAccount", std::string("Apple"));
    Backup("AccountInfo.dat", std::string(R"({"CustomID":")") + DeviceCustomId + R"(","LinkedAccount":""})");

    syncer->RequestUpSync();
    Settle();

    auto stored = nlohmann::json::parse(*title.UserDataValue(playerId, "AccountInfo.dat"));
    EXPECT_FALSE(stored.contains("CustomID"));
    EXPECT_EQ(stored["LinkedAccount"], "Apple");
    // The id is taken out of the uploaded text, not out of the file, which the device needs for
    // its next login.
    auto local = nlohmann::json::parse(ClassicText("AccountInfo.dat"));
    EXPECT_EQ(local["CustomID"], DeviceCustomId) << "the device's own record keeps it";
}

TEST_F(SyncerUpSyncTest, OneFailingRequestLeavesBothTimesAndKeepsTheErrorAcrossARestart) {
    StartWithTwentyThreeKeys();
    const auto before = account->SaveFilesLastSynced;
    // Fails one of the three requests while the others succeed, and one failure is enough to make
    // the whole attempt fail.
    title.FailNext("UpdateUserData", Backend::MakeError(Backend::ErrorCodes::ServiceUnavailable, "busy"));

    syncer->RequestUpSync();
    Settle();

    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Crumb("Up-sync complete. Success: False"));
    // Neither the backend's time nor the account's own moves, so a half-sent backup is not
    // presented as a finished one.
    EXPECT_FALSE(title.UserDataValue(playerId, "LastSyncTime"));
    EXPECT_EQ(account->SaveFilesLastSynced, before);
    ASSERT_TRUE(syncer->LastUpSyncError());
    EXPECT_EQ(syncer->LastUpSyncError()->ErrorCode, "ServiceUnavailable");
    EXPECT_FALSE(syncer->UpSyncInProgress());

    // The error is saved with the syncer's own object: a new run reads it back.
    SaveNow();
    // A fresh object stands for the next start: it knows nothing of the error, so what it reports
    // must have come from disk.
    Default::SyncerLocalStateV1 nextRun;
    auto metadata = harness.loader->GetMetadata(nextRun);
    harness.loader->Load(nextRun, metadata.EncryptionContext);
    ASSERT_TRUE(nextRun.LastUpSyncError());
    EXPECT_EQ(nextRun.LastUpSyncError()->ErrorCode, "ServiceUnavailable");

    // The next fully successful upload clears it.
    syncer->RequestUpSync();
    // The injected failure was used up by the first attempt, so this one goes through and clears
    // the error.
    Settle();
    EXPECT_FALSE(syncer->LastUpSyncError());
    EXPECT_TRUE(title.UserDataValue(playerId, "LastSyncTime"));
}

TEST_F(SyncerUpSyncTest, NothingToUploadStillEndsTheAttempt) {
    // The fixture's constructor wrote this file, and it alone would give one key to upload. With
    // it gone and only the local state in the save layer, the list is empty.
    Platform::Files::Delete(harness.Path("AccountInfo.dat"));
    harness.Build({localState});
    auto load = harness.system->Bootstrap();
    ASSERT_TRUE(harness.FramesUntil([&] { return load.IsCompleted(); }));
    // Left empty: this attempt has to end without the account manager, the account record or a
    // clock of its own.
    PlayFabSyncer::Services services;
    syncer = std::make_shared<PlayFabSyncer>(
        titleOwner, harness.telemetry, harness.saver, localState, [this] { return harness.objects; },
        services);
    completions = syncer->OnUpSyncComplete().Add([this] { ++completed; });
    syncer->RequestUpSync();
    // No frame runs in between, so with nothing to send the completion event fires within the
    // request itself. A caller waiting for the event would otherwise wait forever.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(title.CallCount("UpdateUserData"), 0);
}

TEST_F(SyncerUpSyncTest, AClassicFileThatDoesNotDecryptIsTheRecordedErrorAndNothingGoesUp) {
    StartWithTwentyThreeKeys();
    // Written raw, without the cipher, so the file cannot be decrypted when the upload list is
    // built.
    Platform::Files::WriteAllBytes(harness.Path("Inventory.dat"), Encryption::Bytes(17, 0x41));
    // BuildUploadList throws for such a file, but the request turns that into a recorded error and
    // a completion event instead of passing it on.
    EXPECT_NO_THROW(syncer->RequestUpSync());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(title.CallCount("UpdateUserData"), 0);
    ASSERT_TRUE(syncer->LastUpSyncError());
    // An error that did not come from the backend has no code name and is recorded as "Unknown"
    // with its text, which here names the file.
    EXPECT_EQ(syncer->LastUpSyncError()->ErrorCode, "Unknown");
    EXPECT_NE(syncer->LastUpSyncError()->ErrorMessage->find("Inventory.dat"), std::string::npos);
    EXPECT_FALSE(syncer->UpSyncInProgress());
}

TEST_F(SyncerUpSyncTest, AClassicFileThatIsNotJsonIsRecordedWithoutItsText) {
    StartWithTwentyThreeKeys();
    // The JSON breaks off inside the id. A parse error from nlohmann can quote the text it read
    // last, which would carry the id into the error report.
    WriteClassic("AccountInfo.dat", std::string("{\"CustomID\":\"") + DeviceCustomId);
    syncer->RequestUpSync();
    EXPECT_EQ(title.CallCount("UpdateUserData"), 0);
    ASSERT_TRUE(syncer->LastUpSyncError());
    // The exact wording is checked because it must name the file and nothing from inside it.
    EXPECT_EQ(syncer->LastUpSyncError()->ErrorMessage, "The classic file AccountInfo.dat is not JSON");
    for (const auto& text : harness.telemetry->ExceptionTexts())
        EXPECT_EQ(text.find(DeviceCustomId), std::string::npos) << text;
}

// --- the backup summary ---

struct SummaryCase {
    const char* name;
    std::map<std::string, std::string> keys;
    // An empty optional means the part is absent, which is not the same as an empty name: text
    // that is not JSON yields "", a name of the wrong type yields none.
    std::optional<std::string> plantName;
    std::optional<int32_t> dogTreats;
    std::optional<DateTime> lastSync;
    friend void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }
};

class SyncerSummary : public SyncerTest, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(SyncerSummary, FillsEachPartThatReads) {
    Start();
    std::map<std::string, Backend::UserDataRecord> data;
    // Only the value matters for the summary; the record's other fields are filled with defaults.
    for (const auto& [key, value] : GetParam().keys)
        data[key] = Backend::UserDataRecord{value, DateTime(), std::nullopt};
    auto details = syncer->FillComparisonDetails(data);
    EXPECT_EQ(details.CurrentPlantName, GetParam().plantName);
    EXPECT_EQ(details.DogTreatAmount, GetParam().dogTreats);
    EXPECT_EQ(details.LastSyncTime, GetParam().lastSync);
}

// The same moment as "12/24/2026 18:30:05" in the older form, so both ways of reading must arrive
// at this value.
const DateTime Christmas(2026, 12, 24, 18, 30, 5, 0, DateTimeKind::Local);

// Each part fails on its own. A text that is not JSON reads as an empty record, giving "" and 0,
// whereas valid JSON with an unusable value gives none: 1e12 is above the `int32_t` limit of
// 2147483647. "02/30/2026" fits the older pattern but is no real date, so it must not roll over
// into March.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncerSummary,
    ::testing::Values(SummaryCase{"AllPresent",
                                  {{"PlantSave.dat", R"({"Name":"Moss"})"},
                                   {"GameStateNew.dat", R"({"DogTreatAmount":40})"},
                                   {"LastSyncTime", PlayFabSyncer::FormatLastSyncTime(Christmas)}},
                                  "Moss",
                                  40,
                                  Christmas},
                      SummaryCase{"AllAbsent", {}, std::nullopt, std::nullopt, std::nullopt},
                      SummaryCase{"OlderBackupsTimeForm",
                                  {{"LastSyncTime", "12/24/2026 18:30:05"}},
                                  std::nullopt,
                                  std::nullopt,
                                  Christmas},
                      SummaryCase{"NotJsonReadsAsEmptyNameAndNoTreats",
                                  {{"PlantSave.dat", "not json"}, {"GameStateNew.dat", "not json"}},
                                  "",
                                  0,
                                  std::nullopt},
                      SummaryCase{"UnreadableParts",
                                  {{"PlantSave.dat", R"({"Name":12})"},
                                   {"GameStateNew.dat", R"({"DogTreatAmount":1e12})"},
                                   {"LastSyncTime", "24 December 2026"}},
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt},
                      SummaryCase{"ImpossibleOldFormDate",
                                  {{"LastSyncTime", "02/30/2026 10:00:00"}},
                                  std::nullopt,
                                  std::nullopt,
                                  std::nullopt}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

TEST_F(SyncerTest, TheSummaryComesFromTheBackupOrFromALoginResult) {
    Start();
    CompleteBackup();
    auto task = syncer->GetSyncRemoteComparisonDetails();
    ASSERT_TRUE(harness.FramesUntil([&] { return task.IsCompleted(); }));
    ASSERT_TRUE(task.GetResult().IsSuccess());
    EXPECT_EQ(task.GetResult().Value().CurrentPlantName, "Moss");
    EXPECT_EQ(task.GetResult().Value().DogTreatAmount, 40);
    ASSERT_TRUE(task.GetResult().Value().LastSyncTime);

    Backend::LoginResult login;
    // A login result without a payload gives no summary at all, rather than one with empty parts.
    EXPECT_FALSE(syncer->GetSyncRemoteComparisonDetails(login)) << "no player data in the result";
    login.InfoResultPayload.emplace();
    // A different name from the "Moss" in the stored backup, so the answer shows which of the two
    // sources was read.
    login.InfoResultPayload->UserData["PlantSave.dat"] = {R"({"Name":"Fern"})", DateTime(), std::nullopt};
    auto fromLogin = syncer->GetSyncRemoteComparisonDetails(login);
    ASSERT_TRUE(fromLogin);
    EXPECT_EQ(fromLogin->CurrentPlantName, "Fern");
}

TEST(SyncerLastSyncTime, IsWrittenWithItsOffsetWhateverTheLocale) {
    const DateTime local(2026, 6, 1, 9, 5, 0, 0, DateTimeKind::Local);
    const std::string text = PlayFabSyncer::FormatLastSyncTime(local);
    // 27 characters: 10 for the date, 1 for "T", 8 for the time, 1 for the point and 7 digits of
    // fraction. The offset begins right after them, at index 27.
    EXPECT_EQ(text.substr(0, 27), "2026-06-01T09:05:00.0000000");
    ASSERT_GT(text.size(), 27u);
    // The offset depends on the time zone of the machine running the test, so only its sign is
    // checked, and the round trip below covers the rest.
    EXPECT_TRUE(text[27] == '+' || text[27] == '-') << text;
    EXPECT_EQ(PlayFabSyncer::ParseLastSyncTime(text), local);
}

} // namespace
} // namespace Orvane::Tessary::SaveSystem::Testing
