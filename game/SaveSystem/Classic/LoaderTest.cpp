/*
 * Exercises the classic file table, the start-up corruption check and the handover of save objects
 * to a reader. Most tests put one file or other entry into a temporary data folder, build a Loader
 * over it with CheckIn and compare the verdict. The test for entries that are not plain files goes
 * on through a load and a save, to show what happens to the entry. The last test covers the
 * read-only reader for old dialogue data.
 */
#include "game/SaveSystem/Classic/Loader.h"

#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/SaveSystem/Classic/Serializers/DialogueSaveData.h"

#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Orvane::Tessary::SaveSystem::Classic {
namespace {

using Testing::ScopedDataFolder;

// The path is copied into the lambda, so the loader holds no reference to the folder object. No
// reader is given because the corruption check doesn't use one.
Loader CheckIn(const ScopedDataFolder& folder) {
    auto path = folder.Path();
    return Loader([path] { return path; }, nullptr);
}

TEST(ClassicLoader, FileTableInCheckAndUploadOrder) {
    std::vector<std::string> names;
    std::vector<bool> json;
    for (const auto& f : Loader::InUseClassicSaveFiles()) {
        names.push_back(f.Name);
        json.push_back(f.IsJson);
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "GameStateNew.dat", "AccountInfo.dat", "PlantSave.dat", "Inventory.dat", "NPC.dat",
                         "PlantCollection.dat", "BuildingCollection.dat", "PlantCardCondition.dat",
                         "PotCollection.dat", "PetCollection.dat", "EventData.dat", "ExperimentData.json",
                         "SandJar.dat", "EmotionalWordTexts.dat", "EmotionalWordDetail.dat"}));
    // Together with the next line this fixes the split: twelve JSON files, and the last three
    // entries are the plain text ones.
    EXPECT_EQ(std::count(json.begin(), json.end(), true), 12);
    EXPECT_FALSE(json[12] || json[13] || json[14]);

    const auto& all = Loader::AllClassicSaveFileNames();
    // ASSERT, because the next lines index positions 15 and 16.
    ASSERT_EQ(all.size(), 17u);
    EXPECT_EQ(all[15], "Rivivi.json");
    EXPECT_EQ(all[16], "DialogueSaveData.dat");
    EXPECT_TRUE(Loader::IsClassicSaveFileName("DialogueSaveData.dat"));
    // GameState.dat and NewPlantSave.dat are read when an old game state is upgraded, yet neither
    // belongs to the classic set.
    EXPECT_FALSE(Loader::IsClassicSaveFileName("GameState.dat"));
    EXPECT_FALSE(Loader::IsClassicSaveFileName("NewPlantSave.dat"));
}

// Each case writes one file and expects a verdict. The healthy and harmless cases matter as much
// as the damaged ones, since a check that always said yes would pass the others.
TEST(ClassicLoader, CorruptionCheckFindsEachKindOfDamage) {
    struct Case {
        const char* name;
        const char* file;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*plant)(const ScopedDataFolder&, const char*);
        bool damaged;
    };
    // Two rows use the same text, "Joy;Calm{", under a text name and a JSON name, so only the
    // table's IsJson flag can explain the different verdicts. The "empty text" row writes just a
    // UTF-8 byte order mark: the file has content, but its text is empty.
    const Case cases[] = {
        {"healthy json", "Inventory.dat",
         [](const ScopedDataFolder& f, const char* n) { f.WriteClassic(n, "[]"); }, false},
        {"healthy text", "SandJar.dat",
         [](const ScopedDataFolder& f, const char* n) { f.WriteClassic(n, "a|b|||||"); }, false},
        {"text files are not parsed", "EmotionalWordTexts.dat",
         [](const ScopedDataFolder& f, const char* n) { f.WriteClassic(n, "Joy;Calm{"); }, false},
        {"json that is not json", "PetCollection.dat",
         [](const ScopedDataFolder& f, const char* n) { f.WriteClassic(n, "Joy;Calm{"); }, true},
        {"cut last block", "NPC.dat",
         [](const ScopedDataFolder& f, const char* n) { f.WriteCutClassic(n, "[1,2,3]"); }, true},
        {"empty file", "PotCollection.dat",
         [](const ScopedDataFolder& f, const char* n) { f.WriteRaw(n, {}); }, true},
        {"empty text", "EmotionalWordDetail.dat",
         [](const ScopedDataFolder& f, const char* n) { f.WriteClassic(n, "\xEF\xBB\xBF"); }, true},
        {"other key", "ExperimentData.json",
         [](const ScopedDataFolder& f, const char* n) {
             ClassicCipherSettings other = ClassicCipherSettings::BuildDefaults();
             // Flipping one bit makes the vector differ from the build default whatever that
             // default is.
             other.Vector[0] ^= 1;
             other.KeyBase64 = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
             ClassicCipherSettings::Set(other);
             f.WriteClassic(n, R"({"hideLockedIcons":true})");
             // Has to happen before the check, which must decrypt with the default settings. The
             // settings are static, so they would otherwise leak into later cases too.
             ClassicCipherSettings::ResetToBuildDefaults();
         },
         true},
        {"account record that remembers damage", "AccountInfo.dat",
         [](const ScopedDataFolder& f, const char* n) {
             // The record itself decrypts and parses, so the verdict comes from the flag alone.
             f.WriteClassic(n, R"({"CustomID":"a","AreSaveFilesCorrupted":true})");
         },
         true},
        {"account record without remembered damage", "AccountInfo.dat",
         [](const ScopedDataFolder& f, const char* n) {
             f.WriteClassic(n, R"({"CustomID":"a","AreSaveFilesCorrupted":false})");
         },
         false},
        {"unused names are not checked", "GameState.dat",
         [](const ScopedDataFolder& f, const char* n) {
             // These bytes are no readable save, but the name is not in the table, so the check
             // never opens the file.
             f.WriteRaw(n, {1, 2, 3});
         },
         false},
    };
    for (const auto& c : cases) {
        // A fresh folder per case keeps one case's damage from deciding the next.
        ScopedDataFolder folder;
        // A healthy first entry, so the check has to get past it to reach the file under test.
        folder.WriteClassic("GameStateNew.dat", "{}");
        c.plant(folder, c.file);
        const auto before = folder.ReadRaw(c.file);
        EXPECT_EQ(CheckIn(folder).CheckClassicFilesForCorruption(), c.damaged) << c.name;
        EXPECT_EQ(folder.ReadRaw(c.file), before) << c.name; // the check changes nothing
    }
}

// Something at a save file's name that is not a plain file is damage: the start-up check finds it, the
// classic reader reports it (never "no file") and sets it aside as it is, and the next write lands in a
// plain file of its own, never in or through the thing that was there.
TEST(ClassicLoader, WhatIsNotAPlainFileAtASaveNameIsDamage) {
    struct Case {
        const char* name;
        // The lambdas take the path as const auto& and still convert to this pointer type, because
        // they capture nothing.
        void (*make)(const ScopedDataFolder&, const std::filesystem::path&);
    };
    const Case cases[] = {
        {"Folder",
         [](const ScopedDataFolder&, const auto& p) { std::filesystem::create_directories(p / "in"); }},
        {"DanglingLink", [](const ScopedDataFolder& f,
                            const auto& p) { std::filesystem::create_symlink(f.File("gone.dat"), p); }},
        {"LinkOutOfTheFolder",
         [](const ScopedDataFolder& f, const auto& p) {
             // Lies beside the data folder and is named after it, so the loop below can work out
             // the same path again.
             const auto outside = f.Path().parent_path() / (f.Path().filename().string() + "-outside.dat");
             // A valid, readable state. The damage verdict therefore comes from the link itself
             // and not from what it points to.
             ClassicCipher::EncryptTextToFile(outside, R"({"DogTreatAmount":9})");
             std::filesystem::create_symlink(outside, p);
         }},
        {"Fifo", [](const ScopedDataFolder&, const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDataFolder folder;
        const auto path = folder.File("GameStateNew.dat");
        c.make(folder, path);
        // symlink_status doesn't follow links. With plain status the dangling link would look like
        // a missing file.
        const auto before = std::filesystem::symlink_status(path).type();

        // Runs before the load, because loading moves the entry aside and leaves nothing at the
        // name to find. The Fifo case also shows that the type is looked at first: opening a pipe
        // that has no writer would block.
        EXPECT_TRUE(CheckIn(folder).CheckClassicFilesForCorruption());
        GameStateNew state = SaveAndLoadData::LoadGameState();
        EXPECT_TRUE(DamagedClassicFiles::Contains("GameStateNew.dat")) << "reported, not taken for no file";
        EXPECT_EQ(state.TotalNumberOfSessions,
                  SaveAndLoadData::SetGameStateInitialValues().TotalNumberOfSessions);
        auto aside = path;
        aside += ".unreadable";
        // Comparing types shows that the entry itself was moved, not a copy of what a link led to.
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), before) << "set aside as it was";
        const auto outside =
            folder.Path().parent_path() / (folder.Path().filename().string() + "-outside.dat");
        // Taken before the save, so a write that went through the link would show up as a
        // difference.
        const auto outsideBefore = Platform::Files::ReadAllBytes(outside);
        EXPECT_NO_THROW(state.Save());
        // The name was freed by the move, so the save creates a new regular file there.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::regular);
        EXPECT_EQ(Platform::Files::ReadAllBytes(outside), outsideBefore)
            << "nothing is written through a link";
        std::error_code ec;
        // The target is outside the scoped folder and has to be removed here. Only one case
        // creates it, and the error code keeps a failed removal from throwing.
        std::filesystem::remove(outside, ec);
    }
}

// The folder holds no save files at all, so each verdict comes purely from the reported names.
TEST(ClassicLoader, DamageReportedInThisRunCountsUntilForgotten) {
    ScopedDataFolder folder;
    DamagedClassicFiles::Report("PlantCardCondition.dat");
    EXPECT_TRUE(CheckIn(folder).CheckClassicFilesForCorruption());
    DamagedClassicFiles::Forget("PlantCardCondition.dat");
    EXPECT_FALSE(CheckIn(folder).CheckClassicFilesForCorruption());
    // The check asks only about names in its table, so a report for a migrated file doesn't change
    // the verdict.
    DamagedClassicFiles::Report("DialogueSaveData.dat"); // not one of the in-use files
    EXPECT_FALSE(CheckIn(folder).CheckClassicFilesForCorruption());
}

TEST(ClassicLoader, LoadHandsTheSaveObjectToTheClassicContextReader) {
    // The loader only passes the object on; it never looks inside, so any object stands in for one.
    alignas(std::max_align_t) unsigned char storage[64] = {};
    // Only the address is compared. No ILocalData was constructed in the buffer, so no member may
    // be called through this reference.
    Storage::ILocalData& data = *reinterpret_cast<Storage::ILocalData*>(storage);
    Storage::ILocalData* seen = nullptr;
    Loader loader([] { return std::filesystem::path("/nowhere"); },
                  [&seen](Storage::ILocalData& d) { seen = &d; });
    loader.Load(data);
    EXPECT_EQ(seen, &data);
    // A null reader is accepted at construction, and the error comes only when Load is called.
    Loader withoutReader([] { return std::filesystem::path("/nowhere"); }, nullptr);
    EXPECT_THROW(withoutReader.Load(data), std::logic_error);
}

TEST(ClassicLoader, DialogueReaderReadsTheSeenNodesAndRefusesToWrite) {
    ScopedDataFolder folder;
    folder.WriteClassic("DialogueSaveData.dat", R"(["Start","Vuzu.Intro","caf\u00e9"])");
    auto data = Serializers::DialogueSaveData::ReadFile(folder.File("DialogueSaveData.dat"));
    EXPECT_EQ(data.SeenNodes, (std::vector<std::string>{"Start", "Vuzu.Intro", "caf\xC3\xA9"}));
    // Written as try and catch because the message is part of what is checked.
    try {
        (void)data.Serialize();
        FAIL() << "a classic reader wrote";
    } catch (const Serializers::ClassicWriteNotSupported& e) {
        EXPECT_STREQ(e.what(), "Writing this classic data is not supported!");
    }
    Serializers::DialogueSaveData other;
    // The node list must be a JSON array. An object is refused, and the next line checks that the
    // failed read left no nodes behind.
    EXPECT_ANY_THROW(other.Deserialize(R"({"Start":true})"));
    EXPECT_TRUE(other.SeenNodes.empty());
}

} // namespace
} // namespace Orvane::Tessary::SaveSystem::Classic
