/*
 * Drives the facade through a test harness, frame by frame, against files on disk. A typical test
 * writes files by hand, builds the system around its save objects, calls Bootstrap and runs frames
 * until the task completes. A restart is played by putting new objects in the fixture and building
 * again over the same folder. The parameterised suites at the end place missing metadata, folders,
 * fifos and links at the file names and check that the player's data survives, with different
 * outcomes for synced and local-only objects.
 */
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Default/SaveSystemTestSupport.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/Errors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

using namespace Orvane::Tessary;
using namespace Orvane::Tessary::SaveSystem;
using namespace Orvane::Tessary::SaveSystem::Testing;
using SaveState = ISaveSystem::SaveState;
using LoadState = ISaveSystem::LoadState;

namespace {

// Version 0 of the chained notes: a bare number.
class ChainNotesV0 final : public IntermediateVersions::LocalFileJsonData {
public:
    // The same key as the newer class below, so both versions stand for one pair of files.
    std::string FileKey() const override { return "ChainNotes"; }
    int Version() const override { return 0; }
    nlohmann::ordered_json ToJson() const override { return {{"n", n}}; }
    // value() gives the default when the key is absent, so an empty object reads as 0 and does not
    // throw.
    void FillFromJson(const nlohmann::json& json) override { n = json.value("n", 0); }
    int n = 0;
};

// Version 1 keeps the number as text.
class ChainNotes final : public LocalFileJsonData<ChainNotes>, public IMigratesFromOlder<ChainNotesV0> {
public:
    std::string FileKey() const override { return "ChainNotes"; }
    int Version() const override { return 1; }
    // Changes the shape of the data, which makes a migration visible: 8 becomes "n=8", while
    // reading the old JSON directly into this class would leave the text empty.
    void MigrateFrom(ChainNotesV0& old) override { text = "n=" + std::to_string(old.n); }
    // Throws so that a test can show that RunCleanUps logs the failure and the load still becomes
    // ready.
    void CleanUpPostMigration() override { throw std::runtime_error("clean-up broke"); }
    using LocalFileJsonData<ChainNotes>::CloneTo;
    void CloneTo(ChainNotes& destination) const override { destination.text = text; }
    nlohmann::ordered_json ToJson() const override { return {{"text", text}}; }
    void FillFromJson(const nlohmann::json& json) override { text = json.value("text", ""); }
    std::string text;
};

struct LoadFixture : ::testing::Test {
    SaveSystemHarness h{TestFolder()};
    std::shared_ptr<Notes> notes = std::make_shared<Notes>();
    std::shared_ptr<ClassicNotes> classic = std::make_shared<ClassicNotes>();
    std::shared_ptr<Default::SyncerLocalStateV1> syncer = std::make_shared<Default::SyncerLocalStateV1>();

    // Passes whatever the three pointers hold now; a test that plays a restart replaces them first
    // and then calls this again.
    void Build() { h.Build({notes, classic, syncer}); }
    bool HasBreadCrumb(const std::string& message) const {
        for (auto& c : h.telemetry->breadCrumbs)
            if (c.message == message)
                return true;
        return false;
    }
    // Runs frames until the load has ended.
    LoadState Finish(const Platform::Async::Task<LoadState>& load) {
        // If the frames run out, the expectation records it and the current state is returned, so
        // that GetResult is not called on an unfinished task.
        EXPECT_TRUE(h.FramesUntil([&] { return load.IsCompleted(); }));
        return load.IsCompleted() ? load.GetResult() : h.system->LocalLoadState();
    }
};

} // namespace

TEST_F(LoadFixture, AFreshInstallWritesEveryObjectBeforeReady) {
    Build();
    bool ready = false;
    h.system->OnLocalLoadReadyOrNow([&] {
        // Checked inside the callback because the point is the order: the files must exist at the
        // moment the load reports ready, not some frames later.
        ready = true;
        for (const char* name : {"TestNotes.json", "TestNotes.json.meta", "ClassicNotes.json",
                                 "SyncerState.json", "SyncerState.json.meta"})
            EXPECT_TRUE(Platform::Files::Exists(h.Path(name))) << name;
    });
    auto load = h.system->Bootstrap();
    // Bootstrap returns with the first save begun but not ended, so the load is still open here.
    EXPECT_EQ(h.system->LocalLoadState(), LoadState::Loading);
    EXPECT_EQ(h.system->LocalSaveState(), SaveState::Saving);
    EXPECT_EQ(Finish(load), LoadState::Ready);
    EXPECT_TRUE(ready);
    EXPECT_EQ(h.classicCheck->calls, 1);

    // The syncer's state with no error is an empty object.
    Default::SyncerLocalStateV1 read;
    auto metadata = h.loader->GetMetadata(read);
    EXPECT_EQ(metadata.DataVersion, 1);
    Default::AesRandomIVCipher cipher;
    // Decrypts the file directly with the context from its metadata, so the check is on the bytes
    // on disk and not on what the loader makes of them.
    EXPECT_EQ(cipher.DecryptFile(h.Path("SyncerState.json"), *metadata.EncryptionContext), "{}");

    // A callback registered after Ready runs at once; failed callbacks never run.
    bool late = false, failed = false;
    h.system->OnLocalLoadReadyOrNow([&] { late = true; });
    h.system->OnLocalLoadFailedOrNow([&] { failed = true; });
    EXPECT_TRUE(late);
    EXPECT_FALSE(failed);
}

TEST_F(LoadFixture, SavedObjectsLoadBackOnTheNextStart) {
    Build();
    ASSERT_EQ(Finish(h.system->Bootstrap()), LoadState::Ready);
    notes->SetCount(12);
    notes->SetText("kept");
    // Begins the save at once, without first running frames for the regular one.
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());

    // New objects over the same folder play the next start. They hold their constructed values, so
    // 12 and "kept" can only have come from the files.
    auto restartedNotes = std::make_shared<Notes>();
    notes = restartedNotes;
    classic = std::make_shared<ClassicNotes>();
    syncer = std::make_shared<Default::SyncerLocalStateV1>();
    Build();
    auto load = h.system->Bootstrap();
    ASSERT_TRUE(load.IsCompleted()); // nothing to write: ready at once
    EXPECT_EQ(load.GetResult(), LoadState::Ready);
    EXPECT_EQ(restartedNotes->Count(), 12);
    EXPECT_EQ(restartedNotes->Text(), "kept");
    EXPECT_EQ(h.system->LocalSaveState(), SaveState::Idle);
}

TEST_F(LoadFixture, AClassicFileIsMigratedAndDeletedOnlyAfterTheWrite) {
    Platform::Files::WriteAllText(h.Path(ClassicNotes::ClassicFileName), "from the old days");
    Build();
    auto load = h.system->Bootstrap();
    // Migration happens inside Bootstrap; what is left for the following frames is the writing and
    // then the clean-up.
    EXPECT_EQ(classic->Text(), "from the old days");
    EXPECT_TRUE(Platform::Files::Exists(h.Path(ClassicNotes::ClassicFileName))); // still there while saving
    EXPECT_EQ(Finish(load), LoadState::Ready);
    EXPECT_TRUE(classic->cleanUpSawOwnFiles);
    EXPECT_FALSE(Platform::Files::Exists(h.Path(ClassicNotes::ClassicFileName)));

    // The next start reads the object's own files.
    classic = std::make_shared<ClassicNotes>();
    auto migrated = classic;
    notes = std::make_shared<Notes>();
    syncer = std::make_shared<Default::SyncerLocalStateV1>();
    Build();
    EXPECT_EQ(Finish(h.system->Bootstrap()), LoadState::Ready);
    // The classic file is gone by now, so the text must come from what the first start wrote.
    EXPECT_EQ(migrated->Text(), "from the old days");
}

TEST_F(LoadFixture, AChangeDuringThePostMigrationSaveStillFinishesTheLoad) {
    Platform::Files::WriteAllText(h.Path(ClassicNotes::ClassicFileName), "old");
    Build();
    auto load = h.system->Bootstrap();
    ASSERT_EQ(h.system->LocalSaveState(), SaveState::Saving);
    // Makes the saver leave Saving for WaitingForSave and not for Idle, so the load must accept
    // that state too as the end of its first save.
    notes->SetCount(99); // a feature changes something while the migrated data is written

    EXPECT_EQ(Finish(load), LoadState::Ready);
    EXPECT_FALSE(Platform::Files::Exists(h.Path(ClassicNotes::ClassicFileName)));
    // The late change is written by the regular saves once the load is ready.
    EXPECT_EQ(h.system->LocalSaveState(), SaveState::WaitingForSave);
    // At most 55 frames of 0.1, 5.5 in all, for the regular save to begin; the loop stops as soon
    // as the saver leaves the waiting state.
    for (int i = 0; i < 55 && h.saver->LocalSaveState() == SaveState::WaitingForSave; ++i)
        h.Frame(0.1);
    ASSERT_TRUE(h.SettleSaves());
    // A separate object reads the file, so the 99 is checked on disk and not in the live notes.
    Notes read;
    auto metadata = h.loader->GetMetadata(read);
    h.loader->Load(read, metadata.EncryptionContext);
    EXPECT_EQ(read.Count(), 99);
}

TEST_F(LoadFixture, AFailedPostMigrationSaveFailsTheLoadAndKeepsTheClassicFile) {
    Platform::Files::WriteAllText(h.Path(ClassicNotes::ClassicFileName), "old");
    // Set after the classic file is written, so the fault cannot hit the setup. It matches names
    // that start with "ClassicNotes" and leaves the other objects' files alone: one failed object
    // is enough to fail the load.
    Platform::Files::SetWriteFaultForTesting(
        [](const std::filesystem::path& p) { return p.filename().string().starts_with("ClassicNotes"); });
    Build();
    bool failed = false, ready = false;
    h.system->OnLocalLoadFailedOrNow([&] { failed = true; });
    h.system->OnLocalLoadReadyOrNow([&] { ready = true; });
    auto load = h.system->Bootstrap();
    // The migration itself succeeded, and the write error arrives with the saver's state change in
    // a later frame.
    EXPECT_EQ(h.system->LocalLoadState(), LoadState::Loading); // the failure comes later
    EXPECT_EQ(Finish(load), LoadState::Failed);
    EXPECT_EQ(h.system->LocalLoadState(), LoadState::Failed);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(ready);
    // The clean-up that deletes this file was queued but not run, so the next start can migrate
    // again.
    EXPECT_TRUE(Platform::Files::Exists(h.Path(ClassicNotes::ClassicFileName)));
}

TEST_F(LoadFixture, ADamagedClassicFileFailsTheLoadBeforeAnyObjectIsRead) {
    Build();
    ASSERT_EQ(Finish(h.system->Bootstrap()), LoadState::Ready);
    // Puts a count other than the default on disk, so that a wrongly read object would show 5
    // further down and not 0.
    notes->SetCount(5);
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());

    auto fresh = std::make_shared<Notes>();
    notes = fresh;
    classic = std::make_shared<ClassicNotes>();
    syncer = std::make_shared<Default::SyncerLocalStateV1>();
    // A classic file whose last block is cut off, found by the classic store's own check.
    auto cut = Classic::ClassicCipher::EncryptText(R"({"Items":[]})");
    cut.resize(cut.size() - 5);
    Platform::Files::WriteAllBytes(h.Path("Inventory.dat"), cut);
    // A static call on state that outlives a single test; clearing it keeps earlier findings out
    // of this one.
    Classic::DamagedClassicFiles::Clear();
    auto folder = h.Folder();
    // Takes the place of the harness's own classic check, so the damage has to be found by reading
    // the folder.
    h.classicLoader = std::make_shared<Classic::Loader>(
        [folder] { return folder; },
        [this](Storage::ILocalData& d) { Default::Loader::LoadWithClassicContext(*h.loader, d); });
    Build();
    auto load = h.system->Bootstrap();
    // No frames are run: the check fails the load inside Bootstrap, before any save could begin.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.GetResult(), LoadState::Failed);
    EXPECT_EQ(h.system->LocalLoadState(), LoadState::Failed);
    EXPECT_EQ(fresh->Count(), 0); // never read
    ASSERT_FALSE(h.telemetry->messages.empty());
    EXPECT_EQ(h.telemetry->messages.back().message, "Found data corruption in classic files, aborting load!");
    EXPECT_EQ(h.telemetry->messages.back().level, Telemetry::LogLevel::Fatal);
    EXPECT_EQ(h.system->LocalSaveState(), SaveState::Idle); // nothing written
}

// Unreadable metadata or data of an object kept only on this device (no backup can bring it back):
// reported, set aside beside its name, and the object starts fresh, so the load still completes.
TEST_F(LoadFixture, UnreadableMetadataOrDataOfALocalObjectIsSetAsideAndStartsFresh) {
    struct Case {
        const char* label;
        const char* metadata;
        const char* data;
        std::string error; // empty: any error
    };
    // Notes is at version 1 with no older class, so 7 and -3 match nothing and end in
    // LoadOrMigrate's last throw. The middle rows have bad metadata, while the last has good
    // metadata and fails only when the data itself is read. Rows with an empty error text fail in
    // JSON parsing, where the wording is the library's.
    const Case cases[] = {
        {"unknown data version", R"({"DataVersion":7})", "{}",
         "Unknown data version 7 for type Orvane::Tessary::SaveSystem::Testing::Notes!"},
        {"below the markers", R"({"DataVersion":-3})", "{}",
         "Unknown data version -3 for type Orvane::Tessary::SaveSystem::Testing::Notes!"},
        {"metadata not JSON", "{DataVersion", "{}", ""},
        {"unknown cipher", R"({"DataVersion":1,"EncryptionContext":{"Version":"rot13"}})", "{}",
         "Unknown cipher version!"},
        {"vector missing", R"({"DataVersion":1,"EncryptionContext":{"Version":"aesRandomIV"}})", "{}",
         "metadata value invalid"},
        {"data not JSON", R"({"DataVersion":1})", "{count", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row is a new start over the same folder, with new objects in place of the ones the
        // row before filled.
        notes = std::make_shared<Notes>();
        classic = std::make_shared<ClassicNotes>();
        syncer = std::make_shared<Default::SyncerLocalStateV1>();
        // The first exception is compared further down, so those from earlier rows must go.
        h.telemetry->exceptions.clear();
        h.telemetry->breadCrumbs.clear();
        Platform::Files::WriteAllText(h.Path("TestNotes.json.meta"), c.metadata);
        Platform::Files::WriteAllText(h.Path("TestNotes.json"), c.data);
        // Removes what the row before set aside, so that the text read below can only be this
        // row's data.
        std::filesystem::remove(h.Path("TestNotes.json.unreadable"));
        std::filesystem::remove(h.Path("TestNotes.json.meta.unreadable"));
        Build();
        auto load = h.system->Bootstrap();
        // The fresh object has to be written before the load is ready, so this path needs frames.
        ASSERT_TRUE(h.FramesUntil([&] { return load.IsCompleted(); }));
        EXPECT_EQ(load.GetResult(), LoadState::Ready);
        EXPECT_FALSE(HasBreadCrumb("Failed reflect, load and migrate process!"));
        EXPECT_TRUE(HasBreadCrumb(
            "Local save object TestNotes.json did not read; it was set aside and starts fresh"));
        EXPECT_EQ(h.Text("TestNotes.json.unreadable"), c.data) << "kept, never written over";
        EXPECT_EQ(notes->Count(), 0) << "fresh";
        ASSERT_GE(h.telemetry->exceptions.size(), 1u);
        // The first entry is the load failure because both files could be moved; a failed move
        // would have been logged ahead of it.
        if (!c.error.empty()) {
            EXPECT_EQ(h.telemetry->ExceptionTexts()[0], c.error);
        }
    }
}

TEST_F(LoadFixture, MetadataWithoutEncryptionMeansPlainData) {
    // Version 1 is the class's own, so the object is loaded directly and nothing is migrated or
    // written. With no encryption context the data file is read as the JSON it holds.
    Platform::Files::WriteAllText(h.Path("TestNotes.json.meta"), R"({"DataVersion":1})");
    Platform::Files::WriteAllText(h.Path("TestNotes.json"), R"({"count":41,"text":"plain"})");
    Build();
    EXPECT_EQ(Finish(h.system->Bootstrap()), LoadState::Ready);
    EXPECT_EQ(notes->Count(), 41);
    EXPECT_EQ(notes->Text(), "plain");
}

TEST_F(LoadFixture, AnOlderVersionIsMigratedUpItsChain) {
    auto chained = std::make_shared<ChainNotes>();
    auto chain = Default::Interface::BuildVersionChain(*chained);
    // The object's class and the one older class, oldest first. ClassicNotes below gives a single
    // entry, since a class that migrates from classic data stands alone.
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].version, 0);
    EXPECT_EQ(chain[1].version, 1);
    EXPECT_EQ(Default::Interface::BuildVersionChain(*classic).size(), 1u);

    // Files as version 0 would have left them: the metadata names the old version and the data has
    // the old shape.
    Platform::Files::WriteAllText(h.Path("ChainNotes.json.meta"), R"({"DataVersion":0})");
    Platform::Files::WriteAllText(h.Path("ChainNotes.json"), R"({"n":8})");
    h.Build({chained});
    auto load = h.system->Bootstrap();
    // Already true before any frame is run, because the walk up the chain happens inside
    // Bootstrap.
    EXPECT_EQ(chained->text, "n=8");
    EXPECT_EQ(Finish(load), LoadState::Ready);
    // A failing clean-up is logged and does not fail the load.
    EXPECT_TRUE(HasBreadCrumb("Error occurred during cleanup from (anonymous namespace)::ChainNotes"));
    // The first save also wrote new metadata, so another start would find version 1 and load
    // directly, without migrating again.
    EXPECT_EQ(Storage::Metadata::FromJsonText(h.Text("ChainNotes.json.meta")).DataVersion, 1);
}

TEST_F(LoadFixture, BootstrapRunsOnce) {
    Build();
    auto load = h.system->Bootstrap();
    // Caught by hand and not with EXPECT_THROW, so that the message can be checked as well.
    try {
        auto again = h.system->Bootstrap();
        ADD_FAILURE() << "second bootstrap accepted";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Trying to bootstrap save system more than once!");
    }
    // The refused call must leave the first load alone; Finish expects that load to complete as
    // usual.
    Finish(load);
}

TEST_F(LoadFixture, SaverStateChangesAreRaisedOnceBootstrapHasRun) {
    Build();
    std::vector<SaveState> seen;
    // Subscribed before Bootstrap, so the list starts with the change that marking the objects
    // dirty causes.
    auto sub = h.system->OnLocalSaveStateChanged().Add([&](SaveState s) { seen.push_back(s); });
    EXPECT_EQ(Finish(h.system->Bootstrap()), LoadState::Ready);
    // All three objects are marked dirty, yet WaitingForSave comes once. The load is settled at
    // the first Idle; the second is passed on to listeners but finds the waiting flag cleared and
    // has no further effect.
    EXPECT_EQ(seen, (std::vector<SaveState>{SaveState::WaitingForSave, SaveState::Saving, SaveState::Idle,
                                            SaveState::Idle}));
}

// A data file whose metadata cannot be read is damage, reported, and the data is never written over:
// the object is kept only on this device, so it starts fresh with its data set aside beside the name
// (or, when even that cannot be written, the load fails with the data where it was).
struct UnreadableMetadataCase {
    const char* name;
    // Called after the good data file is in place; it may put something at the metadata path or
    // leave the path empty.
    std::function<void(const std::filesystem::path& metadata)> make;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in its
// messages.
void PrintTo(const UnreadableMetadataCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableMetadataTest : public ::testing::TestWithParam<UnreadableMetadataCase> {};

TEST_P(UnreadableMetadataTest, FailsTheLoadAndNeverWritesOverTheData) {
    SaveSystemHarness h{TestFolder()};
    auto notes = std::make_shared<Notes>();
    const std::string data = R"({"count":41,"text":"the player's own"})";
    Platform::Files::WriteAllText(h.Path("TestNotes.json"), data);
    GetParam().make(h.Path("TestNotes.json.meta"));
    h.Build({notes});

    auto load = h.system->Bootstrap();
    ASSERT_TRUE(h.FramesUntil([&] { return load.IsCompleted(); }));
    // Sixty frames of 0.1 after the load give the regular saves time to run, so data written over
    // late would be noticed too.
    for (int i = 0; i < 60; ++i)
        h.Frame(0.1);
    // Two outcomes are allowed, and in both the original text must exist unchanged under one of
    // the two names.
    const bool setAside = std::filesystem::exists(h.Path("TestNotes.json.unreadable"));
    EXPECT_EQ(h.Text(setAside ? "TestNotes.json.unreadable" : "TestNotes.json"), data);
    // With the data still under its own name the load has to have failed; a ready load would have
    // written the fresh object over it.
    if (!setAside) {
        EXPECT_EQ(load.GetResult(), LoadState::Failed);
    }
    EXPECT_GE(h.telemetry->exceptions.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Loader, UnreadableMetadataTest,
                         ::testing::Values(UnreadableMetadataCase{"Deleted",
                                                                  [](const std::filesystem::path&) {}},
                                           UnreadableMetadataCase{"DanglingLink",
                                                                  [](const std::filesystem::path& p) {
                                                                      // The target is not created. A check that follows
                                                                      // links would report nothing there, although the
                                                                      // name is taken.
                                                                      std::filesystem::create_symlink(
                                                                          p.parent_path() / "gone.meta", p);
                                                                  }},
                                           UnreadableMetadataCase{"AFolder",
                                                                  [](const std::filesystem::path& p) {
                                                                      std::filesystem::create_directory(p);
                                                                  }}),
                         [](const ::testing::TestParamInfo<UnreadableMetadataCase>& info) {
                             // This becomes part of the test's name, so the names in the table
                             // must be unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

namespace {

// A save object that is backed up, so a backup can bring it back: damage fails the load.
class SyncedNotes final : public LocalFileJsonData<SyncedNotes>, public Storage::ISyncedData {
public:
    std::string FileKey() const override { return "SyncedNotes"; }
    int Version() const override { return 1; }
    using LocalFileJsonData<SyncedNotes>::CloneTo;
    void CloneTo(SyncedNotes& destination) const override { destination.count = count; }
    nlohmann::ordered_json ToJson() const override { return {{"count", count}}; }
    // A missing count reads as 0, the same as a new object; the tests therefore put 9 on disk to
    // tell the two apart.
    void FillFromJson(const nlohmann::json& json) override { count = json.value("count", 0); }
    int count = 0;
};

// Something at one file name of a save object's pair that is not a plain file; the other file of the
// pair is a good one.
struct NotAPlainFileRow {
    const char* name;
    bool atMetadata; // else at the data file
    // Makes the thing at `at`; `good` is what a plain file there would hold.
    void (*make)(const std::filesystem::path& at, const std::string& good);
};

// Gives a path beside the folder, not in it: for "/tmp/run/TestNotes.json" it is
// "/tmp/run-outside-TestNotes.json". Removing the test folder does not remove that file.
std::filesystem::path OutsideOf(const std::filesystem::path& at) {
    const auto folder = at.parent_path();
    return folder.parent_path() / (folder.filename().string() + "-outside-" + at.filename().string());
}

// The folders hold a child, so they are not empty and a plain remove would not clear them. Opening
// a fifo for reading normally blocks until something opens it for writing, so a loader that opened
// the name without looking first would hang there.
const NotAPlainFileRow notAPlainFileRows[] = {
    {"FolderAtTheData", false,
     [](const auto& at, const std::string&) { std::filesystem::create_directories(at / "in"); }},
    {"FolderAtTheMetadata", true,
     [](const auto& at, const std::string&) { std::filesystem::create_directories(at / "in"); }},
    {"FifoAtTheData", false,
     [](const auto& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    {"FifoAtTheMetadata", true,
     [](const auto& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    {"DanglingLinkAtTheData", false,
     [](const auto& at, const std::string&) {
         std::filesystem::create_symlink(at.parent_path() / "gone", at);
     }},
    {"LinkOutOfTheFolderAtTheData", false,
     [](const auto& at, const std::string& good) {
         // The target holds valid content, so following the link would appear to work: the object
         // would come out with count 9 and not 0.
         Platform::Files::WriteAllText(OutsideOf(at), good);
         std::filesystem::create_symlink(OutsideOf(at), at);
     }},
    {"LinkOutOfTheFolderAtTheMetadata", true,
     [](const auto& at, const std::string& good) {
         Platform::Files::WriteAllText(OutsideOf(at), good);
         std::filesystem::create_symlink(OutsideOf(at), at);
     }},
};

void PrintTo(const NotAPlainFileRow& row, std::ostream* out) {
    *out << row.name;
}

class NotAPlainFileAtASaveObjectName : public ::testing::TestWithParam<NotAPlainFileRow> {
protected:
    // The pair of `key` with the row's thing at one of its names; returns that name's path.
    std::filesystem::path MakePair(const std::string& key) {
        // A matching pair that would load without complaint, which leaves the thing placed at one
        // of the names as the sole reason for a failure.
        const std::string data = R"({"count":9})";
        const std::string metadata = R"({"DataVersion":1})";
        const auto dataPath = h.Path(key + ".json");
        const auto metadataPath = h.Path(key + ".json.meta");
        const auto at = GetParam().atMetadata ? metadataPath : dataPath;
        // Writes the sound half of the pair at the other name; the row then makes its own thing at
        // `at` and is given the text that belongs there.
        Platform::Files::WriteAllText(GetParam().atMetadata ? dataPath : metadataPath,
                                      GetParam().atMetadata ? data : metadata);
        GetParam().make(at, GetParam().atMetadata ? metadata : data);
        return at;
    }
    // Loads `object` whose pair is `key`'s (MakePair), remembering what stood at the row's name.
    LoadState LoadWithThePair(const std::shared_ptr<ISaveSystemData>& object, const std::string& key) {
        at = MakePair(key);
        // symlink_status describes the link itself and does not follow it, so a dangling link is
        // recorded as a link and not as missing.
        type = std::filesystem::symlink_status(at).type();
        // Kept for comparison after the load. In rows without an outside file the same comparison
        // checks that none has appeared.
        outside = Platform::Files::ReadAllBytes(OutsideOf(at));
        h.Build({object});
        auto load = h.system->Bootstrap();
        EXPECT_TRUE(h.FramesUntil([&] { return load.IsCompleted(); }));
        return load.IsCompleted() ? load.GetResult() : h.system->LocalLoadState();
    }
    // The outside files are not in the test folder, so they are removed here. Both keys are tried
    // because either test may have run, and the error code keeps a failed remove from throwing.
    void TearDown() override {
        std::error_code ec;
        for (const char* key :
             {"SyncedNotes.json", "SyncedNotes.json.meta", "TestNotes.json", "TestNotes.json.meta"})
            std::filesystem::remove(OutsideOf(h.Path(key)), ec);
    }
    SaveSystemHarness h{TestFolder()};
    std::filesystem::path at;
    std::filesystem::file_type type = std::filesystem::file_type::none;
    std::optional<Platform::Files::Bytes> outside;
};

} // namespace

// A backed-up object: the load fails naming the file (a backup can bring it back), never reads through
// the thing at the name nor takes it for "no data", and nothing is written there or through it.
TEST_P(NotAPlainFileAtASaveObjectName, IsDamageThatFailsTheLoadOfABackedUpObject) {
    auto synced = std::make_shared<SyncedNotes>();
    EXPECT_EQ(LoadWithThePair(synced, "SyncedNotes"), LoadState::Failed);
    // The reason must name the file the thing stands at, which differs between the data rows and
    // the metadata rows.
    EXPECT_NE(h.system->LocalLoadFailure().find(at.filename().string() + " is not a plain file"),
              std::string::npos)
        << h.system->LocalLoadFailure();
    EXPECT_EQ(synced->count, 0) << "nothing read through it";
    // Time for a regular save to start after the failed load, which would replace the thing or
    // write through the link.
    for (int i = 0; i < 60; ++i)
        h.Frame(0.1);
    EXPECT_EQ(std::filesystem::symlink_status(at).type(), type) << "left as it is";
    EXPECT_EQ(Platform::Files::ReadAllBytes(OutsideOf(at)), outside) << "nothing written through a link";
}

// An object kept only on this device: the thing is set aside as it is and the object starts fresh in
// a plain file of its own.
TEST_P(NotAPlainFileAtASaveObjectName, IsSetAsideForALocalObjectThatStartsFresh) {
    auto notes = std::make_shared<Notes>();
    EXPECT_EQ(LoadWithThePair(notes, "TestNotes"), LoadState::Ready) << h.system->LocalLoadFailure();
    EXPECT_EQ(notes->Count(), 0) << "fresh, nothing read through it";
    // Ready follows the first save; waiting for the saver to settle keeps a write in progress from
    // disturbing the file checks below.
    ASSERT_TRUE(h.SettleSaves());
    auto aside = at;
    // += on a path appends to the name itself, giving "TestNotes.json.unreadable"; /= would have
    // made a child of it.
    aside += ".unreadable";
    EXPECT_EQ(std::filesystem::symlink_status(aside).type(), type) << "set aside as it was";
    // The name is free once the thing is moved, so the first save creates an ordinary file there
    // and does not write through what stood there before.
    EXPECT_EQ(std::filesystem::symlink_status(at).type(), std::filesystem::file_type::regular);
    EXPECT_EQ(Platform::Files::ReadAllBytes(OutsideOf(at)), outside) << "nothing written through a link";
}

// Runs both tests above for each of the seven rows, fourteen in all; a row added to the table is
// covered in the synced and the local case alike.
INSTANTIATE_TEST_SUITE_P(Rows, NotAPlainFileAtASaveObjectName, ::testing::ValuesIn(notAPlainFileRows),
                         [](const auto& info) { return std::string(info.param.name); });
