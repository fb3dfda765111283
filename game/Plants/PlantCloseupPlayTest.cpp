#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Hub/IPlantCardRepository.h"
#include "game/Item/NPCLetterUnlockController.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Shop/DogTreatConfigSO.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Core/Clock.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Play/PlayScript.h"

#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::Testing::GameStateValues;
using Orvane::Tessary::Bootstrap::Testing::StartUpFolder;

const std::filesystem::path CloseupPlayScript =
    std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "closeup.play";

// What one growth unlocked: each flag is set once and cleared when read.
class OneUnlock final : public IPlantCardUnlockController, public NPCLetterUnlockController {
public:
    OneUnlock() : NPCLetterUnlockController(nullptr, nullptr) {}
    void OnNotifyGrowth(LSystemPlant&) override {}
    bool HasNewUnlock() override { return std::exchange(flag, false); }
    bool flag = true;
};

// The follow-ups as the player sees them: each popup closes on the frame after it opened.
class RecordedSteps final : public IPostWateringSteps {
public:
    void ShowStarPopup() override { Open("star"); }
    void ShowStoryPopup() override { Open("letter"); }
    void UpdateDogTreat(int amount) override { shown.push_back("treats " + std::to_string(amount)); }
    void PlantSelectionFlowStart() override { shown.push_back("new plant"); }
    void Frame() {
        if (std::exchange(closing, false))
            if (auto* closeUp = PlantCloseUpUIManager::instance.Get())
                closeUp->CloseAndTriggerNextUnlock();
    }
    std::vector<std::string> shown;

private:
    void Open(const std::string& popup) {
        shown.push_back(popup);
        closing = true;
    }
    bool closing = false;
};

class CloseupPlay : public StartUpFolder {
protected:
    // A thirsty Monstera that has grown `growths` times, wearing the pot, in "PlantSave.dat".
    void WriteThirstyMonstera(int growths, int potID = -1) {
        UseFolder();
        const PlantSpecies species = PlantSpeciesData::Load(PlantType::Monstera);
        auto clock = std::make_shared<Platform::Core::ManualClock>();
        auto file = std::make_shared<ClassicPlantSaveFile>();
        LSystemPlant plant(PlantType::Monstera, species.Config, species.Rules, std::nullopt, nullptr,
                           LSystemPlant::Services{clock, file});
        for (int i = 0; i < growths; ++i) {
            plant.Status = PlantStatus::Thirsty;
            plant.GrowPlant();
        }
        plant.Status = PlantStatus::Thirsty;
        plant.EquippedPotID = potID;
        file->SaveLSystemPlant(plant);
    }
    static int StoredGrowths() {
        auto plant = ClassicPlantSaveFile::LoadLSystemPlant();
        return plant ? plant->GetCurrentNumberOfGrowthCount() : -1;
    }
};

// The shipped script through the started game, from a copy in the test's folder: the plant in the
// save grows once, "WaterPlant" is recorded once and the follow-ups come in their order (the card and
// letter ones faked, the Vor Adivis earned by the real controller, saved with the game state).
TEST_F(CloseupPlay, ThirstyMonsteraIsWateredOnceAndItsFollowUpsComeInOrder) {
    constexpr int32_t Held = 10;
    WriteGameState(GameStateValues{
        .tutorialFinished = true, .privacyAccepted = true, .dogTreatUnlocked = true, .dogTreatAmount = Held});
    WriteThirstyMonstera(2);
    const int before = StoredGrowths();
    ASSERT_EQ(before, 2);

    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    ASSERT_EQ(State().detail, "RoomScene");
    auto metrics = std::make_shared<RecordingMetricsSink>();
    MetricsLog::SetSink(metrics);

    auto text = Platform::Files::ReadAllText(CloseupPlayScript);
    ASSERT_TRUE(text) << CloseupPlayScript;
    Platform::Files::WriteAllText(folder_ / "closeup.play", *text);
    auto unlocks = std::make_shared<OneUnlock>();
    auto letters = std::make_shared<OneUnlock>();
    auto steps = std::make_shared<RecordedSteps>();
    Platform::Play::PlayRunner::Hooks hooks;
    hooks.frame = [&] {
        Frame();
        // Once the scene is built and started, its follow-ups are the fakes.
        if (auto* closeUp = PlantCloseUpUIManager::instance.Get(); closeUp && closeUp->FollowUps != steps) {
            closeUp->CardUnlocks = unlocks;
            closeUp->LetterUnlocks = letters;
            closeUp->FollowUps = steps;
        }
        steps->Frame();
    };
    Platform::Play::PlayRunner runner(*app_, Platform::Play::PlayScript::Load(folder_ / "closeup.play"),
                                      hooks);
    Platform::Audio::AudioPlayLog::Clear();
    std::ostringstream out, err;
    ASSERT_EQ(runner.Run(out, err), 0) << err.str();

    EXPECT_EQ(StoredGrowths(), before + 1);
    size_t waterings = 0;
    for (const auto& event : metrics->events)
        if (event.name == "WaterPlant") {
            ++waterings;
            EXPECT_EQ(*event.params.Find("WasPlantThirsty"), Platform::Analytics::Value(true));
            EXPECT_EQ(*event.params.Find("IsEnrichedWater"), Platform::Analytics::Value(false));
        }
    EXPECT_EQ(waterings, 1u);
    const DogTreatConfigSO range = DogTreatConfigSO::Load();
    const int earned = SaveAndLoadData::LoadGameState().DogTreatAmount - Held;
    EXPECT_GE(earned, range.MinRewardPerWatering);
    EXPECT_LT(earned, range.MaxRewardPerWatering);
    EXPECT_EQ(steps->shown, (std::vector<std::string>{"star", "letter", "treats " + std::to_string(earned)}));
    size_t gainSounds = 0;
    for (const auto& play : Platform::Audio::AudioPlayLog::Entries())
        gainSounds += play.clip == "Audio/GainDogTreats";
    EXPECT_EQ(gainSounds, 1u);
    for (const char* picture :
         {"closeup-thirsty.png", "closeup-lifted.png", "closeup-full.png", "closeup-grown.png"})
        EXPECT_TRUE(std::filesystem::exists(folder_ / picture)) << picture;
}

// A plant wearing pot 20005 stands in that pot's own pictures: its thirsty one, then, once watered, its
// item picture.
TEST_F(CloseupPlay, APlantWearingAPotShowsThatPotsPictures) {
    WriteGameState(GameStateValues{.tutorialFinished = true, .privacyAccepted = true});
    WriteThirstyMonstera(2, 20005);
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    ASSERT_EQ(State().detail, "RoomScene");
    const std::string script = R"(scene PlantCloseup
wait 20
assert-text "Thirsty"
screenshot closeup-pot20005.png
dump closeup-pot20005.txt
)";
    Platform::Files::WriteAllText(folder_ / "closeup-pot.play", script);
    Platform::Play::PlayRunner::Hooks hooks;
    hooks.frame = [&] { Frame(); };
    Platform::Play::PlayRunner runner(*app_, Platform::Play::PlayScript::Load(folder_ / "closeup-pot.play"),
                                      hooks);
    std::ostringstream out, err;
    ASSERT_EQ(runner.Run(out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(folder_ / "closeup-pot20005.png"));
    const auto dump = Platform::Files::ReadAllText(folder_ / "closeup-pot20005.txt");
    ASSERT_TRUE(dump);
    EXPECT_NE(dump->find("key=\"Sprites/Pots/Pot20005_Thirsty\""), std::string::npos) << *dump;
    EXPECT_EQ(dump->find("key=\"Sprites/Pot_Thirsty\""), std::string::npos) << "not the default pot";
}

// The dog's first-card-star tutorial through the started game on an upgraded save: a watering reports
// a card stage (faked), the real follow-ups show the star popup, and its button hands over to the dog's
// step dialogue box; at its end the box is gone and the star is stored as shown.
TEST_F(CloseupPlay, OnAnUpgradedSaveTheDogExplainsTheFirstCardStar) {
    WriteGameState(
        GameStateValues{.tutorialFinished = true, .privacyAccepted = true, .saveFileUpgraded = true});
    ASSERT_FALSE(SaveAndLoadData::LoadGameState().OtherTutorialElementState.FirstCardStarDisplayed);
    WriteThirstyMonstera(2);
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    const auto script = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "closeup-star.play";
    auto text = Platform::Files::ReadAllText(script);
    ASSERT_TRUE(text) << script;
    Platform::Files::WriteAllText(folder_ / "closeup-star.play", *text);
    auto stage = std::make_shared<OneUnlock>();
    auto noLetter = std::make_shared<OneUnlock>();
    noLetter->flag = false;
    Platform::Play::PlayRunner::Hooks hooks;
    hooks.frame = [&] {
        Frame();
        if (auto* closeUp = PlantCloseUpUIManager::instance.Get(); closeUp && closeUp->CardUnlocks != stage) {
            closeUp->CardUnlocks = stage;
            closeUp->LetterUnlocks = noLetter;
        }
    };
    Platform::Play::PlayRunner runner(*app_, Platform::Play::PlayScript::Load(folder_ / "closeup-star.play"),
                                      hooks);
    std::ostringstream out, err;
    ASSERT_EQ(runner.Run(out, err), 0) << err.str();
    EXPECT_TRUE(SaveAndLoadData::LoadGameState().OtherTutorialElementState.FirstCardStarDisplayed);
    for (const char* picture : {"closeup-star-dog.png", "closeup-star-last.png", "closeup-star-after.png"})
        EXPECT_TRUE(std::filesystem::exists(folder_ / picture)) << picture;
}

} // namespace
