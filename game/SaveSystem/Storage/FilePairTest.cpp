/*
 * Runs the pair's write, recovery and deletion on real files in a temporary folder that SetUp
 * empties and recreates before each test. A killed process is staged by laying out the files as
 * they would stand after a given step, then calling Recover, Write or Delete on them. A failing
 * disk is staged with a fault hook that matches the pending metadata path. The checks then compare
 * the contents of the final files and, in most tests, that no pending name is left.
 */
#include "game/SaveSystem/Storage/FilePair.h"

#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Orvane::Tessary::SaveSystem::Storage;
namespace Files = Platform::Files;

namespace {

struct FilePairFixture : ::testing::Test {
    // The process id keeps test processes that run at the same time in separate folders.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessary-pair-" + std::to_string(::getpid()));
    std::filesystem::path data = folder / "Key.json";
    std::filesystem::path meta = folder / "Key.json.meta";
    void SetUp() override {
        // A killed earlier run may have left a folder under a reused process id, so SetUp clears
        // it as well as TearDown.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        Files::SetWriteFaultForTesting(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::string Read(const std::filesystem::path& p) { return Files::ReadAllText(p).value_or("<none>"); }
    std::vector<uint8_t> B(const std::string& s) { return {s.begin(), s.end()}; }
};

} // namespace

TEST_F(FilePairFixture, WritesBothFilesAndLeavesNothingPending) {
    FilePair::Write(data, B("new-data"), meta, "new-meta");
    EXPECT_EQ(Read(data), "new-data");
    EXPECT_EQ(Read(meta), "new-meta");
    EXPECT_FALSE(Files::Exists(FilePair::PendingPathFor(data)));
    EXPECT_FALSE(Files::Exists(FilePair::PendingPathFor(meta)));
}

TEST_F(FilePairFixture, AFailedMetadataWriteKeepsTheOldPair) {
    FilePair::Write(data, B("old-data"), meta, "old-meta");
    // Only the metadata's pending write fails, so by then the pending data is already on disk.
    // This reaches the branch of Write that deletes the pending data and rethrows.
    Files::SetWriteFaultForTesting(
        [&](const std::filesystem::path& p) { return p == FilePair::PendingPathFor(meta); });
    EXPECT_THROW(FilePair::Write(data, B("new-data"), meta, "new-meta"), Files::FileError);
    EXPECT_EQ(Read(data), "old-data");
    EXPECT_EQ(Read(meta), "old-meta");
    EXPECT_FALSE(Files::Exists(FilePair::PendingPathFor(data)));
}

// Where a killed write may have stopped, and what the next read finds after Recover.
TEST_F(FilePairFixture, RecoverFinishesACompletePairAndDropsAnIncompleteOne) {
    struct Case {
        const char* stoppedAfter;
        bool dataPending, metaPending, dataRenamed;
        FilePair::Recovery expected;
        const char* wantData;
        const char* wantMeta;
    };
    // The rows follow the steps of Write. In the last one the pending data has already become the
    // data file, so only the metadata is left to rename and Recover still reports Completed.
    const Case cases[] = {
        {"nothing", false, false, false, FilePair::Recovery::Nothing, "old-data", "old-meta"},
        {"new data written", true, false, false, FilePair::Recovery::Discarded, "old-data", "old-meta"},
        {"both written", true, true, false, FilePair::Recovery::Completed, "new-data", "new-meta"},
        {"data renamed", false, true, true, FilePair::Recovery::Completed, "new-data", "new-meta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stoppedAfter);
        // Clears the files of the previous row, so each row starts from the state it describes.
        FilePair::Delete(data, meta);
        Files::WriteAllText(data, c.dataRenamed ? "new-data" : "old-data");
        Files::WriteAllText(meta, "old-meta");
        if (c.dataPending)
            Files::WriteAllText(FilePair::PendingPathFor(data), "new-data");
        if (c.metaPending)
            Files::WriteAllText(FilePair::PendingPathFor(meta), "new-meta");

        EXPECT_EQ(FilePair::Recover(data, meta), c.expected);
        EXPECT_EQ(Read(data), c.wantData);
        EXPECT_EQ(Read(meta), c.wantMeta);
        EXPECT_FALSE(Files::Exists(FilePair::PendingPathFor(data)));
        EXPECT_FALSE(Files::Exists(FilePair::PendingPathFor(meta)));
    }
}

TEST_F(FilePairFixture, AWriteAfterAHalfFinishedOneDoesNotMixThePairs) {
    // An earlier write renamed its data and stopped before its metadata.
    Files::WriteAllText(data, "mid-data");
    Files::WriteAllText(meta, "old-meta");
    Files::WriteAllText(FilePair::PendingPathFor(meta), "mid-meta");
    // The new metadata cannot be written (its earlier half still renames into place).
    Files::SetFaultForTesting([&](Files::Change change, const std::filesystem::path& p) {
        // Matching on Change::Write lets the rename of the same path through. Recover, called
        // first by Write, can therefore turn "mid-meta" into the metadata file before the new
        // metadata fails.
        return change == Files::Change::Write && p == FilePair::PendingPathFor(meta);
    });
    EXPECT_THROW(FilePair::Write(data, B("new-data"), meta, "new-meta"), Files::FileError);
    // The earlier pair was completed first and the new data was dropped, so both files are "mid".
    EXPECT_EQ(Read(data), "mid-data");
    EXPECT_EQ(Read(meta), "mid-meta");
}

// Where a killed deletion may have stopped: the next read finds no pair, never metadata alone.
TEST_F(FilePairFixture, ADeletionCutShortLeavesNoPairBehind) {
    struct Case {
        const char* stoppedAfter;
        bool metaLeft;
    };
    const Case cases[] = {
        {"data moved aside", true},
        {"metadata deleted", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stoppedAfter);
        // Delete moves the data file to its pending name first, so a stopped deletion leaves the
        // old bytes there.
        Files::WriteAllText(FilePair::PendingPathFor(data), "old-data");
        if (c.metaLeft)
            Files::WriteAllText(meta, "old-meta");

        FilePair::Recover(data, meta);
        EXPECT_FALSE(Files::Exists(data));
        EXPECT_FALSE(Files::Exists(meta));
        EXPECT_FALSE(Files::Exists(FilePair::PendingPathFor(data)));
    }
}

TEST_F(FilePairFixture, DeleteRemovesThePairAndWhatAKilledWriteLeft) {
    FilePair::Write(data, B("old-data"), meta, "old-meta");
    // With both pending halves present, Delete first lets Recover rename them over the old pair,
    // then removes the result.
    Files::WriteAllText(FilePair::PendingPathFor(data), "new-data");
    Files::WriteAllText(FilePair::PendingPathFor(meta), "new-meta");
    FilePair::Delete(data, meta);
    for (const auto& p : {data, meta, FilePair::PendingPathFor(data), FilePair::PendingPathFor(meta)})
        EXPECT_FALSE(Files::Exists(p)) << p;
}
