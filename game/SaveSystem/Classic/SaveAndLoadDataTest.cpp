/*
 * Runs the classic loaders and writers against real files in a ScopedDataFolder and checks what
 * they return, leave on disk, log and remember as damaged. A typical test plants a healthy or
 * broken file, loads it through SaveAndLoadData, then loads the account record, because damage met
 * in one file surfaces as AreSaveFilesCorrupted in the other. That order matters: the damaged read
 * leaves a pending mark, the account load applies it, and the start-up check comes last, often
 * after healthy data has replaced the bad bytes. Remembered damage and recorded failures are
 * static state, not part of the folder, so tests that touch them also check or reset them.
 */
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/SaveSystem/Classic/ClassicWrites.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/SaveSystem/Classic/ExperimentSaveData.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/Loader.h"
#include "game/SaveSystem/Classic/ServerSyncAndRestoreHelper.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <regex>

namespace {

using Orvane::Tessary::SaveSystem::Classic::ClassicWrites;
using Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles;
using Orvane::Tessary::SaveSystem::Classic::Loader;
using Orvane::Tessary::SaveSystem::Classic::Testing::ScopedDataFolder;
using Platform::Core::Console;

// A stand-in for the current plant's record: any classic record plugs into the plant plumbing.
struct TestPlant {
    std::string Name;
    // Having this member switches on the `if constexpr` branch of LoadLSystemPlant, so a stored 0
    // comes back as -1. Without it the pot rule would compile away and go untested.
    int32_t EquippedPotID = 0;
    // Changed between load and save, to tell a rewritten plant from the one first stored.
    int32_t GrowthCount = 0;
    // Self lets one list serve both a const plant being saved and a mutable one being loaded. A
    // member left out here would be neither written nor read.
    template <class Self, class V>
    static void ClassicMembers(Self& s, V& v) {
        v("Name", s.Name);
        v("EquippedPotID", s.EquippedPotID);
        v("GrowthCount", s.GrowthCount);
    }
};

// Valid text of a new player's state, so the cut-file case fails because of the cut alone and not
// because of its JSON.
std::string NewPlayerLike() {
    return Orvane::Tessary::SaveSystem::Classic::ClassicJson::Serialize(
        SaveAndLoadData::SetGameStateInitialValues());
}

// Builds a new Loader for each check, so no answer can come from an earlier Loader's own state.
Loader StartupCheck(const ScopedDataFolder& folder) {
    // Copied, so the lambda owns its path and keeps no reference to the folder.
    auto path = folder.Path();
    return Loader([path] { return path; }, nullptr);
}

// Reads the account straight from disk. LoadGameAccountInfo would not do here: it invents a
// CustomID when the file is missing and applies pending marks, which could hide a write that never
// happened. A missing file fails the expectation; a damaged one throws.
GameAccount StoredAccount(const ScopedDataFolder& folder) {
    GameAccount a;
    EXPECT_TRUE(SaveAndLoadData::ReadJsonFileInto(folder.File("AccountInfo.dat"), a));
    return a;
}

// Scope guard, so recording stops even when an ASSERT leaves the test early. The console is shared
// static state: a nested guard would end the outer one's recording.
class QuietConsole {
public:
    QuietConsole() {
        Console::SetQuiet(true);
        Console::StartRecording();
    }
    ~QuietConsole() {
        Console::StopRecording();
        Console::SetQuiet(false);
    }
};

TEST(SaveAndLoadData, FreshInstallReadsDefaultsAndMarksNothing) {
    ScopedDataFolder folder;
    QuietConsole console;
    // With neither game-state file present, this goes through UpgradeSaveStateIfNeeded and ends in
    // the initial values.
    GameStateNew state = SaveAndLoadData::LoadGameState();
    EXPECT_EQ(state, SaveAndLoadData::SetGameStateInitialValues());
    GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
    EXPECT_FALSE(account.AreSaveFilesCorrupted);
    EXPECT_EQ(SaveAndLoadData::LoadSandJarInfo(false), "|||||||");
    // Non-empty start values prove that the loader overwrites its outputs for missing files
    // instead of leaving them alone.
    std::string categories = "x", details = "y";
    SaveAndLoadData::LoadEmotionalFiles(categories, details);
    EXPECT_EQ(categories, "");
    EXPECT_EQ(details, "");
    EXPECT_EQ(SaveAndLoadData::LoadLSystemPlant<TestPlant>(), nullptr);
    EXPECT_EQ(EventSaveData::Load(), EventSaveData{});
    EXPECT_EQ(ExperimentSaveData::Load(), ExperimentSaveData{});
    EXPECT_FALSE(StartupCheck(folder).CheckClassicFilesForCorruption());
    // A missing file is normal on a first start, so none of the loads above may log anything.
    EXPECT_TRUE(Console::Recorded().empty());
}

TEST(SaveAndLoadData, FirstStartCreatesTheAccountWithAFreshIdentity) {
    ScopedDataFolder folder;
    GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
    EXPECT_TRUE(std::regex_match(account.CustomID,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    // The load has already saved the record: setting CustomID by name writes the whole account,
    // with no separate save call.
    EXPECT_EQ(StoredAccount(folder), account);
    EXPECT_FALSE(account.AreSaveFilesCorrupted);
    EXPECT_EQ(account.SaveFilesLastSynced, Platform::Core::DateTime::MinValue());
    // Pins the exact stored text: member order, no spaces, and a date with seven fraction digits
    // and no zone suffix.
    EXPECT_EQ(
        folder.ReadClassic("AccountInfo.dat"),
        R"({"CustomID":")" + account.CustomID +
            R"(","SaveFilesLastSynced":"0001-01-01T00:00:00.0000000","AreSaveFilesCorrupted":false,"LinkedAccount":""})");
    // The next start reads the same identity back.
    EXPECT_EQ(SaveAndLoadData::LoadGameAccountInfo().CustomID, account.CustomID);
    EXPECT_NE(SaveAndLoadData::LoadGameAccountInfo().CustomID, "");
}

TEST(SaveAndLoadData, AccountMembersSetByNameAreSavedWhole) {
    ScopedDataFolder folder;
    GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
    // Month, day, hour, minute and second all differ, so a swapped or dropped part would show
    // after the round trip.
    const auto synced = Platform::Core::DateTime(2025, 1, 2, 3, 4, 5, 0, Platform::Core::DateTimeKind::Utc);
    account.SetAccountInfoValue("LinkedAccount", "Apple");
    account.SetAccountInfoValue("SaveFilesLastSynced", synced);
    // An unknown name is ignored without an exception, while a known name with a value of the
    // wrong type throws and leaves the member as it was.
    account.SetAccountInfoValue("NotAMember", true);
    EXPECT_THROW(account.SetAccountInfoValue("AreSaveFilesCorrupted", "yes"), std::invalid_argument);
    GameAccount stored = StoredAccount(folder);
    EXPECT_EQ(stored.LinkedAccount, "Apple");
    EXPECT_EQ(stored.SaveFilesLastSynced, synced);
    EXPECT_FALSE(stored.AreSaveFilesCorrupted);
}

// Damage met by the classic loaders: each falls back to defaults, and the start-up check still
// reports the damage even after the defaults were written over the damaged file.
TEST(SaveAndLoadData, DamagedGameStateFallsBackMarksTheAccountAndStaysVisibleToTheCheck) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and must be handed the folder.
        void (*damage)(const ScopedDataFolder&);
    };
    // The rows break different steps of the read: the encrypted bytes (first and last), the JSON
    // syntax (second) and the conversion of one member (third). All must end in the same catch in
    // LoadGameState.
    const Case cases[] = {
        {"cut last block",
         [](const ScopedDataFolder& f) { f.WriteCutClassic("GameStateNew.dat", NewPlayerLike()); }},
        {"not json",
         [](const ScopedDataFolder& f) { f.WriteClassic("GameStateNew.dat", "{\"CurrentTutorialState\":"); }},
        {"wrong member type",
         [](const ScopedDataFolder& f) { f.WriteClassic("GameStateNew.dat", R"({"MusicVolume":"loud"})"); }},
        {"other key",
         [](const ScopedDataFolder& f) {
             // Written raw, without encryption, so these bytes never were a valid classic file.
             f.WriteRaw("GameStateNew.dat", Orvane::Tessary::SaveSystem::Classic::Bytes(48, 7));
         }},
    };
    for (const auto& c : cases) {
        ScopedDataFolder folder;
        QuietConsole console;
        // A healthy account from an earlier start.
        GameAccount earlier = SaveAndLoadData::LoadGameAccountInfo();
        c.damage(folder);

        // Sets the broken file aside and leaves a pending mark. The account file is not touched
        // until the account is loaded below.
        GameStateNew state = SaveAndLoadData::LoadGameState();
        EXPECT_EQ(state, SaveAndLoadData::SetGameStateInitialValues()) << c.name;
        EXPECT_TRUE(Console::Contains("Game state save file loading error: ")) << c.name;

        GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
        // Damage in another file may only raise the flag; the player's identity must survive it.
        EXPECT_EQ(account.CustomID, earlier.CustomID) << c.name;
        EXPECT_TRUE(account.AreSaveFilesCorrupted) << c.name;
        EXPECT_TRUE(StoredAccount(folder).AreSaveFilesCorrupted) << c.name;

        // The start-up counts the session, which writes a healthy game-state file over the damaged one.
        state.SetGameStateValue("TotalNumberOfSessions", state.TotalNumberOfSessions + 1);
        // The file under this name is healthy again, so the positive check on the next line cannot
        // come from reading it.
        EXPECT_FALSE(Loader::IsFileDamaged(folder.File("GameStateNew.dat"), true)) << c.name;
        EXPECT_TRUE(StartupCheck(folder).CheckClassicFilesForCorruption()) << c.name;
    }
}

TEST(SaveAndLoadData, DamagedAccountGetsANewIdentityAndStaysVisibleToTheCheck) {
    ScopedDataFolder folder;
    QuietConsole console;
    folder.WriteCutClassic("AccountInfo.dat", R"({"CustomID":"old-id","AreSaveFilesCorrupted":false})");
    // The failed read resets the record, sets the flag and leaves `fresh` true, so a new id is
    // generated. The reset matters because a read can fail after filling some members.
    GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
    EXPECT_NE(account.CustomID, "old-id");
    EXPECT_FALSE(account.CustomID.empty());
    EXPECT_TRUE(account.AreSaveFilesCorrupted);
    // The damaged file was moved aside before the setters saved, so the new record stands alone
    // under the usual name.
    EXPECT_EQ(StoredAccount(folder), account);
    EXPECT_TRUE(Console::Contains("Game account save file loading error: "));
    EXPECT_TRUE(StartupCheck(folder).CheckClassicFilesForCorruption());
}

// A damaged account text that still decrypts: the logged failure says why, never the id it stopped in.
TEST(SaveAndLoadData, DamagedAccountTextIsLoggedWithoutItsCustomId) {
    const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const std::string texts[] = {
        R"({"CustomID":")" + id,                   // cut inside the id
        R"({"CustomID":")" + id + "\\q\"}",        // a bad escape after it
        R"({"CustomID":")" + id + "\x01\"}",       // a raw control character
        R"({"CustomID":)" + id.substr(0, 8) + "}", // an unquoted id
    };
    for (const auto& text : texts) {
        ScopedDataFolder folder;
        QuietConsole console;
        // Encrypted properly, so the failure arises in the JSON step, where an error message could
        // quote the text.
        folder.WriteClassic("AccountInfo.dat", text);
        GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
        EXPECT_TRUE(account.AreSaveFilesCorrupted) << text;
        EXPECT_TRUE(Console::Contains("Game account save file loading error: ")) << text;
        // A parser message that quotes what it last read, as nlohmann's do, would put the id in
        // the log. Only the first eight characters are searched, since the last row holds no more
        // and a message might cut the id short.
        EXPECT_FALSE(Console::Contains(id.substr(0, 8))) << text;
    }
}

TEST(SaveAndLoadData, DamagedEmotionalTextsReadBeforeTheAccountStillMarkIt) {
    ScopedDataFolder folder;
    QuietConsole console;
    GameAccount earlier = SaveAndLoadData::LoadGameAccountInfo();
    SaveAndLoadData::SaveEmotionalFiles("categories", "details");
    // Only the second file is damaged, so the categories are read successfully before the
    // exception.
    folder.WriteCutClassic("EmotionalWordDetail.dat", "details");

    std::string categories, details;
    SaveAndLoadData::LoadEmotionalFiles(categories, details);
    // Cleared although its own file was fine: the two texts belong together, and one without the
    // other must not reach the caller.
    EXPECT_EQ(categories, "");
    EXPECT_EQ(details, "");
    EXPECT_TRUE(Console::Contains("Emotional naming save files loading error: "));

    GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
    EXPECT_EQ(account.CustomID, earlier.CustomID);
    EXPECT_TRUE(account.AreSaveFilesCorrupted);
    // LoadEmotionalFiles tracks which file it is reading, so the damage is recorded under the
    // detail file's name and not the first one's.
    EXPECT_TRUE(DamagedClassicFiles::Contains("EmotionalWordDetail.dat"));
    // Writing the texts again (from the packaged texts) does not hide the damage from the check.
    SaveAndLoadData::SaveEmotionalFiles("categories", "details");
    EXPECT_TRUE(StartupCheck(folder).CheckClassicFilesForCorruption());
}

TEST(SaveAndLoadData, SandJarText) {
    struct Case {
        const char* name;
        bool reset;
        void (*prepare)(const ScopedDataFolder&);
        const char* expected;
        // True when the load must both log an error and flag the account; the two go together for
        // this file.
        bool marked;
    };
    // Stored text comes back unchanged, without a check of its field count. The row with only a
    // byte order mark reads as empty text, so it takes the same fallback as a missing file and is
    // not treated as damage.
    const Case cases[] = {
        {"missing", false, [](const ScopedDataFolder&) {}, "|||||||", false},
        {"stored", false, [](const ScopedDataFolder&) { SaveAndLoadData::SaveSandJar("a|b|c||||||"); },
         "a|b|c||||||", false},
        {"reset ignores the file", true,
         [](const ScopedDataFolder&) { SaveAndLoadData::SaveSandJar("a|b||||||"); }, "|||||||", false},
        {"bom only", false, [](const ScopedDataFolder& f) { f.WriteClassic("SandJar.dat", "\xEF\xBB\xBF"); },
         "|||||||", false},
        {"damaged", false, [](const ScopedDataFolder& f) { f.WriteCutClassic("SandJar.dat", "a|b|||||||"); },
         "|||||||", true},
    };
    for (const auto& c : cases) {
        ScopedDataFolder folder;
        QuietConsole console;
        c.prepare(folder);
        EXPECT_EQ(SaveAndLoadData::LoadSandJarInfo(c.reset), c.expected) << c.name;
        EXPECT_EQ(Console::Contains("Sandjar save file loading error: "), c.marked) << c.name;
        // Must follow LoadSandJarInfo, because the account takes up only marks that are already
        // pending.
        EXPECT_EQ(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted, c.marked) << c.name;
    }
    // SaveSandJar builds its path before the text is looked at, so a data folder has to be set up
    // even for a refused write.
    ScopedDataFolder folder;
    EXPECT_THROW(SaveAndLoadData::SaveSandJar(""), std::invalid_argument);
}

TEST(SaveAndLoadData, OlderPlantFileWinsAndTheNextPlantSaveDeletesIt) {
    ScopedDataFolder folder;
    // Both files are written by path, because SaveLSystemPlant would delete the older one and the
    // two could never stand side by side.
    SaveAndLoadData::SaveAndEncryptJsonString(folder.File("PlantSave.dat"), TestPlant{"current", 3, 10});
    SaveAndLoadData::SaveAndEncryptJsonString(folder.File("NewPlantSave.dat"), TestPlant{"older name", 0, 4});

    auto plant = SaveAndLoadData::LoadLSystemPlant<TestPlant>();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->Name, "older name");
    EXPECT_EQ(plant->EquippedPotID, -1); // pot 0 reads as the default pot

    plant->GrowthCount = 5;
    // Writes PlantSave.dat first and deletes NewPlantSave.dat after it. If the older file stayed,
    // it would win the next load and the growth of 5 would be lost; if it went first, a failed
    // write could lose the plant.
    SaveAndLoadData::SaveLSystemPlant(*plant);
    EXPECT_FALSE(folder.Has("NewPlantSave.dat"));
    auto reread = SaveAndLoadData::LoadLSystemPlant<TestPlant>();
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->Name, "older name");
    EXPECT_EQ(reread->GrowthCount, 5);
    EXPECT_EQ(reread->EquippedPotID, -1);
}

// A plant record its owner maps to a JSON tree: the same file, precedence and pot rule, printed in the
// classic layout.
TEST(SaveAndLoadData, PlantAsAJsonTreeFollowsTheSameRules) {
    ScopedDataFolder folder;
    EXPECT_FALSE(SaveAndLoadData::LoadLSystemPlantJson().has_value());
    folder.WriteClassic("PlantSave.dat", R"({"Name":"current","EquippedPotID":2})");
    folder.WriteClassic("NewPlantSave.dat", R"({"Name":"older","EquippedPotID":0})");
    auto json = SaveAndLoadData::LoadLSystemPlantJson();
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["Name"], "older");
    EXPECT_EQ((*json)["EquippedPotID"], -1);

    // The ordered tree keeps insertion order, while plain nlohmann::json sorts its keys. The exact
    // text below depends on it.
    nlohmann::ordered_json record;
    record["Name"] = "Fern \xC3\xA9\a";
    // The tree holds doubles, so 0.1f widens to about 0.10000000149. It must still print as 0.1,
    // just like the true double in Depth.
    record["Scale"] = 0.1f;
    record["Angle"] = 22.5;
    record["Depth"] = 0.1;
    record["EquippedPotID"] = -1;
    SaveAndLoadData::SaveLSystemPlantJson(record);
    EXPECT_FALSE(folder.Has("NewPlantSave.dat"));
    EXPECT_EQ(folder.ReadClassic("PlantSave.dat"),
              R"({"Name":"Fern \u00e9\a","Scale":0.1,"Angle":22.5,"Depth":0.1,"EquippedPotID":-1})");
}

TEST(SaveAndLoadData, PlantReadFailuresAreRaisedToTheCaller) {
    ScopedDataFolder folder;
    folder.WriteCutClassic("PlantSave.dat", R"({"Name":"x"})");
    // Unlike the other loaders, this one has no fallback: nothing is logged, set aside or marked,
    // and the caller decides what to do.
    EXPECT_ANY_THROW(SaveAndLoadData::LoadLSystemPlant<TestPlant>());
    folder.WriteClassic("PlantSave.dat", R"({"Name":"x","EquippedPotID":7})");
    // Only a stored 0 becomes -1; other pot ids pass through.
    EXPECT_EQ(SaveAndLoadData::LoadLSystemPlant<TestPlant>()->EquippedPotID, 7);
}

TEST(SaveAndLoadData, RawReadersReturnNoneForMissingFilesAndRaiseFailures) {
    ScopedDataFolder folder;
    EXPECT_FALSE(SaveAndLoadData::ReadJsonFileAndLoadData(folder.File("Inventory.dat")).has_value());
    EXPECT_EQ(SaveAndLoadData::ReadTextFileAndReturnString(folder.File("SandJar.dat")), "");
    // An unclosed array inside sound encryption fails in parsing, while the cut file below fails
    // before there is any text to return.
    folder.WriteClassic("Inventory.dat", "[1,2");
    EXPECT_ANY_THROW(SaveAndLoadData::ReadJsonFileAndLoadData(folder.File("Inventory.dat")));
    folder.WriteCutClassic("SandJar.dat", "a|b");
    EXPECT_ANY_THROW(SaveAndLoadData::ReadTextFileAndReturnString(folder.File("SandJar.dat")));
    EXPECT_EQ(SaveAndLoadData::GetPathForFile("NPC.dat"), folder.File("NPC.dat"));
}

// A write the disk refuses, wherever it stops (before the file is written, or at the rename into
// place): the old file stays whole, nothing is left beside it, and the failure is reported with the
// file and its cause.
TEST(SaveAndLoadData, FailedWriteLeavesTheOldFileWholeAndIsReported) {
    using Platform::Files::Change;
    struct Row {
        const char* name;
        std::function<bool(Change)> refuses;
    };
    // The first row refuses the very first change, so nothing may be created. The second lets the
    // temporary be written and fails only the rename, the case where a leftover has to be cleaned
    // up.
    const Row rows[] = {
        {"EveryChange", [](Change) { return true; }},
        {"TheRenameIntoPlace", [](Change c) { return c == Change::Rename; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedDataFolder folder;
        // The first failure is kept statically, so without a new context one from the previous row
        // could be reported in place of this row's.
        ClassicWrites::StartContext();
        GameStateNew state = SaveAndLoadData::SetGameStateInitialValues();
        state.Save();
        const auto before = folder.ReadRaw("GameStateNew.dat");
        Platform::Files::SetFaultForTesting(
            [refuses = row.refuses](Change c, const std::filesystem::path&) { return refuses(c); }, ENOSPC);
        // Setting a value saves at once, so the write error comes out of the setter:
        // SaveAndEncryptFileString reports it and then rethrows. EXPECT is used here, not ASSERT,
        // so the fault is removed below even when this fails.
        EXPECT_THROW(state.SetGameStateValue("TotalNumberOfSessions", 8), Platform::Files::FileError);
        Platform::Files::SetFaultForTesting(nullptr);
        EXPECT_EQ(folder.ReadRaw("GameStateNew.dat"), before);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        // With a single expected name, the unspecified order of directory_iterator does not
        // matter.
        EXPECT_EQ(names, std::vector<std::string>{"GameStateNew.dat"}) << "no temporary left behind";
        EXPECT_TRUE(ClassicWrites::Failed());
        EXPECT_EQ(ClassicWrites::FirstFailedFile(), "GameStateNew.dat");
        EXPECT_EQ(ClassicWrites::FirstFailureCause(), std::strerror(ENOSPC));
        // Keeps this deliberate failure from reaching whatever runs next.
        ClassicWrites::StartContext();
    }
}

TEST(SaveAndLoadData, EventAndExperimentRecordsLogDamageWithoutMarkingTheAccount) {
    ScopedDataFolder folder;
    QuietConsole console;
    GameAccount earlier = SaveAndLoadData::LoadGameAccountInfo();

    EventSaveData events;
    events.kindClippingsUnlocks = {1, 0, 2};
    events.Save();
    EXPECT_EQ(folder.ReadClassic("EventData.dat"), R"({"kindClippingsUnlocks":[1,0,2]})");
    EXPECT_EQ(EventSaveData::Load(), events);

    folder.WriteClassic("ExperimentData.json",
                        R"({"hideLockedIcons":true,"emotionalNamingAsTutorialActivity":null})");
    // A null member reads as an empty optional and is not an error.
    ExperimentSaveData experiments = ExperimentSaveData::Load();
    EXPECT_EQ(experiments.hideLockedIcons, std::optional<bool>(true));
    EXPECT_FALSE(experiments.emotionalNamingAsTutorialActivity.has_value());

    // One file is broken in its encryption, the other holds sound encryption around text that is
    // not JSON.
    folder.WriteCutClassic("EventData.dat", R"({"kindClippingsUnlocks":[1,0,2]})");
    folder.WriteClassic("ExperimentData.json", "hideLockedIcons=true");
    EXPECT_EQ(EventSaveData::Load(), EventSaveData{});
    EXPECT_EQ(ExperimentSaveData::Load(), ExperimentSaveData{});
    EXPECT_TRUE(Console::Contains("Loading error: EventData.dat: "));
    EXPECT_TRUE(Console::Contains("Loading error: ExperimentData.json: "));
    // Damage to these two files is remembered without a pending mark, so the account stays
    // unflagged while the check below still reports it.
    EXPECT_FALSE(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted);
    // The owner writes a new event record; the check still reports the damage of this run.
    EventSaveData{}.Save();
    EXPECT_TRUE(StartupCheck(folder).CheckClassicFilesForCorruption());
}

TEST(SaveAndLoadData, AccountWipeDeletesEveryClassicFileOfThePlayer) {
    ScopedDataFolder folder;
    for (const auto& name : SaveAndLoadData::WipedFileNames())
        folder.WriteClassic(name, "{}");
    folder.WriteClassic("Rivivi.json", "{}");
    folder.WriteClassic("Woodlands.json", "{}");
    // Reported directly, with no broken file behind it, to show that the wipe also forgets
    // remembered damage.
    DamagedClassicFiles::Report("Inventory.dat");
    // What a killed write of an earlier run left: an encrypted copy of the account record.
    folder.WriteClassic(".AccountInfo.dat.4242.7.tmp", "{}");
    SaveAndLoadData::DeleteGameState();
    EXPECT_FALSE(folder.Has(".AccountInfo.dat.4242.7.tmp"));
    // The loops walk the same list that the deletion uses, so a name dropped from it would go
    // unnoticed there; the fixed count catches it.
    EXPECT_EQ(SaveAndLoadData::WipedFileNames().size(), 17u);
    for (const auto& name : SaveAndLoadData::WipedFileNames())
        EXPECT_FALSE(folder.Has(name)) << name;
    EXPECT_TRUE(folder.Has("Rivivi.json"));    // migrated by its own save object
    EXPECT_TRUE(folder.Has("Woodlands.json")); // versioned files go with the saver
    EXPECT_FALSE(DamagedClassicFiles::Any());
    SaveAndLoadData::DeleteGameState(); // nothing left to delete is fine
}

TEST(SaveAndLoadData, RestoredFileIsWrittenFromPlainTextAndNoLongerCountsAsDamaged) {
    ScopedDataFolder folder;
    QuietConsole console;
    folder.WriteCutClassic("GameStateNew.dat", "{}");
    // The result does not matter here; the call is made so that the cut file is set aside and
    // remembered.
    SaveAndLoadData::LoadGameState();
    ASSERT_TRUE(StartupCheck(folder).CheckClassicFilesForCorruption());

    // Takes plain text and encrypts it on the way to disk. It also has to drop the file's name
    // from the remembered damage, or the check below would stay positive.
    ServerSyncAndRestoreHelper::SaveIndividualFileData("GameStateNew.dat", R"({"TotalNumberOfSessions":12})");
    EXPECT_EQ(folder.ReadClassic("GameStateNew.dat"), R"({"TotalNumberOfSessions":12})");
    EXPECT_EQ(SaveAndLoadData::LoadGameState().TotalNumberOfSessions, 12);
    EXPECT_FALSE(StartupCheck(folder).CheckClassicFilesForCorruption());

    // The restore keeps the device's own account record and clears its flag: damage remembered from
    // files the backup did not rewrite no longer stops the restarted game.
    DamagedClassicFiles::Report("AccountInfo.dat");
    ASSERT_TRUE(StartupCheck(folder).CheckClassicFilesForCorruption());
    GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
    ASSERT_TRUE(account.AreSaveFilesCorrupted);
    // Clearing the flag through the setter also ends the remembered damage. Otherwise the next
    // account load would raise the flag again, which the last expectation of this group rules out.
    account.SetAccountInfoValue("AreSaveFilesCorrupted", false);
    EXPECT_FALSE(StartupCheck(folder).CheckClassicFilesForCorruption());
    EXPECT_FALSE(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted);

    // Only the classic save files: never another file of the data folder, nor one outside it.
    for (const char* bad : {"../AccountInfo.dat", "sub/NPC.dat", "/tmp/x.dat", "..", "", "LocalTitle.json",
                            "PlayerPrefs.json", "Config.json", "TestNotes.json.meta", "GameState.dat"}) {
        // The first five names are paths, a parent reference or empty. The rest are plain names
        // outside the accepted set, GameState.dat included, although LoadGameState can still read
        // that file.
        EXPECT_THROW(ServerSyncAndRestoreHelper::SaveIndividualFileData(bad, "{}"), std::invalid_argument)
            << bad;
        // Other names cannot be tested by joining: an absolute path replaces the folder in `/`,
        // and ".." or an empty name leads to a folder that exists.
        if (Platform::Files::IsPlainFileName(bad)) {
            EXPECT_FALSE(std::filesystem::exists(folder.Path() / bad)) << bad;
        }
    }
    // Where "../AccountInfo.dat" would have landed had the name been joined unchecked.
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "AccountInfo.dat"));
}

} // namespace
