// The letters scene through the program: letters-receive.play on a player past the tutorial and a
// fresh offline title, entered from the room's mailbox. Afterwards the save object holds the chosen
// categories [1, 5], no waiting letter and today's opening, and each letters event was recorded once.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Rivivi/ISaveData.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

// Adds nothing to StartUpFolder, which supplies folder_, the game state writer and the Begin and
// Drive pair. In each test one headless run leaves its files in folder_ and a second start then
// reads them back.
class RiviviPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {};

// Counts hits that do not overlap, since the search goes on behind the word just found: "aa" in
// "aaa" counts once. The word must not be empty, because the search would then stay at the same
// position.
size_t CountOf(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

TEST_F(RiviviPlay, ChosenCategoriesBringAHouseLetterThatIsTurnedOpenedAndRead) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "letters-receive.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    // The play runs from a copy in the test's own folder, and its pictures are looked for beside
    // that copy further down.
    const auto scripts = folder_ / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / "letters-receive.play", *text);
    // The number of steps comes from the same text that is played, so the expected last line
    // follows the script when steps are added or removed.
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = folder_;
    options.play = scripts / "letters-receive.play";
    options.recordAnalytics = true;
    std::ostringstream out, err;
    // An assertion, because the checks below read files that only a finished run leaves. On
    // failure both streams are printed.
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"letters-categories.png", "letters-open.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;

    // A file that was not written becomes empty text, so the counts below fail with 0 instead of
    // reading an empty optional.
    const std::string analytics = Platform::Files::ReadAllText(folder_ / "analytics.jsonl").value_or("");
    // The quotes are part of the word searched for, so an event whose longer name merely contains
    // one of these is not counted.
    for (const char* event :
         {"RiviviEntered", "RiviviReceiverCategoriesChanged", "RiviviLetterReceived", "RiviviLetterRead"})
        EXPECT_EQ(CountOf(analytics, std::string("\"") + event + "\""), 1u) << event << "\n" << analytics;
    EXPECT_NE(analytics.find(R"("NavigatedFrom":"RoomScene")"), std::string::npos) << "entered from the room";

    // The folder read back by a new start.
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); })) << State().detail;
    // Taken from the container of the new start, so the values have been through the files and are
    // not left over in memory.
    auto saved = app_->ProjectContainer()->TryResolve<Orvane::Tessary::Rivivi::ISaveData>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CategoriesToReceive(), (std::vector<int32_t>{1, 5}));
    EXPECT_FALSE(saved->CachedLetter().has_value());
    // Only the dates are compared, as the time of day of the opening differs with each run.
    EXPECT_EQ(saved->LastReceivedLetterAt().Date(), Platform::Core::SystemClock().Now().Date());
}

// letters-send.play on a title that allows one letter a day: the introduction is saved as played, the
// title's pool holds the one letter posted (Encouragement, the second paper, the first envelope), and
// the second letter of the day ends in the day's-limit dialog.
TEST_F(RiviviPlay, TheIntroductionPlaysAndOneLetterADayIsPosted) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    {
        // The title file has to exist with its limits before the program starts. The scope ends
        // this LocalTitle once Save has written the file, so it is gone when the run begins.
        Platform::Backend::LocalTitle::Options title;
        title.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        Platform::Backend::LocalTitle local(title);
        // The far apart dates keep today inside the period, and a send limit of 1 makes the second
        // letter of the same day the refused one.
        local.SetTitleData("RiviviConfiguration",
                           R"({"Enabled": true, "StartDate": "2024-01-01T00:00:00Z", "EndDate": )"
                           R"("9999-12-31T23:59:59Z", "DailySendLimit": 1, "DailyReceiveLimit": 1, )"
                           R"("CharacterLimit": 150})");
        local.Save();
    }
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "letters-send.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    const auto scripts = folder_ / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / "letters-send.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = folder_;
    options.play = scripts / "letters-send.play";
    options.recordAnalytics = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture :
         {"letters-send-decorated.png", "letters-send-stamped.png", "letters-send-limit.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;
    const std::string analytics = Platform::Files::ReadAllText(folder_ / "analytics.jsonl").value_or("");
    // The script tries two letters, but the refused one must not be recorded as sent, so the count
    // is 1.
    EXPECT_EQ(CountOf(analytics, "\"RiviviLetterSent\""), 1u) << analytics;

    const auto saved = nlohmann::json::parse(
        Platform::Files::ReadAllText(folder_ / Platform::Backend::LocalTitle::DefaultFileName)
            .value_or("{}"));
    // A missing pool gives a null value here, and the array check stops the test before pool[0] is
    // reached.
    const auto pool = saved["TitleInternalData"].value("RiviviPool", nlohmann::json());
    ASSERT_TRUE(pool.is_array()) << saved.dump();
    ASSERT_EQ(pool.size(), 1u) << pool.dump();
    const auto& letter = pool[0]["Message"];
    // The fallback is -1 because 0 is a real id, as with the envelope below, and an absent key
    // must not pass for it.
    EXPECT_EQ(letter.value("category", -1), 4) << letter.dump();
    EXPECT_EQ(letter.value("paper_id", -1), 1) << letter.dump();
    EXPECT_EQ(letter.value("envelope_id", -1), 0) << letter.dump();
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(letter.value("text", std::string()).rfind("Every small step", 0), 0u) << letter.dump();

    // A new start on the same folder shows that the introduction's flag was saved and not just set
    // during the run.
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); })) << State().detail;
    auto state = app_->ProjectContainer()->TryResolve<Orvane::Tessary::Rivivi::ISaveData>();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->IntroductionPlayed());
}

} // namespace
