// The offline title's woodlands functions through the game's own moments and expedition clients, on
// the shipped seed: first redemptions counted once, the window and the participant flag, matching,
// refused payloads, the clue list, and the state kept in the title's file.
#include "game/Network/LocalFunctions/LocalFunctions.h"

#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Network/Moments/MomentsTestSupport.h"
#include "game/Network/Moments/PlayFabAzureManager.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/ZuzidOzavirodor/PlayFabAzureManager.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace Orvane::Tessary::Network::LocalFunctions {
namespace {

using Platform::Backend::LocalTitle;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Testing::KindOf;

const std::filesystem::path WoodlandsShippedSeed =
    std::filesystem::path(TESSARY_ASSETS_DIR) / "backend" / "TitleSeed.json";

// One player's view of the title: the account manager and the two clients built on it, with the
// account id that tests use to look into stored data directly.
struct WoodlandsPlayer {
    std::shared_ptr<AccountManager::PlayFabManager> manager;
    std::shared_ptr<Moments::PlayFabAzureManager> moments;
    std::shared_ptr<ZuzidOzavirodor::PlayFabAzureManager> expedition;
    std::string id;
};

// Each test gets its own title file and two players on one title, so what is shared between
// players and what is not can both be seen. The clock moves only when a test sets it.
struct WoodlandsFunctionsTest : Testing::ClientFixture {
    // Inside the default expedition (2023-12-11 00:01 to 2023-12-21 00:01).
    std::shared_ptr<Platform::Core::ManualClock> clock =
        std::make_shared<Platform::Core::ManualClock>(DateTime(2023, 12, 15, 12, 0, 0, 0, DateTimeKind::Utc));
    // The name of a parameterised test holds a slash, as in FailAndChangeNothing/Unknown, so this
    // path can be nested; create_directories makes every level.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("woodlandsfunctions-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Moments::Testing::MomentConversion conversion;
    std::shared_ptr<Moments::Testing::UnreadyConfig> config =
        std::make_shared<Moments::Testing::UnreadyConfig>();
    WoodlandsPlayer ana, ben;

    WoodlandsFunctionsTest() {
        // Clears what an interrupted run may have left, since a title file found here would be
        // loaded as earlier state.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Open();
    }
    ~WoodlandsFunctionsTest() override { std::filesystem::remove_all(dir); }

    // The title over its file (read again when it exists), with the shipped seed, and both players.
    void Open() {
        // Saves the title in use before another is built over the same path, so that a second
        // Open() continues from the state of the first.
        if (title)
            title->Save();
        LocalTitle::Options options;
        options.Clock = clock;
        options.FilePath = dir / LocalTitle::DefaultFileName;
        title = std::make_shared<LocalTitle>(options);
        EXPECT_TRUE(Install(*title, WoodlandsShippedSeed));
        ana = Join(title, "ana-woodlands-device");
        // Ben joins through a second client of the same title, so both players share the community
        // count while each has an account of their own.
        ben = Join(std::shared_ptr<LocalTitle>(title->OpenClient()), "ben-woodlands-device");
    }

    // The fake account source and CreateAccount must be given the same custom id: the id kept here
    // then belongs to the account that the manager signs in with, also after the title is opened
    // again.
    WoodlandsPlayer Join(std::shared_ptr<LocalTitle> client, const std::string& customId) {
        WoodlandsPlayer p;
        p.manager = std::make_shared<AccountManager::PlayFabManager>(
            client, std::make_shared<Testing::FakeAccountSource>(customId), telemetry,
            std::make_shared<Testing::FakeDeviceIds>());
        p.moments =
            std::make_shared<Moments::PlayFabAzureManager>(client, p.manager, config, conversion.converter);
        p.expedition = std::make_shared<ZuzidOzavirodor::PlayFabAzureManager>(client, p.manager, config);
        p.id = client->CreateAccount(customId);
        return p;
    }

    // A flat copy of one submission's outcome. On failure only the first field is set and the
    // count stays -1, which the functions never return because counts start from 0.
    struct Redemption {
        std::string failure; // KindOf, "" for success
        std::string pathword;
        bool firstTime = false;
        bool counted = false;
        int32_t count = -1;
    };
    Redemption Redeem(WoodlandsPlayer& p, const std::string& pathword, bool participant = true) {
        auto task = Finish(p.moments->SubmitPathword(pathword, participant));
        Redemption r;
        // A failed task has no result to read, so the failure is turned into text and the rest
        // keeps its defaults.
        if (task.IsFaulted()) {
            r.failure = KindOf(task.Exception());
            return r;
        }
        const auto& result = task.GetResult();
        r.pathword = result.Moment->Pathword();
        r.firstTime = result.IsFirstTimeSubmission;
        r.counted = result.ZuzidOzavirodor.DidContributeToGlobalCount;
        r.count = result.ZuzidOzavirodor.NewProgress.GlobalCount();
        return r;
    }
    int32_t Count(WoodlandsPlayer& p) {
        auto task = Finish(p.expedition->GetProgress());
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // be used in a function that returns one. The -1 below then fails the caller's comparison
        // too.
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << KindOf(task.Exception());
        return task.IsCompletedSuccessfully() ? task.GetResult().GlobalCount() : -1;
    }
    // Gives either the pathword or the failure's text, so a single string comparison covers both
    // outcomes.
    std::string NextClue(WoodlandsPlayer& p) {
        auto task = Finish(p.expedition->GetPathwordFromClue());
        return task.IsCompletedSuccessfully() ? task.GetResult().Pathword : KindOf(task.Exception());
    }
};

// Follows the count from 25000 to 25001 through a first redemption, a repeat, and another player's
// redemption without the flag. Only the first of these may move it.
TEST_F(WoodlandsFunctionsTest, AFirstRedemptionCountsOnceForAParticipantDuringTheExpedition) {
    EXPECT_EQ(Count(ana), 25000) << "the seed's count";
    auto first = Redeem(ana, "Lantern");
    ASSERT_EQ(first.failure, "");
    EXPECT_TRUE(first.firstTime);
    EXPECT_TRUE(first.counted);
    EXPECT_EQ(first.count, 25001);

    auto again = Redeem(ana, "Lantern");
    EXPECT_FALSE(again.firstTime);
    EXPECT_FALSE(again.counted);
    EXPECT_EQ(again.count, 25001);

    auto otherPlayer = Redeem(ben, " lANTERN ", false);
    EXPECT_EQ(otherPlayer.pathword, "Lantern") << "trimmed, without regard to case";
    EXPECT_TRUE(otherPlayer.firstTime);
    EXPECT_FALSE(otherPlayer.counted) << "not a participant";
    EXPECT_EQ(Count(ben), 25001);
    // Ben now takes part, but his earlier submission already put the key in his list, so this is
    // no longer a first time.
    auto laterAsParticipant = Redeem(ben, "Lantern");
    EXPECT_FALSE(laterAsParticipant.counted) << "the first redemption was recorded all the same";
}

// Checks that a reply survives the whole way from the seed's moment to the game's own moment type,
// rewards included.
TEST_F(WoodlandsFunctionsTest, TheReplyCarriesTheMomentInItsWireForm) {
    auto task = Finish(ana.moments->SubmitPathword(" sunrise ", true));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << KindOf(task.Exception());
    EXPECT_EQ(task.GetResult().Moment->Pathword(), "Sunrise");
    auto lantern = Finish(ana.moments->SubmitPathword("Lantern", true));
    ASSERT_TRUE(lantern.IsCompletedSuccessfully()) << KindOf(lantern.Exception());
    // The cast is to the game's type, not the wire record of the same name, so it succeeds only if
    // the converter chose the right class.
    auto* guest = dynamic_cast<Woodlands::Moments::SpecialGuestMoment*>(lantern.GetResult().Moment.get());
    ASSERT_NE(guest, nullptr);
    ASSERT_TRUE(guest->Rewards.has_value());
    EXPECT_EQ(guest->Rewards->size(), 2u) << "the seed's two item rewards";
    auto reply = LastBodyOf("MomentsSubmitPathword");
    EXPECT_EQ(reply["FunctionParameter"]["Pathword"], "Lantern");
}

// Uses a fresh pathword at each step, since a repeated one would go uncounted whatever the clock
// says.
TEST_F(WoodlandsFunctionsTest, OutsideTheWindowNothingIsCountedAndTheTitlesConfigurationMovesIt) {
    clock->Set(DateTime(2025, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc));
    auto late = Redeem(ana, "Meadow");
    EXPECT_TRUE(late.firstTime);
    EXPECT_FALSE(late.counted);
    EXPECT_EQ(late.count, 25000);

    // Takes effect without registering the functions again, because the window is worked out anew
    // during the submission.
    title->SetTitleData("gameConfig", R"({"woodlands":{"expedition_start":"2025-05-01T00:00:00Z",
                                                       "expedition_end":"2025-07-01T00:00:00Z"}})");
    auto moved = Redeem(ana, "Birdsong");
    EXPECT_TRUE(moved.counted);
    EXPECT_EQ(moved.count, 25001);
    // Set to the very instant of the configured end, to pin down that the window excludes it.
    clock->Set(DateTime(2025, 7, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(Redeem(ana, "Driftwood").counted) << "the end is outside";
}

// Repeats a piece of several bytes, which std::string's fill constructor can't do, to build texts
// measured in code points.
std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// One refused pathword with the text KindOf gives for its failure: the not-found exception for
// code 404, the runner's general error for code 2.
struct RefusedPathwordCase {
    const char* name;
    std::string pathword;
    const char* failure;
};

class WoodlandsRefusedPathwords : public WoodlandsFunctionsTest,
                                  public ::testing::WithParamInterface<RefusedPathwordCase> {};

TEST_P(WoodlandsRefusedPathwords, FailAndChangeNothing) {
    EXPECT_EQ(Redeem(ana, GetParam().pathword).failure, GetParam().failure);
    EXPECT_EQ(Count(ana), 25000);
    // Null means the player's entry was never written, which is stronger than an empty list of
    // redemptions.
    EXPECT_TRUE(title->InternalData(ana.id, "Woodlands").is_null());
}

// The cases sit on both sides of the limit. 64 letters x and two spaces are 66 characters but 64
// after trimming, so they get as far as the lookup and are merely unknown; 65 are refused. The é
// cases repeat this with two bytes a letter: 128 bytes pass and 130 don't, which shows that code
// points are counted.
INSTANTIATE_TEST_SUITE_P(
    Table, WoodlandsRefusedPathwords,
    ::testing::Values(
        RefusedPathwordCase{"Unknown", "Moonrise", "PathwordNotFoundException"},
        RefusedPathwordCase{"LongestUnknown", std::string(64, 'x') + "  ", "PathwordNotFoundException"},
        RefusedPathwordCase{"TooLong", std::string(65, 'x'), "runtime_error: Unknown errorCode '2'"},
        RefusedPathwordCase{"LongestInCodePoints", Repeated("\xC3\xA9", 64), "PathwordNotFoundException"},
        RefusedPathwordCase{"TooLongInCodePoints", Repeated("\xC3\xA9", 65),
                            "runtime_error: Unknown errorCode '2'"},
        RefusedPathwordCase{"OnlySpaces", " \t ", "runtime_error: Unknown errorCode '2'"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PayloadCase {
    const char* name;
    const char* payload;
    const char* failure;
};

class WoodlandsRefusedPayloads : public WoodlandsFunctionsTest,
                                 public ::testing::WithParamInterface<PayloadCase> {};

// Sends raw payloads through the cloud function wrapper, because the moments client takes a string
// and a bool and so can't produce these shapes.
TEST_P(WoodlandsRefusedPayloads, AreCodeTwo) {
    auto request = std::make_shared<PlayFabWrappers::ExecuteCloudFunction>(title);
    request->Name = "MomentsSubmitPathword";
    request->Parameter = Model::Json::Value::parse(GetParam().payload);
    auto task = Finish(
        PlayFabWrappers::ExecuteCloudFunction::RunWithCommonHandlers<Model::Shared::Endpoints::ErrorResponse>(
            request, ana.manager));
    EXPECT_EQ(KindOf(task.Exception()), GetParam().failure);
}

// The first three fail a check on the payload's shape. In the last the number 1 stands where a
// boolean belongs; the call still succeeds, so its expected failure is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, WoodlandsRefusedPayloads,
    ::testing::Values(
        PayloadCase{"List", R"(["Sunrise"])", "runtime_error: Unknown errorCode '2'"},
        PayloadCase{"NoPathword", R"({"IsZuzidOzavirodorParticipant":true})",
                    "runtime_error: Unknown errorCode '2'"},
        PayloadCase{"PathwordNotText", R"({"Pathword":7})", "runtime_error: Unknown errorCode '2'"},
        PayloadCase{"FlagNotBoolean", R"({"Pathword":"Sunrise","IsZuzidOzavirodorParticipant":1})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// After the sixth clue the stored counter is (5 + 1) % 6 = 0, so the seventh call starts over.
// Ben's first call still gives the first clue, as his counter is stored under his own account.
TEST_F(WoodlandsFunctionsTest, EachPlayerWalksTheClueListAndWrapsAround) {
    const std::vector<std::string> clues{"Sunrise", "Lantern", "Meadow", "Driftwood", "Birdsong", "Campfire"};
    for (const auto& clue : clues)
        EXPECT_EQ(NextClue(ana), clue);
    EXPECT_EQ(NextClue(ana), "Sunrise") << "wrapped";
    EXPECT_EQ(NextClue(ben), "Sunrise") << "a counter of each player's own";
}

TEST_F(WoodlandsFunctionsTest, AnEmptyClueListIsCodeZero) {
    // Registering again under the same names replaces the handlers Open() installed, and a default
    // seed has no clues.
    RegisterWoodlandsFunctions(*title, WoodlandsSeed{});
    EXPECT_EQ(NextClue(ana), "runtime_error: Unknown errorCode '0'");
}

// Redeems and takes a clue, reopens the title from its file, then checks that the redemption, the
// count and the place in the clue list all carried over.
TEST_F(WoodlandsFunctionsTest, TheStateOutlivesAReloadOfTheTitlesFile) {
    ASSERT_TRUE(Redeem(ana, "Campfire").counted);
    EXPECT_EQ(NextClue(ana), "Sunrise");
    Open();
    auto again = Redeem(ana, "campfire");
    EXPECT_FALSE(again.firstTime);
    EXPECT_EQ(again.count, 25001);
    EXPECT_EQ(NextClue(ana), "Lantern");
    // Looks into the file itself, which Open() wrote when it saved the earlier title.
    const auto text = Platform::Files::ReadAllText(dir / LocalTitle::DefaultFileName);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("WoodlandsGlobalCount"), std::string::npos);
}

// Plants a text where a whole number belongs. The count is read before either write, so the
// submission throws with the redemption unrecorded and the planted value still in place.
TEST_F(WoodlandsFunctionsTest, AStoredStateOfTheWrongShapeFailsTheCallAndIsLeftAsItIs) {
    title->SetTitleInternalData("WoodlandsGlobalCount", "many");
    EXPECT_EQ(Redeem(ana, "Sunrise").failure, "ServerError: CloudScriptFunctionError");
    EXPECT_TRUE(title->InternalData(ana.id, "Woodlands").is_null()) << "nothing recorded";
    EXPECT_EQ(title->TitleInternalData("WoodlandsGlobalCount"), "many");
}

struct WoodlandsSeedCase {
    const char* name;
    const char* section;
};

class WoodlandsSeedReader : public ::testing::TestWithParam<WoodlandsSeedCase> {};

// Accepts any std::exception, which is all the reader promises. The section is parsed inside the
// assertion, so each literal must be valid JSON for its case to reach the reader.
TEST_P(WoodlandsSeedReader, RefusesASectionOfTheWrongForm) {
    EXPECT_THROW(ReadWoodlandsSeed(Platform::Backend::Json::parse(GetParam().section)), std::exception);
}

// Each section has one fault. 3000000000 is a whole number but exceeds int32_t's 2147483647, "Oak"
// and "oak " share the key "oak", and "Elm" names no listed moment. Cases without "CluePathwords"
// don't fail for that, since the list is optional.
INSTANTIATE_TEST_SUITE_P(
    Table, WoodlandsSeedReader,
    ::testing::Values(
        WoodlandsSeedCase{"NotAnObject", "[]"}, WoodlandsSeedCase{"NoCount", R"({"Moments":[]})"},
        WoodlandsSeedCase{"NegativeCount", R"({"GlobalCount":-1,"Moments":[]})"},
        WoodlandsSeedCase{"CountTooLarge", R"({"GlobalCount":3000000000,"Moments":[]})"},
        WoodlandsSeedCase{"NoMoments", R"({"GlobalCount":0})"},
        WoodlandsSeedCase{"UnknownType", R"({"GlobalCount":0,"Moments":[{"type":3,"pathword":"a"}]})"},
        WoodlandsSeedCase{"EmptyPathword", R"({"GlobalCount":0,"Moments":[{"type":1,"pathword":" "}]})"},
        WoodlandsSeedCase{
            "PathwordTwice",
            R"({"GlobalCount":0,"Moments":[{"type":1,"pathword":"Oak"},{"type":2,"pathword":"oak "}]})"},
        WoodlandsSeedCase{
            "ClueWithoutMoment",
            R"({"GlobalCount":0,"Moments":[{"type":1,"pathword":"Oak"}],"CluePathwords":["Elm"]})"},
        WoodlandsSeedCase{
            "ClueNotText",
            R"({"GlobalCount":0,"Moments":[{"type":1,"pathword":"Oak"}],"CluePathwords":[1]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WoodlandsSeedReader, TheShippedSectionHoldsSixMomentsAClueEachAndTheStartingCount) {
    auto text = Platform::Files::ReadAllText(WoodlandsShippedSeed);
    ASSERT_TRUE(text);
    auto seed = ReadSeed(*text).Woodlands;
    EXPECT_EQ(seed.GlobalCount, 25000);
    ASSERT_EQ(seed.Moments.size(), 6u);
    // Each comparison below adds 0 or 1, so these are plain tallies over the six moments. A moment
    // that isn't a special guest's is taken as a player's.
    int players = 0, guests = 0, withLink = 0, withTwoRewards = 0;
    for (const auto& m : seed.Moments) {
        if (auto* guest = dynamic_cast<Model::Shared::Moments::SpecialGuestMoment*>(m.get())) {
            ++guests;
            withLink += !guest->SpecialGuestUrl.empty();
            withTwoRewards += guest->Rewards.size() == 2;
        } else {
            ++players;
        }
    }
    EXPECT_EQ(players, 3);
    EXPECT_EQ(guests, 3);
    // Lower bounds only, so more guests in the seed may gain a link or a second reward without
    // breaking this test.
    EXPECT_GE(withLink, 1);
    EXPECT_GE(withTwoRewards, 1);
    EXPECT_EQ(seed.CluePathwords.size(), 6u);
}

// Written as bytes so that the source file's encoding doesn't matter. É, 0xC9, becomes 0xE9 and Л,
// 0x41B, becomes 0x43B, while 森 has no case and only loses the U+3000 on either side.
TEST(WoodlandsPathwordKey, TrimsWhiteSpaceAndLowersLetters) {
    EXPECT_EQ(PathwordKey("  Sunrise\t"), "sunrise");
    EXPECT_EQ(PathwordKey("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9") << "ÉTÉ";
    EXPECT_EQ(PathwordKey("\xD0\x9B\xD0\xB5\xD1\x81"), "\xD0\xBB\xD0\xB5\xD1\x81") << "Лес";
    EXPECT_EQ(PathwordKey("\xE3\x80\x80\xE6\xA3\xAE\xE3\x80\x80"), "\xE6\xA3\xAE") << "ideographic spaces";
}

} // namespace
} // namespace Orvane::Tessary::Network::LocalFunctions
