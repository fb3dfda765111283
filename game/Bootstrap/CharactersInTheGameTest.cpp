// The characters in the composed game: the shipped characters read into the game manager, "NPC.dat"
// as step 7 of the load order, and the letter pacing over that very collection.

#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Hub/GameManager.h"
#include "game/Item/NPCCollection.h"
#include "game/Item/NPCLetterUnlockController.h"

namespace {

using namespace Orvane::Tessary;
using Bootstrap::Testing::GameStateValues;
using Bootstrap::Testing::StartUpFolder;

class CharactersInTheGame : public StartUpFolder {};

TEST_F(CharactersInTheGame, TheGameManagerHoldsTheShippedCharactersAndPacesTheirLetters) {
    WriteGameState(GameStateValues{.tutorialFinished = true, .privacyAccepted = true});
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    auto* manager = GameManager::instance.Get();
    ASSERT_TRUE(manager && manager->UIModel);
    ASSERT_NE(manager->NPCCollectionData, nullptr);
    EXPECT_GE(manager->NPCCollectionData->NPCCollection.size(), 3u);
    auto characters = manager->UIModel->NPCCollectionAndStories();
    ASSERT_NE(characters, nullptr);
    EXPECT_EQ(characters->GetUnlockedItemList(), std::vector<int32_t>{0});
    EXPECT_EQ(characters->GetTotalNumberOfCollection(),
              static_cast<int32_t>(manager->NPCCollectionData->NPCCollection.size()));
    ASSERT_NE(manager->LetterUnlockController, nullptr);
    EXPECT_EQ(manager->LetterUnlockController->CurrentCollection(), characters);
    EXPECT_FALSE(manager->LetterUnlockController->HasStoriesToView());
}

} // namespace
