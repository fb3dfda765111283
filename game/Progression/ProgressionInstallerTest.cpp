// The progression state as the started game gives it: one instance for every caller, over the game
// manager's game state, working offline on the built-in level table.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Progression/IProgression.h"

namespace {

using Orvane::Tessary::Bootstrap::Testing::GameStateValues;
using Orvane::Tessary::Bootstrap::Testing::StartUpFolder;
using Orvane::Tessary::PlayerState::IProgression;

class ProgressionInstaller : public StartUpFolder {};

TEST_F(ProgressionInstaller, TheStartedGameGivesOneProgressionOverItsGameState) {
    WriteGameState(GameStateValues{.tutorialFinished = true, .privacyAccepted = true});
    GameStateNew state = SaveAndLoadData::LoadGameState();
    state.LinearProgressionLevel = 1;
    state.LinearProgressionXP = 140;
    state.Save();
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));

    auto progression = Service<IProgression>();
    EXPECT_EQ(progression, Service<IProgression>()) << "a single";
    EXPECT_EQ(progression->CurrentLevel(), 1u);
    EXPECT_EQ(progression->NextLevelXP(), 150u);
    // The room's assigner applied the player's own group already; this one replaces it.
    progression->SetToGroup(2, true);
    progression->AddXP(20);
    const GameStateNew stored = SaveAndLoadData::LoadGameState();
    EXPECT_EQ(stored.LinearProgressionLevel, 2u);
    EXPECT_EQ(stored.LinearProgressionXP, 10u);
    EXPECT_EQ(stored.LinearProgressionRewardsPending,
              std::optional<std::vector<uint32_t>>(std::vector<uint32_t>{1}));
}

} // namespace
