#include "game/SaveSystem/Default/SaveSystemTestSupport.h"
#include "game/SaveSystem/Default/SyncerLocalStateV1.h"
#include "game/SaveSystem/Errors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

using namespace Orvane::Tessary;
using namespace Orvane::Tessary::SaveSystem;
using namespace Orvane::Tessary::SaveSystem::Testing;
using SaveState = ISaveSystem::SaveState;
using LoadState = ISaveSystem::LoadState;

namespace {

struct SaverFixture : ::testing::Test {
    SaveSystemHarness h{TestFolder()};
    std::shared_ptr<Notes> notes = std::make_shared<Notes>();
    std::shared_ptr<Default::SyncerLocalStateV1> syncer = std::make_shared<Default::SyncerLocalStateV1>();
    std::vector<SaveState> states;
    Platform::Subscription watch;

    // A save system whose files all exist already, so the load is ready at once with nothing to save.
    void SetUp() override {
        WriteExisting();
        h.Build({notes, syncer});
        watch = h.saver->OnLocalSaveStateChanged().Add([this](SaveState s) { states.push_back(s); });
        auto load = h.system->Bootstrap();
        ASSERT_TRUE(load.IsCompleted());
        ASSERT_EQ(load.GetResult(), LoadState::Ready);
        states.clear();
    }

    void WriteExisting() {
        for (const char* key : {"TestNotes", "SyncerState"}) {
            Platform::Files::WriteAllText(h.Path(std::string(key) + ".json"), "{}");
            Platform::Files::WriteAllText(h.Path(std::string(key) + ".json.meta"), R"({"DataVersion":1})");
        }
    }

    // What a fresh load of the notes file pair reads.
    Notes ReadBack() {
        Notes read;
        auto metadata = h.loader->GetMetadata(read);
        h.loader->Load(read, metadata.EncryptionContext);
        return read;
    }
};

} // namespace

TEST_F(SaverFixture, AChangeIsWrittenAboutFiveSecondsLaterAndTheStateReturnsToIdle) {
    notes->SetCount(3);
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::WaitingForSave);
    for (int i = 0; i < 48; ++i)
        h.Frame(0.1); // 4.8 s of frames
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::WaitingForSave);
    EXPECT_EQ(h.Text("TestNotes.json"), "{}");

    for (int i = 0; i < 3 && h.saver->LocalSaveState() == SaveState::WaitingForSave; ++i)
        h.Frame(0.1);
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Saving);
    ASSERT_TRUE(h.SettleSaves());
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Idle);
    EXPECT_EQ(ReadBack().Count(), 3);
    EXPECT_EQ(states,
              (std::vector<SaveState>{SaveState::WaitingForSave, SaveState::Saving, SaveState::Idle}));

    // Only the changed object was written.
    EXPECT_EQ(h.Text("SyncerState.json"), "{}");
}

TEST_F(SaverFixture, TwoSavesOfOneObjectGiveDifferentBytesAndBothReadBack) {
    notes->SetText("same");
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());
    auto firstData = h.Bytes("TestNotes.json");
    auto firstMeta = Storage::Metadata::FromJsonText(h.Text("TestNotes.json.meta"));
    EXPECT_EQ(ReadBack().Text(), "same");

    notes->SetCount(1);
    notes->SetCount(0); // back to the same saved content
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());
    auto secondData = h.Bytes("TestNotes.json");
    auto secondMeta = Storage::Metadata::FromJsonText(h.Text("TestNotes.json.meta"));

    EXPECT_NE(firstData, secondData);
    ASSERT_TRUE(firstMeta.EncryptionContext && secondMeta.EncryptionContext);
    EXPECT_NE(firstMeta.EncryptionContext->Data, secondMeta.EncryptionContext->Data);
    EXPECT_EQ(secondMeta.DataVersion, 1);
    EXPECT_EQ(secondMeta.EncryptionContext->Version, "aesRandomIV");
    EXPECT_EQ(secondMeta.EncryptionContext->Data->get<std::string>().size(), 24u);
    EXPECT_EQ(ReadBack().Text(), "same");

    // Each pair decrypts on its own to the same text.
    Default::AesRandomIVCipher cipher;
    EXPECT_EQ(cipher.Decrypt(firstData, *firstMeta.EncryptionContext),
              cipher.Decrypt(secondData, *secondMeta.EncryptionContext));
}

TEST_F(SaverFixture, FocusChangesAndQuitRequestsSaveInTheSameFrame) {
    for (int event = 0; event < 3; ++event) {
        SCOPED_TRACE(event);
        notes->SetCount(10 + event);
        if (event == 0)
            h.app->focus.Invoke(false);
        if (event == 1)
            h.app->focus.Invoke(true);
        if (event == 2)
            h.app->quitting.Invoke(); // a quit waits for its save: it has ended already
        EXPECT_EQ(h.saver->LocalSaveState(), event == 2 ? SaveState::Idle : SaveState::Saving);
        ASSERT_TRUE(h.SettleSaves());
        EXPECT_EQ(ReadBack().Count(), 10 + event);
    }
}

TEST_F(SaverFixture, AChangeDuringASaveIsSavedAgainByTheNextCheck) {
    notes->SetCount(1);
    h.saver->ForceBeginSave();
    notes->SetCount(2); // while the first snapshot is being written
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Saving);
    ASSERT_TRUE(h.SettleSaves());
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::WaitingForSave);
    EXPECT_EQ(ReadBack().Count(), 1);

    for (int i = 0; i < 55 && h.saver->LocalSaveState() == SaveState::WaitingForSave; ++i)
        h.Frame(0.1);
    ASSERT_TRUE(h.SettleSaves());
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Idle);
    EXPECT_EQ(ReadBack().Count(), 2);
}

TEST_F(SaverFixture, AfterAFailedSaveNothingMoreReachesTheDisk) {
    // Both objects fail to write; the save reports one failure after both were tried.
    Platform::Files::SetWriteFaultForTesting([](const std::filesystem::path& p) {
        return p.filename().string().find(".meta") != std::string::npos;
    });
    notes->SetCount(5);
    auto error = std::make_shared<UpSyncError>();
    syncer->SetLastUpSyncError(error);
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Failed);
    EXPECT_EQ(h.telemetry->exceptions.size(), 1u);
    bool crumb = false;
    for (auto& c : h.telemetry->breadCrumbs)
        crumb |= c.message == "Last save operation failed on background threads!" &&
                 c.category == "SaveSystem.Default";
    EXPECT_TRUE(crumb);
    Platform::Files::SetWriteFaultForTesting(nullptr);

    notes->SetCount(6);
    EXPECT_TRUE(h.saver->IsDirty(*notes));
    h.app->focus.Invoke(false);
    for (int i = 0; i < 120; ++i)
        h.Frame(0.1);
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Failed);
    EXPECT_EQ(h.Text("TestNotes.json"), "{}");
    EXPECT_EQ(h.Text("TestNotes.json.meta"), R"({"DataVersion":1})");
}

TEST_F(SaverFixture, AKillBetweenTheDataAndMetadataWritesStillLoads) {
    notes->SetText("first");
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());

    // The second write dies after the new data file is down and before its metadata is.
    Platform::Files::SetWriteFaultForTesting([](const std::filesystem::path& p) {
        return p.filename().string().starts_with("TestNotes.json.meta");
    });
    notes->SetText("second");
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Failed);
    Platform::Files::SetWriteFaultForTesting(nullptr);

    // The next start loads the last complete pair.
    auto read = ReadBack();
    EXPECT_EQ(read.Text(), "first");
}

// The disk refuses to rename the new data file into place: the save is reported as failed with the
// system's cause, the old pair is still on disk as it was, and the next start reads a complete pair.
TEST_F(SaverFixture, ARefusedRenameDuringASaveLeavesTheOldFilesAndIsReported) {
    notes->SetText("first");
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());
    const auto data = Platform::Files::ReadAllBytes(h.Path("TestNotes.json"));
    const auto metadata = h.Text("TestNotes.json.meta");

    Platform::Files::SetFaultForTesting(
        [](Platform::Files::Change change, const std::filesystem::path& p) {
            return change == Platform::Files::Change::Rename && p.filename() == "TestNotes.json";
        },
        EROFS);
    notes->SetText("second");
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());
    Platform::Files::SetFaultForTesting(nullptr);
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Failed);
    ASSERT_EQ(h.telemetry->exceptions.size(), 1u);
    EXPECT_NE(h.telemetry->ExceptionTexts()[0].find(std::strerror(EROFS)), std::string::npos)
        << h.telemetry->ExceptionTexts()[0];
    EXPECT_EQ(h.system->LocalSaveFailureCause(), std::strerror(EROFS));
    EXPECT_EQ(Platform::Files::ReadAllBytes(h.Path("TestNotes.json")), data);
    EXPECT_EQ(h.Text("TestNotes.json.meta"), metadata);

    // Both new halves were complete beside the old pair, so the next start finishes the pair.
    EXPECT_EQ(ReadBack().Text(), "second");
}

TEST_F(SaverFixture, ForceBeginSaveRefusesWithoutDirtyDataAndWhileSaving) {
    h.saver->ForceBeginSave();
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Idle);
    ASSERT_FALSE(h.telemetry->messages.empty());
    EXPECT_EQ(h.telemetry->messages.back().message, "Tried to save with no dirty data 🤔 Ignoring...");
    EXPECT_EQ(h.telemetry->messages.back().level, Telemetry::LogLevel::Warning);

    notes->SetCount(1);
    h.saver->ForceBeginSave();
    notes->SetCount(2);
    h.saver->ForceBeginSave();
    EXPECT_EQ(h.telemetry->messages.back().message, "Saving is already happening...");
    EXPECT_THROW(h.saver->ShutDown(), InvalidOperationError);
    ASSERT_TRUE(h.SettleSaves());
}

TEST_F(SaverFixture, AShutDownSaverIgnoresChangesAndRefusesToSave) {
    h.saver->ShutDown();
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::ShutDown);
    EXPECT_TRUE(states.empty()); // not raised
    notes->SetCount(9);
    EXPECT_FALSE(h.saver->IsDirty(*notes));
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::ShutDown);
    h.app->focus.Invoke(false);
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::ShutDown);
    try {
        h.saver->ForceBeginSave();
        ADD_FAILURE() << "saved after shut-down";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Cannot force save because the saver has been shut down!");
    }
}

TEST_F(SaverFixture, AccountDeletionRemovesEveryFilePair) {
    Platform::Files::WriteAllText(h.Path("TestNotes.json.new"), "half");
    h.accounts->deleted.Invoke();
    for (const char* name : {"TestNotes.json", "TestNotes.json.meta", "TestNotes.json.new",
                             "SyncerState.json", "SyncerState.json.meta"})
        EXPECT_FALSE(Platform::Files::Exists(h.Path(name))) << name;
}

TEST_F(SaverFixture, AnAccountDeletedDuringASaveLeavesNoFilesBehind) {
    notes->SetCount(4);
    h.saver->ForceBeginSave();
    h.accounts->deleted.Invoke(); // the pool may still be writing
    ASSERT_TRUE(h.SettleSaves());
    for (const char* name :
         {"TestNotes.json", "TestNotes.json.meta", "SyncerState.json", "SyncerState.json.meta"})
        EXPECT_FALSE(Platform::Files::Exists(h.Path(name))) << name;
}

TEST_F(SaverFixture, AnAsSoonAsPossibleRequestDuringASaveStartsRightAfterIt) {
    notes->SetCount(1);
    h.saver->ForceBeginSave();
    notes->SetCount(2);
    h.app->focus.Invoke(false); // the app goes to the background while the first save writes
    ASSERT_TRUE(h.SettleSaves());
    // The clock stands still: only the pending request can start this save.
    ASSERT_TRUE(h.FramesUntil([&] { return h.saver->LocalSaveState() != SaveState::WaitingForSave; }));
    ASSERT_TRUE(h.SettleSaves());
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Idle);
    EXPECT_EQ(ReadBack().Count(), 2);
}

TEST_F(SaverFixture, TheIntervalFollowsFrameTimeNotTheDeviceClock) {
    h.clock->Advance(Platform::Core::TimeSpan::FromHours(-2)); // the player sets the clock back
    notes->SetCount(7);
    for (int i = 0; i < 60 && h.saver->LocalSaveState() == SaveState::WaitingForSave; ++i)
        h.Frame(0.1);
    ASSERT_TRUE(h.SettleSaves());
    EXPECT_EQ(ReadBack().Count(), 7);
}

TEST_F(SaverFixture, SavesThenAccountDeletionsNeverFailTheSaverNorBringFilesBack) {
    const char* files[] = {"TestNotes.json",          "TestNotes.json.meta", "TestNotes.json.new",
                           "TestNotes.json.meta.new", "SyncerState.json",    "SyncerState.json.meta"};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        notes->SetCount(round);
        h.saver->ForceBeginSave();
        h.accounts->deleted.Invoke(); // the pool is renaming the new pair right now
        ASSERT_TRUE(h.SettleSaves());
        ASSERT_EQ(h.saver->LocalSaveState(), SaveState::Idle);
        for (const char* name : files)
            ASSERT_FALSE(Platform::Files::Exists(h.Path(name))) << name;
    }
    // Still usable: the next change is written and reads back.
    notes->SetCount(1000);
    h.saver->ForceBeginSave();
    ASSERT_TRUE(h.SettleSaves());
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Idle);
    EXPECT_EQ(ReadBack().Count(), 1000);
}

TEST_F(SaverFixture, AQuitRequestReturnsOnlyOnceTheChangesAreOnDisk) {
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        notes->SetCount(round);
        auto error = std::make_shared<UpSyncError>();
        error->ErrorCode = "round " + std::to_string(round);
        syncer->SetLastUpSyncError(error);
        h.app->quitting.Invoke();
        // No frame runs after the quit request: the process is about to tear down.
        ASSERT_NE(h.saver->LocalSaveState(), SaveState::Saving);
        ASSERT_NE(h.saver->LocalSaveState(), SaveState::Failed);
        ASSERT_EQ(ReadBack().Count(), round);
        Default::SyncerLocalStateV1 syncerRead;
        auto metadata = h.loader->GetMetadata(syncerRead);
        h.loader->Load(syncerRead, metadata.EncryptionContext);
        ASSERT_TRUE(syncerRead.LastUpSyncError());
        ASSERT_EQ(syncerRead.LastUpSyncError()->ErrorCode, "round " + std::to_string(round));
    }
}

TEST_F(SaverFixture, AQuitThatCannotWaitForASlowDiskSaysSo) {
    h.saver->SetQuitWaitForTesting(0.05);
    Platform::Files::SetWriteFaultForTesting([](const std::filesystem::path&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a slow disk, not a failing one
        return false;
    });
    notes->SetCount(5);
    h.app->quitting.Invoke();
    EXPECT_EQ(h.saver->LocalSaveState(), SaveState::Saving);
    bool logged = false;
    for (auto& m : h.telemetry->messages)
        logged |= m.message.find("cut short") != std::string::npos && m.level == Telemetry::LogLevel::Warning;
    EXPECT_TRUE(logged);
}
