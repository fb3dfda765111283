// The progression experiment through the started game, its groups from the title: with the journal
// and toast, two waterings show the toast and finish the first level, whose letter the journal hands
// out; with letters only, the letter arrives at once.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Experiments/LinearProgression/LinearProgressionAssigner.h"
#include "game/Item/ItemReaders.h"
#include "game/Item/NPCCollection.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Assets/Loader.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Clock.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Orvane::Tessary::Bootstrap::Testing::GameStateValues;
using Orvane::Tessary::Bootstrap::Testing::StartUpFolder;
using Orvane::Tessary::Experiments::LinearProgression::LinearProgressionAssigner;
namespace Item = Orvane::Tessary::Item;

// Each test calls StartInTheRoom, runs one shipped play script, then judges the game by what it
// left on disk: the text dumps and pictures in the play folder, the saved game state and the
// stored characters.
class ProgressionPlay : public StartUpFolder {
protected:
    // The tutorial finished, a new thirsty Monstera, and the title's group of the experiment; `adjust`
    // changes the stored game state before the start.
    void StartInTheRoom(const char* group, std::function<void(GameStateNew&)> adjust = {}) {
        // The game state, the title's file and the plant are all stored before Begin, so the
        // started game finds them in place.
        WriteGameState(GameStateValues{.tutorialFinished = true, .privacyAccepted = true});
        if (adjust) {
            // Loading the state just written lets `adjust` change single fields while
            // tutorialFinished and privacyAccepted keep their values.
            GameStateNew state = SaveAndLoadData::LoadGameState();
            adjust(state);
            state.Save();
        }
        {
            Platform::Backend::LocalTitle::Options options;
            options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
            Platform::Backend::LocalTitle title(options);
            title.SetTreatment({}, {{LinearProgressionAssigner::ExperimentVariable, group}});
            title.Save();
        }
        const PlantSpecies species = PlantSpeciesData::Load(PlantType::Monstera);
        // The plant gets this file as a service and is then saved through the same object, so both
        // must share it.
        auto file = std::make_shared<ClassicPlantSaveFile>();
        LSystemPlant plant(PlantType::Monstera, species.Config, species.Rules, std::nullopt, nullptr,
                           LSystemPlant::Services{std::make_shared<Platform::Core::ManualClock>(), file});
        plant.Status = PlantStatus::Thirsty;
        file->SaveLSystemPlant(plant);
        Begin();
        // The ASSERT macros leave the function with a plain return, so this helper has to stay
        // void.
        ASSERT_TRUE(Drive([&] { return Settled(); }));
        ASSERT_EQ(State().detail, "RoomScene");
    }
    // A dump that was not written reads as empty text. A search for expected words then fails, but
    // a check that words are absent would pass, so pair such a check with one that needs some
    // text.
    std::string Dump(const char* name) const {
        auto text = Platform::Files::ReadAllText(PlayFolder() / name);
        return text ? *text : std::string();
    }
    // The characters as "NPC.dat" holds them.
    static std::shared_ptr<NPCCollection> StoredCharacters() {
        // This loader belongs to the test alone, so the result comes from the assets and the save
        // and not from the running game's memory. The readers are registered before the first
        // read.
        Platform::Assets::Loader loader(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()));
        Item::RegisterReaders(loader);
        auto stored =
            std::make_shared<NPCCollection>(loader.ReadDataNow<NPCCollectionSO>("Data/Items/Characters"));
        // The asset gives only the characters' definitions; the saved records come in with this
        // call.
        stored->Load();
        return stored;
    }
    // Quilliam's letters as "NPC.dat" holds them.
    static std::vector<int32_t> StoredLetters() {
        for (const auto& record : StoredCharacters()->SaveRecords())
            if (record.ID == QuilliamId)
                return record.Letters;
        // An empty list means either no record or a record without letters; QuilliamUnlocked tells
        // the two apart.
        return {};
    }
    // Having a record is what counts as unlocked here, whatever letters it holds.
    static bool QuilliamUnlocked() {
        const auto records = StoredCharacters()->SaveRecords();
        return std::any_of(records.begin(), records.end(), [](const auto& r) { return r.ID == QuilliamId; });
    }
    static constexpr int32_t QuilliamId = 1;
};

// The second watering needs the plant thirsty again: the close-up's development control makes it so,
// and only the development build has it.
#if TESSARY_DEV_TOOLS
TEST_F(ProgressionPlay, TwoWateringsShowTheToastAndTheJournalHandsOutTheFirstLetter) {
    StartInTheRoom("2");
    const ScriptRun run = RunShippedScript("progression.play");
    // This is an ASSERT because the checks below read dumps that the script writes.
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string toast = Dump("progression-toast.txt");
    // The quotes are part of the search, so a text such as "150" does not pass for "50".
    EXPECT_NE(toast.find("\"50\""), std::string::npos) << toast;
    EXPECT_EQ(toast.find("Reward unlocked!"), std::string::npos) << "the first gain finishes no level\n"
                                                                 << toast;
    const GameStateNew stored = SaveAndLoadData::LoadGameState();
    // The first gain of 50 finishes no level; after the second the level has gone from 0 to 1 and
    // the XP starts again at 0.
    EXPECT_EQ(stored.LinearProgressionLevel, 1u);
    EXPECT_EQ(stored.LinearProgressionXP, 0u);
    // The stand-by value {99} makes a list that was never stored fail; only a stored, empty list
    // passes.
    EXPECT_EQ(stored.LinearProgressionRewardsPending.value_or(std::vector<uint32_t>{99}),
              std::vector<uint32_t>{})
        << "the claim collected level 0";
    EXPECT_EQ(StoredLetters(), std::vector<int32_t>{60});
    EXPECT_TRUE(QuilliamUnlocked());
    // Only the pictures' existence is checked, not what they show.
    for (const char* picture : {"progression-toast.png", "progression-level.png", "progression-journal.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
}

TEST_F(ProgressionPlay, WithLettersOnlyTheFirstLetterArrivesAtTheSecondWatering) {
    StartInTheRoom("1");
    const ScriptRun run = RunShippedScript("progression-letters.play");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string arrived = Dump("progression-letter-arrived.txt");
    size_t screens = 0;
    // Each search resumes one character past the last match, so every title is counted once and
    // the loop ends at npos. The slash is part of the search, so the bare name does not count.
    for (size_t at = arrived.find("/LetterArrivedTitle"); at != std::string::npos;
         at = arrived.find("/LetterArrivedTitle", at + 1))
        ++screens;
    EXPECT_EQ(screens, 1u) << "one screen for the one letter\n" << arrived;
    EXPECT_EQ(StoredLetters(), std::vector<int32_t>{60});
    EXPECT_TRUE(QuilliamUnlocked());
    const GameStateNew stored = SaveAndLoadData::LoadGameState();
    EXPECT_EQ(stored.LinearProgressionRewardsPending.value_or(std::vector<uint32_t>{99}),
              std::vector<uint32_t>{});
}
#endif

TEST_F(ProgressionPlay, ThePlantRowLoadsTheRoomWhoseDialogueGivesTheCalatheaOnce) {
    // Level 6 with reward 5 pending means that level 5 was finished last and its reward is
    // unclaimed, just as level 1 goes with reward 0 in the first test.
    StartInTheRoom("2", [](GameStateNew& state) {
        state.LinearProgressionLevel = 6;
        state.LinearProgressionRewardsPending = std::vector<uint32_t>{5};
        // A second session, its announcement seen: past the experiment's welcome, before Fern's visit.
        state.TotalNumberOfSessions = 1;
        state.AnnouncementDisplayed = "Version1Announcement";
    });
    // The default instance is shared, so events recorded during the start are dropped and the
    // count below covers the script alone.
    Platform::Analytics::AmplitudeClient::DefaultInstance().ClearRecording();
    const ScriptRun run = RunShippedScript("progression-calathea.play");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto events = Platform::Analytics::AmplitudeClient::DefaultInstance().Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const auto& e) { return e.name == "PlantCardUnlocked"; }),
              1);
    const GameStateNew stored = SaveAndLoadData::LoadGameState();
    EXPECT_EQ(stored.LinearProgressionRewardsPending.value_or(std::vector<uint32_t>{99}),
              std::vector<uint32_t>{});
    const auto cards = stored.PlantUnlockdAndClaimIDs.value_or(std::vector<PlantCardUnlockSave>{});
    // Counting, instead of searching, also catches a card stored twice.
    EXPECT_EQ(std::count_if(cards.begin(), cards.end(),
                            [](const PlantCardUnlockSave& r) { return r.PlantID == 1; }),
              1)
        << "the Calathea's card";
}

} // namespace
