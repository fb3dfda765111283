#include "platform/Files/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace Platform::Files;

namespace {

std::atomic<int> folderCounter{0};

class FilesTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tessary-files-" + std::to_string(::getpid()) + "-" + std::to_string(folderCounter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        SetWriteFaultForTesting(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::vector<std::string> Entries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(FilesTest, WritesAndReadsWholeFiles) {
    const Bytes bytes{0, 1, 2, 0xff, '\n', 0};
    WriteAllBytes(dir / "data.bin", bytes);
    EXPECT_EQ(ReadAllBytes(dir / "data.bin"), bytes);

    WriteAllText(dir / "nested" / "deeper" / "text.json", "{\"a\": 1}");
    EXPECT_EQ(ReadAllText(dir / "nested" / "deeper" / "text.json"), "{\"a\": 1}");

    WriteAllText(dir / "data.bin", "");
    EXPECT_EQ(ReadAllBytes(dir / "data.bin"), Bytes{});
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"data.bin", "nested"})) << "no temporary left behind";
}

TEST_F(FilesTest, MissingFilesReadAsNothing) {
    EXPECT_FALSE(ReadAllBytes(dir / "missing").has_value());
    EXPECT_FALSE(ReadAllText(dir / "missing").has_value());
    EXPECT_FALSE(Exists(dir / "missing"));
    EXPECT_FALSE(Exists(dir)) << "a folder is not a file";
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileIntact) {
    const auto target = dir / "save.dat";
    WriteAllText(target, "old contents");
    SetWriteFaultForTesting([&target](const fs::path& p) { return p == target; });
    EXPECT_THROW(WriteAllText(target, "new contents that never land"), FileError);
    EXPECT_EQ(ReadAllText(target), "old contents");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"save.dat"}));

    // Other paths are unaffected, and clearing the fault lets the write through.
    WriteAllText(dir / "other.dat", "fine");
    SetWriteFaultForTesting(nullptr);
    WriteAllText(target, "new");
    EXPECT_EQ(ReadAllText(target), "new");
}

TEST_F(FilesTest, AWriteThatFailsAtTheRenameRemovesItsTemporary) {
    // A folder where the file should go: the temporary is written, the rename over it fails.
    const auto target = dir / "taken";
    fs::create_directories(target / "inside");
    EXPECT_THROW(WriteAllText(target, "contents"), FileError);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"taken"}));
}

TEST_F(FilesTest, AWriteThatCannotCreateItsTemporaryFails) {
    WriteAllText(dir / "plain", "a file, not a folder");
    EXPECT_THROW(WriteAllText(dir / "plain" / "child.txt", "x"), FileError);
    EXPECT_EQ(ReadAllText(dir / "plain"), "a file, not a folder");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"plain"}));
}

TEST_F(FilesTest, TemporariesSitBesideTheTargetUnderFreshNames) {
    const auto target = dir / "save.dat";
    auto a = TemporaryPathFor(target);
    auto b = TemporaryPathFor(target);
    EXPECT_EQ(a.parent_path(), dir) << "same folder, so the rename stays on one file system";
    EXPECT_NE(a, b);
    EXPECT_NE(a, target);
    EXPECT_NE(a.filename().string().find("save.dat"), std::string::npos);
}

TEST_F(FilesTest, DeleteExistsAndReplace) {
    const auto a = dir / "a";
    const auto b = dir / "b";
    WriteAllText(a, "A");
    WriteAllText(b, "B");
    EXPECT_TRUE(Exists(a));
    Replace(a, b);
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ(ReadAllText(b), "A");
    EXPECT_THROW(Replace(a, b), FileError);
    EXPECT_TRUE(Delete(b));
    EXPECT_FALSE(Delete(b));
    EXPECT_FALSE(Delete(dir / "never" / "there"));
}

// The fault hook stands for a disk that refuses one kind of change of one file: each change it
// refuses fails as the system would fail it, and leaves every file as it was.
TEST_F(FilesTest, TheFaultHookRefusesEachKindOfChangeAndLeavesTheFilesAsTheyWere) {
    struct Row {
        const char* name;
        Change refused;
        std::function<void(const fs::path& target, const fs::path& other)> change;
        bool throws;
    };
    const Row rows[] = {
        {"WholeFileWrite", Change::Write, [](const fs::path& t, const fs::path&) { WriteAllText(t, "new"); },
         true},
        {"Append", Change::Write, [](const fs::path& t, const fs::path&) { AppendText(t, "more"); }, true},
        {"RenameIntoPlaceOfAWrite", Change::Rename,
         [](const fs::path& t, const fs::path&) { WriteAllText(t, "new"); }, true},
        {"ReplaceOverIt", Change::Rename, [](const fs::path& t, const fs::path& o) { Replace(o, t); }, true},
        {"ReplaceFromIt", Change::Rename, [](const fs::path& t, const fs::path& o) { Replace(t, o); }, true},
        {"MoveAside", Change::Rename, [](const fs::path& t, const fs::path&) { MoveAside(t); }, true},
        {"Delete", Change::Delete, [](const fs::path& t, const fs::path&) { EXPECT_FALSE(Delete(t)); },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const auto target = dir / "save.dat";
        const auto other = dir / "other.dat";
        WriteAllText(target, "old");
        WriteAllText(other, "other");
        SetFaultForTesting(
            [&](Change change, const fs::path& p) { return change == row.refused && p == target; }, ENOSPC);
        if (row.throws) {
            try {
                row.change(target, other);
                ADD_FAILURE() << "the change went through";
            } catch (const FileError& e) {
                EXPECT_EQ(e.Cause(), std::strerror(ENOSPC));
            }
        } else {
            row.change(target, other);
        }
        SetFaultForTesting(nullptr);
        EXPECT_EQ(ReadAllText(target), "old");
        EXPECT_EQ(ReadAllText(other), "other");
        EXPECT_EQ(Entries(dir), (std::vector<std::string>{"other.dat", "save.dat"})) << "nothing left beside";
    }
    // Changes the hook does not refuse go through.
    SetFaultForTesting([](Change change, const fs::path&) { return change == Change::Delete; });
    WriteAllText(dir / "save.dat", "new");
    EXPECT_EQ(ReadAllText(dir / "save.dat"), "new");
}

TEST_F(FilesTest, AppendTextAddsAtTheEndAndLeavesWhatIsNotAPlainFileAlone) {
    const auto log = dir / "log.jsonl";
    AppendText(log, "one\n");
    AppendText(log, "two\n");
    EXPECT_EQ(ReadAllText(log), "one\ntwo\n");
    fs::create_directories(dir / "folder");
    EXPECT_THROW(AppendText(dir / "folder", "x"), FileError);
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    WriteAllText(dir.parent_path() / (dir.filename().string() + "-outside"), "kept");
    fs::create_symlink(dir.parent_path() / (dir.filename().string() + "-outside"), dir / "out.jsonl");
    EXPECT_THROW(AppendText(dir / "out.jsonl", "x"), FileError);
    EXPECT_EQ(ReadAllText(dir.parent_path() / (dir.filename().string() + "-outside")), "kept");
    fs::remove(dir.parent_path() / (dir.filename().string() + "-outside"));
}

TEST_F(FilesTest, MoveAsideKeepsEveryEarlierSetAsideFile) {
    const auto file = dir / "Config.json";
    WriteAllText(file, "first");
    EXPECT_EQ(MoveAside(file), dir / "Config.json.unreadable");
    WriteAllText(file, "second");
    EXPECT_EQ(MoveAside(file), dir / "Config.json.unreadable.1");
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(ReadAllText(dir / "Config.json.unreadable"), "first");
    EXPECT_EQ(ReadAllText(dir / "Config.json.unreadable.1"), "second");
    EXPECT_THROW(MoveAside(dir / "missing.json"), FileError);
}

TEST(IsPlainFileNameTest, AcceptsOnlyNamesWithoutFolderParts) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"save.json", true},
        {"Profile Picture.png", true},
        {".hidden", true},
        {"...", true},
        {"naïve-名前.txt", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"../escape", false},
        {"folder/", false},
        {"..\\escape", false},
        {"c:\\windows", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainFileName(c.name), c.plain);
    }
}

TEST_F(FilesTest, RemoveStaleTemporariesTakesOnlyOtherProcessesLeftovers) {
    const std::string own = std::to_string(::getpid());
    const std::vector<std::string> stale = {".AccountInfo.dat.4242.0.tmp", ".SyncerState.json.meta.1.17.tmp",
                                            ".x.9.9.tmp"};
    const std::vector<std::string> kept = {
        "AccountInfo.dat",                 // a save file
        "notes.tmp",                       // not hidden
        ".AccountInfo.dat.4242.tmp",       // no counter
        ".AccountInfo.dat.42x.0.tmp",      // not a process id
        ".AccountInfo.dat.4242.0.tmp.bak", // another suffix
        "..4242.0.tmp",                    // no file name
        ".PlantSave.dat." + own + ".3.tmp" // a write of this process, maybe in flight
    };
    for (const auto& name : stale)
        WriteAllText(dir / name, "x");
    for (const auto& name : kept)
        WriteAllText(dir / name, "x");
    fs::create_directories(dir / "sub");
    WriteAllText(dir / "sub" / ".AccountInfo.dat.4242.0.tmp", "x"); // only the folder itself is swept

    EXPECT_EQ(RemoveStaleTemporaries(dir), stale.size());
    auto expected = kept;
    expected.push_back("sub");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(dir), expected);
    EXPECT_TRUE(Exists(dir / "sub" / ".AccountInfo.dat.4242.0.tmp"));
    EXPECT_EQ(RemoveStaleTemporaries(dir / "missing"), 0u);
}

namespace {

// Paths that do not lead to a readable file: every read gives nothing, never an exception.
struct UnreadableCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;
};

const UnreadableCase unreadableCases[] = {
    {"Missing", [](const fs::path& dir) { return dir / "missing"; }},
    {"Folder",
     [](const fs::path& dir) {
         fs::create_directories(dir / "folder" / "inside");
         return dir / "folder";
     }},
    {"EmptyFolder",
     [](const fs::path& dir) {
         fs::create_directories(dir / "empty");
         return dir / "empty";
     }},
    {"DanglingLink",
     [](const fs::path& dir) {
         fs::create_symlink(dir / "nowhere", dir / "dangling");
         return dir / "dangling";
     }},
    {"LinkToFolder",
     [](const fs::path& dir) {
         fs::create_directories(dir / "target");
         fs::create_directory_symlink(dir / "target", dir / "link");
         return dir / "link";
     }},
    {"BelowAFile",
     [](const fs::path& dir) {
         WriteAllText(dir / "plain", "x");
         return dir / "plain" / "child";
     }},
    // Never waits for a writer.
    {"Fifo",
     [](const fs::path& dir) {
         EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
         return dir / "fifo";
     }},
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class FilesUnreadableTest : public FilesTest, public ::testing::WithParamInterface<UnreadableCase> {};

} // namespace

TEST_P(FilesUnreadableTest, ReadsAsNothingAndIsNotDeletedAsAFile) {
    const fs::path path = GetParam().make(dir);
    std::optional<Bytes> bytes;
    ASSERT_NO_THROW(bytes = ReadAllBytes(path));
    EXPECT_FALSE(bytes.has_value());
    std::optional<std::string> text;
    ASSERT_NO_THROW(text = ReadAllText(path));
    EXPECT_FALSE(text.has_value());
    EXPECT_FALSE(Exists(path));
    const bool wasFolder = fs::is_directory(fs::symlink_status(path));
    EXPECT_NO_THROW(Delete(path));
    EXPECT_EQ(fs::is_directory(fs::symlink_status(path)), wasFolder) << "Delete removes files only";
}

INSTANTIATE_TEST_SUITE_P(Paths, FilesUnreadableTest, ::testing::ValuesIn(unreadableCases),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) {
                             return info.param.name;
                         });

namespace {

// What stands at a save name, and whether a whole-file write may replace it.
struct InspectCase {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& at)> make;
    Entry expected;
};

class FilesInspect : public FilesTest, public ::testing::WithParamInterface<InspectCase> {};

TEST_P(FilesInspect, NamesWhatStandsThereAndWritesOnlyOverPlainFiles) {
    const auto data = dir / "data";
    fs::create_directories(data);
    const auto at = data / "Save.dat";
    GetParam().make(data, at);
    ASSERT_EQ(Inspect(at), GetParam().expected);
    const auto before = fs::symlink_status(at).type();
    if (GetParam().expected == Entry::NotAPlainFile) {
        EXPECT_THROW(WriteAllText(at, "new"), FileError);
        EXPECT_EQ(fs::symlink_status(at).type(), before) << "left as it is";
        for (const auto& name : Entries(data))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "no temporary left behind: " << name;
    } else {
        WriteAllText(at, "new");
        EXPECT_EQ(ReadAllText(at), "new");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesInspect,
    ::testing::Values(
        InspectCase{"Nothing", [](const fs::path&, const fs::path&) {}, Entry::Missing},
        InspectCase{"PlainFile", [](const fs::path&, const fs::path& at) { WriteAllText(at, "old"); },
                    Entry::PlainFile},
        InspectCase{"LinkToAFileInTheFolder",
                    [](const fs::path& folder, const fs::path& at) {
                        WriteAllText(folder / "real.dat", "old");
                        fs::create_symlink("real.dat", at);
                    },
                    Entry::PlainFile},
        InspectCase{"Folder", [](const fs::path&, const fs::path& at) { fs::create_directories(at / "in"); },
                    Entry::NotAPlainFile},
        InspectCase{
            "DanglingLink",
            [](const fs::path& folder, const fs::path& at) { fs::create_symlink(folder / "gone", at); },
            Entry::NotAPlainFile},
        InspectCase{"LinkOutOfTheFolder",
                    [](const fs::path& folder, const fs::path& at) {
                        WriteAllText(folder.parent_path() / "outside.dat", "secret");
                        fs::create_symlink(folder.parent_path() / "outside.dat", at);
                    },
                    Entry::NotAPlainFile},
        InspectCase{"Fifo",
                    [](const fs::path&, const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
                    Entry::NotAPlainFile}),
    [](const ::testing::TestParamInfo<InspectCase>& info) { return std::string(info.param.name); });

} // namespace
