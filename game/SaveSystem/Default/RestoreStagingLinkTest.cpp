/*
 * Checks that a staging folder which is really a symbolic link is never followed. The fixture
 * makes the staging name in the data folder a link to a second folder, which holds a well-formed
 * commit list and a file of the same name, so carrying that list out would show as changed text.
 * One test runs the recovery done at start, the other begins a new restore, and both then compare
 * the files on the two sides.
 */
#include "game/SaveSystem/Default/RestoreStaging.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace Orvane::Tessary::SaveSystem::Default {
namespace {

// A data folder beside another folder of the player's, which holds a commit list and a file of its own.
class RestoreStagingLink : public ::testing::Test {
protected:
    RestoreStagingLink() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(elsewhere);
        Platform::Files::WriteAllText(data / "GameStateNew.dat", "old state");
        Platform::Files::WriteAllText(elsewhere / "GameStateNew.dat", "another folder's file");
        Platform::Files::WriteAllText(elsewhere / RestoreStaging::CommitListName,
                                      R"({"Move":["GameStateNew.dat"],"Delete":[]})");
        // Reading through this link would find a valid list, so only the check of the link itself
        // can turn it down.
        std::filesystem::create_directory_symlink(elsewhere, RestoreStaging::FolderIn(data));
    }
    ~RestoreStagingLink() override { std::filesystem::remove_all(root); }
    std::string Text(const std::filesystem::path& path) const {
        return Platform::Files::ReadAllText(path).value_or("<none>");
    }

    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tessary-staging-link-" + std::to_string(::getpid()));
    std::filesystem::path data = root / "data";
    std::filesystem::path elsewhere = root / "elsewhere";
};

TEST_F(RestoreStagingLink, AStartDropsTheLinkAndMovesNothingInFromWhereItPoints) {
    EXPECT_EQ(RestoreStaging::FinishOrDiscard(data), RestoreStaging::Recovery::Discarded);
    EXPECT_EQ(Text(data / "GameStateNew.dat"), "old state");
    EXPECT_EQ(Text(elsewhere / "GameStateNew.dat"), "another folder's file");
    EXPECT_TRUE(Platform::Files::Exists(elsewhere / RestoreStaging::CommitListName));
    // symlink_status looks at the name itself, so a leftover link would be noticed even if its
    // target were gone.
    std::error_code error;
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(RestoreStaging::FolderIn(data), error)));
}

TEST_F(RestoreStagingLink, ANewRestoreStagesInAFolderOfItsOwn) {
    RestoreStaging::Prepare(data);
    const auto staging = RestoreStaging::FolderIn(data);
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(staging, error)));
    EXPECT_TRUE(std::filesystem::is_empty(staging));
    EXPECT_EQ(Text(data / "GameStateNew.dat"), "old state");
    EXPECT_EQ(Text(elsewhere / "GameStateNew.dat"), "another folder's file");
}

} // namespace
} // namespace Orvane::Tessary::SaveSystem::Default
