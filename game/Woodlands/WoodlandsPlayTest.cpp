// The woodlands through the program: woodlands.play and moments.play on a third start during the expedition
// (the offline title's "gameConfig" puts it around today), entered from the room. Afterwards a clue was
// handed out and solved, its pathword is kept, and both introductions are marked seen.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Item/ItemTestSupport.h"
#include "game/NonceService/SaveDataV1.h"
#include "game/Woodlands/ISaveData.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
using Platform::Core::TimeSpan;

// Each test writes a start state into folder_, plays scripts with RunScript, which is a whole
// headless run of the program, and then starts the app in the test itself with Begin to read the
// save data that run left behind. An app started by Begin is ended with Quit before the next
// RunScript opens the same folder.
class WoodlandsPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // The title's configuration: the woodlands opened two days ago, the expedition runs from yesterday
    // to five days from now.
    void WriteExpeditionAroundToday(std::optional<int> communityCount = std::nullopt) {
        // One reading of the clock serves all three dates, so their distances are exact: the
        // expedition is one day old, has five to go, and the woodlands opened a day before it.
        const auto now = Platform::Core::SystemClock().UtcNow();
        const auto iso = [](Platform::Core::DateTime t) { return t.ToIsoString(); };
        const std::string config = std::string(R"({"woodlands":{"opening_time":")") + iso(now.AddDays(-2)) +
                                   R"(","expedition_start":")" + iso(now.AddDays(-1)) +
                                   R"(","expedition_end":")" + iso(now.AddDays(5)) + R"("}})";
        // The title is written to the default file name inside folder_, the same folder RunScript
        // passes as dataDir, so the headless run reads this configuration.
        Platform::Backend::LocalTitle::Options options;
        options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        Platform::Backend::LocalTitle title(options);
        title.SetTitleData("gameConfig", config);
        // Without a count the key is not written at all, which leaves the community count to the
        // offline title.
        if (communityCount)
            title.SetTitleInternalData("WoodlandsGlobalCount", *communityCount);
        title.Save();
    }
};

// Runs a script of the folder's "play" folder, recording analytics; the count of its steps must all
// pass. The program's output goes into `output` when given.
void RunScript(const std::filesystem::path& folder, const std::string& name, const std::string& text,
               std::string* output = nullptr) {
    // The script is copied into the test's own folder even when it is a shipped one: the tests
    // look for its screenshots next to it, in "play".
    const auto scripts = folder / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / name, text);
    // The expected number comes from parsing the same text, so a step added to a shipped script
    // needs no change here. A script of 5 steps must end its output with "play: 5 steps passed".
    const auto steps = Platform::Play::PlayScript::Parse(text).steps.size();
    HeadlessOptions options;
    options.dataDir = folder;
    options.play = scripts / name;
    options.recordAnalytics = true;
    std::ostringstream out, err;
    const int exit = RunHeadless(options, out, err);
    // Filled before the assertions, so the caller has the output of a failed run too.
    if (output)
        *output = out.str();
    // A failed ASSERT leaves RunScript but not the test that called it, so the caller's later
    // checks still run and may report failures that follow from this one.
    ASSERT_EQ(exit, 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
}

// Plays two visits. The first is the shipped script, in which the introduction hands out a clue;
// the second script can be put together only after the first run, because it has to name that
// clue.
TEST_F(WoodlandsPlay, TheExpeditionIntroductionHandsOutAClueWhoseSpotGivesItsPathword) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true, .sessions = 2});
    WriteTitleAccount({});
    WriteExpeditionAroundToday();
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "woodlands.play";
    auto text = Platform::Files::ReadAllText(shipped);
    // The file's text is optional; the assertion guards the dereference in the next statement.
    ASSERT_TRUE(text) << shipped;
    RunScript(folder_, "woodlands.play", *text);
    for (const char* picture : {"woodlands-intro.png", "woodlands-event.png", "woodlands-map.png"})
        EXPECT_TRUE(std::filesystem::exists(folder_ / "play" / picture)) << picture;

    // Copied out of the save data so that it outlives Quit. The second script taps "ClueSpot_"
    // plus this id, the name BuildWoodlandsScene gives the spot.
    std::string clue;
    {
        Begin();
        // The save data is read once the start has settled; before that it may not be loaded.
        ASSERT_TRUE(Drive([&] { return Settled(); })) << State().detail;
        auto saved = app_->ProjectContainer()->TryResolve<Orvane::Tessary::Woodlands::ISaveData>();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->ShortTutorialVisited());
        EXPECT_TRUE(saved->LongTutorialVisited()) << "a participant now";
        ASSERT_TRUE(saved->LastClue()) << "the introduction handed out a clue";
        clue = *saved->LastClue();
        // The first milestone's segment covers 0 to 0.33 of the bar, and 25000 of 100000 is a
        // quarter of it: 0.25 * 0.33 = 0.0825.
        EXPECT_NEAR(saved->ZuzidOzavirodorEventProgress(), 0.0825f, 1e-4f) << "25000 of the first 100000";
        // Both controllers are enabled in the same scene, and the tent's dialogue is refused while
        // the introduction runs. Its flag has to stay unset, or the second visit would not play
        // Fern's words.
        EXPECT_FALSE(saved->FernsTentInitialDialogue()) << "the introduction came first";
        Quit();
    }

    // The next visit: Fern's tent, then the clue's spot.
    RunScript(
        folder_, "woodlands-clue.play",
        "scene RoomScene\n"
        "wait 60\n"
        "assert-no-text \"Someone is waiting by the door: my friend Fern!\"\n"
        "tap WoodlandsButton\n"
        "wait-for-text \"You found my tent! Come by whenever you like, I always have a story to tell.\" 300\n"
        "tap DialogueLineBox\n"
        "wait 90\n"
        "tap ClueSpot_" +
            clue +
            "\n"
            "wait-for-text \"Sunrise\" 200\n"
            "wait 60\n"
            "screenshot woodlands-pathword.png\n"
            "tap FoundClueCloseButton\n"
            "wait 60\n");
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); })) << State().detail;
    auto saved = app_->ProjectContainer()->TryResolve<Orvane::Tessary::Woodlands::ISaveData>();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->FernsTentInitialDialogue());
    EXPECT_EQ(saved->FoundClueIds(), std::vector<std::string>{clue});
    // Asserted first because at() throws on an absent key.
    ASSERT_EQ(saved->FoundPathwords().count("Sunrise"), 1u);
    EXPECT_EQ(saved->FoundPathwords().at("Sunrise"), clue);
}

// Redeems the same pathword in two runs and compares what was kept after each. The values are
// totals over both runs, so equal results mean that the second run granted nothing more.
TEST_F(WoodlandsPlay, ASpecialGuestsPathwordGrantsItsRewardsOnceAndOpensTheFirstMilestone) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true, .sessions = 2});
    WriteTitleAccount({});
    // One short of the 100000 at which the first milestone stands, so the visit's own contribution
    // is enough to reach it.
    WriteExpeditionAroundToday(99999);
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "moments.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    Platform::Core::Console::StartRecording(); // the offline share sheet writes what it shares
    RunScript(folder_, "moments.play", *text);
    std::string shared;
    for (const auto& line : Platform::Core::Console::StopRecording())
        if (line.text.starts_with("Share sheet: "))
            shared += line.text + "\n";
    for (const char* picture : {"moment.png", "moment-share.png", "moment-gifts.png", "moment-event.png",
                                "milestone-gifts.png", "milestone-map.png"})
        EXPECT_TRUE(std::filesystem::exists(folder_ / "play" / picture)) << picture;
    EXPECT_NE(shared.find("text \"I found the pathword Lantern in the woodlands."), std::string::npos)
        << "one share, with the pathword in its message: " << shared;
    EXPECT_NE(shared.find("_sharedImage.png"), std::string::npos) << "and the card's picture: " << shared;

    // What the run kept, read back after each run.
    struct Kept {
        std::vector<std::string> claims;
        // The -1 of this field and the next is a value no check below expects, so save data that
        // cannot be resolved fails the test instead of passing as zero.
        int32_t mapUnlockState = -1;
        int32_t rugs = -1;
        size_t milestoneEvents = 0;
    };
    // Starts the app, copies out what the save data holds, and quits; the item copies and the
    // analytics file are read from the folder afterwards. Call it between runs, not while an app
    // is running.
    const auto kept = [&] {
        Kept k;
        Begin();
        EXPECT_TRUE(Drive([&] { return Settled(); })) << State().detail;
        auto container = app_->ProjectContainer();
        // ClaimedNonces is taken from the concrete SaveDataV1. If the cast gives null the list
        // stays empty and the comparison with the expected claims fails.
        auto nonces = std::dynamic_pointer_cast<Orvane::Tessary::NonceService::SaveDataV1>(
            container->TryResolve<Orvane::Tessary::NonceService::ISaveData>());
        if (nonces)
            k.claims = nonces->ClaimedNonces();
        if (auto saved = container->TryResolve<Orvane::Tessary::Woodlands::ISaveData>())
            k.mapUnlockState = saved->MapUnlockState();
        Quit();
        UseFolder();
        k.rugs = Orvane::Tessary::Item::Testing::StoredCopies(235);
        // An absent file counts as no events.
        const auto analytics = Platform::Files::ReadAllText(folder_ / "analytics.jsonl").value_or("");
        // The search string repeats the event's spelling as it is sent. Starting again at `at + 1`
        // moves past the match just counted, so an event is counted once.
        for (size_t at = analytics.find("\"MilestoneRewardReedemed\""); at != std::string::npos;
             at = analytics.find("\"MilestoneRewardReedemed\"", at + 1)) {
            ++k.milestoneEvents;
            // Takes the rest of the event's line from its name on, so "MilestoneNo" has to follow
            // the name there. On a last line without a newline, find gives npos and substr simply
            // stops at the end of the text.
            const auto line = analytics.substr(at, analytics.find('\n', at) - at);
            EXPECT_NE(line.find("\"MilestoneNo\":1"), std::string::npos) << line;
        }
        return k;
    };
    const Kept first = kept();
    // The comparison includes the order: the moment is claimed before the milestone it helps to
    // reach. The milestone's claim counts from 0, while MilestoneNo in the analytics counts from
    // 1.
    EXPECT_EQ(first.claims, (std::vector<std::string>{"moment_Lantern", "woodlands_exploration_0"}));
    EXPECT_EQ(first.mapUnlockState, 1);
    EXPECT_EQ(first.rugs, 1) << "the guest's rug, once";
    EXPECT_EQ(first.milestoneEvents, 1u);

    // The same pathword again: the card, but no gifts and no second milestone.
    RunScript(folder_, "moments-again.play",
              "scene Woodlands\n"
              "wait-for-text \"You found my tent! Come by whenever you like, I always have a story to "
              "tell.\" 300\n"
              "tap DialogueLineBox\n"
              "wait 90\n"
              "tap RedeemPathwordButton\n"
              "wait-for-text \"Type the pathword you found to reveal its moment.\" 120\n"
              "tap PathwordInput\n"
              "type \"Lantern\"\n"
              "tap RedeemSubmitButton\n"
              "wait-for-text \"by The Lamplighter\" 300\n"
              "wait 120\n"
              "tap MomentCloseButton\n"
              "wait 120\n"
              "assert-no-text \"A gift for you\"\n"
              "assert EventScreenButton interactable\n");
    const Kept second = kept();
    EXPECT_EQ(second.claims, first.claims);
    EXPECT_EQ(second.mapUnlockState, 1);
    EXPECT_EQ(second.rugs, 1);
    EXPECT_EQ(second.milestoneEvents, 1u);
}

// Writes no dates, so the offline title's own configuration applies, in which the expedition is
// over. The visitor gets the woodlands-only introduction, which sets the short flag, leaves the
// long one unset and hands out no clue.
TEST_F(WoodlandsPlay, AfterTheExpeditionANewVisitorIsWelcomedAndGetsNoClue) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true, .sessions = 1});
    RunScript(folder_, "woodlands-after.play",
              "scene Woodlands\n"
              "wait-for-text \"Welcome to the woodlands! Clues turn up here twice a day, morning and "
              "evening.\" 300\n"
              "assert-no-text \"The expedition ends in\"\n"
              "tap DialogueLineBox\n"
              "wait-for-text \"Solve a clue and you'll find a pathword. Pathwords reveal moments.\" 200\n"
              "tap DialogueLineBox\n"
              "wait 60\n");
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); })) << State().detail;
    auto saved = app_->ProjectContainer()->TryResolve<Orvane::Tessary::Woodlands::ISaveData>();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->ShortTutorialVisited());
    EXPECT_FALSE(saved->LongTutorialVisited());
    EXPECT_FALSE(saved->LastClue());
}

} // namespace
