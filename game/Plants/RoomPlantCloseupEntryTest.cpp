/*
 * Checks the entry's tutorial flag against a GameStateNew whose saves go to a temporary folder,
 * reading the flag back first from memory and then from the saved data.
 */
#include "game/Plants/RoomPlantCloseupEntry.h"

#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

class StateOnly final : public Orvane::Tessary::PlayerState::IProvider {
public:
    GameStateNew& GameState() override { return state; }
    GameStateNew state;
};

class RoomPlantEntry : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tessary-room-plant-entry-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Redirected before the test body runs, because setting the flag saves at once. The
        // process id in the folder's name keeps test processes running side by side apart.
        SaveAndLoadData::SetDataFolderProvider([f = folder] { return f; });
    }
    void TearDown() override {
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::shared_ptr<StateOnly> provider = std::make_shared<StateOnly>();
};

// The flag lives among the one-off tutorial flags; setting it saves the game state at once.
TEST_F(RoomPlantEntry, TheFirstPlantTutorialFlagIsSetAmongTheTutorialFlagsAndSaved) {
    // The transition can be null here because only LoadScene uses it.
    RoomPlantCloseupEntry entry(provider, nullptr);
    EXPECT_FALSE(entry.FirstPlantTutorialDisplayed());
    entry.SetFirstPlantTutorialDisplayed();
    EXPECT_TRUE(entry.FirstPlantTutorialDisplayed());
    // Goes through SaveAndLoadData instead of provider->state, so a flag set only in memory would
    // fail here.
    EXPECT_TRUE(SaveAndLoadData::LoadGameState().OtherTutorialElementState.FirstPlantTutorialDisplayed);
}

} // namespace
