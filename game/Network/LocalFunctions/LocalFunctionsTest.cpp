/*
 * Exercises the friends, blossom-boost and letter functions through the game's own feature
 * clients, against a LocalTitle kept in a temporary file. The fixture puts the title on a manual
 * clock, installs the shipped seed and joins two players, Ana and Ben, who reach the same title
 * through separate clients. Tests run each task to its end with Finish and mostly compare the
 * class of its failure, where an empty string means success. Steps within a test build on each
 * other, because earlier requests, letters and boosts count towards limits checked later. The last
 * test uses no fixture: it runs the headless program and inspects the title file it leaves.
 */
#include "game/Network/LocalFunctions/LocalFunctions.h"

#include "game/Bootstrap/StartUp.h"
#include "game/Network/BlossomBoosts/PlayFabAzureManager.h"
#include "game/Network/Rivivi/PlayFabAzureManager.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/Social/PlayFabAzureManager.h"
#include "game/Network/Social/SocialErrors.h"
#include "platform/Files/Files.h"

#include <filesystem>
#include <sstream>

namespace Orvane::Tessary::Network::LocalFunctions {
namespace {

using Model::Rivivi::Shared::Message;
using Model::Rivivi::Shared::MessageCategory;
using Model::Social::FriendInfo;
using Platform::Backend::LocalTitle;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Testing::KindOf;

const std::filesystem::path LocalFunctionsShippedSeed =
    std::filesystem::path(TESSARY_ASSETS_DIR) / "backend" / "TitleSeed.json";

// One device: its own client of the shared title, login and feature clients.
struct LocalPlayer {
    std::shared_ptr<LocalTitle> client;
    std::shared_ptr<Testing::FakeAccountSource> account;
    std::shared_ptr<AccountManager::PlayFabManager> manager;
    std::shared_ptr<Social::PlayFabAzureManager> social;
    std::shared_ptr<BlossomBoosts::PlayFabAzureManager> boosts;
    std::shared_ptr<Rivivi::PlayFabAzureManager> letters;
    std::string id;
    std::string code;
};

// The title, telemetry and serializer come from the base fixture, and this one replaces the title
// with a file-backed one. The members below are initialised before the constructor body runs, so
// the clock and the directory are ready when the title's options are filled in.
struct LocalFunctionsTest : Testing::ClientFixture {
    // The title's time moves only when a test sets this clock. It starts at 23:00 UTC on 4 March,
    // so adding 61 minutes also crosses midnight, to 00:01 on 5 March.
    std::shared_ptr<Platform::Core::ManualClock> clock =
        std::make_shared<Platform::Core::ManualClock>(DateTime(2025, 3, 4, 23, 0, 0, 0, DateTimeKind::Utc));
    // The running test's name is part of the path, so tests of this fixture do not find each
    // other's title file.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("localfunctions-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    LocalPlayer ana, ben;

    LocalFunctionsTest() {
        // Leftovers of an interrupted run go first. Otherwise the new title would open an old
        // file, with accounts, friendships and counts that the tests do not expect.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        LocalTitle::Options options;
        options.Clock = clock;
        options.FilePath = dir / LocalTitle::DefaultFileName;
        title = std::make_shared<LocalTitle>(options);
        // The seed goes in before anyone joins, since most friends functions answer InvalidConfig
        // while the title has no SocialConfiguration. EXPECT is used because the ASSERT macros
        // return from the function, which a constructor does not allow.
        EXPECT_TRUE(Install(*title, LocalFunctionsShippedSeed));
        ana = Join(title, "ana-device-secret-1");
        // Ana uses the title object itself and Ben a client opened from it. Both see the same
        // stored players, while each has a login of its own.
        ben = Join(std::shared_ptr<LocalTitle>(title->OpenClient()), "ben-device-secret-2");
    }
    ~LocalFunctionsTest() override { std::filesystem::remove_all(dir); }

    // Builds one device from the bottom up: account source, login manager, then the feature
    // clients that share that manager. The boosts client is built on the social client instead of
    // on the title. Joining again with a known custom id is how a test returns as the same player
    // after the title file is reopened.
    LocalPlayer Join(std::shared_ptr<LocalTitle> client, const std::string& customId) {
        LocalPlayer p;
        p.client = client;
        p.account = std::make_shared<Testing::FakeAccountSource>(customId);
        p.manager = std::make_shared<AccountManager::PlayFabManager>(
            client, p.account, telemetry, std::make_shared<Testing::FakeDeviceIds>());
        p.social = std::make_shared<Social::PlayFabAzureManager>(
            client, p.manager, serializer, std::make_shared<CachedRequestService::DefaultManager>());
        p.boosts = std::make_shared<BlossomBoosts::PlayFabAzureManager>(p.social);
        p.letters = std::make_shared<Rivivi::PlayFabAzureManager>(client, p.manager, serializer);
        p.id = client->CreateAccount(customId);
        // Every joined player gets a friend code at once, because a caller without one is refused
        // with InvalidUser when sending a friend request. If this fails, the test is marked as
        // failed and the code stays empty.
        auto settings = Finish(p.social->GenerateFriendCode());
        EXPECT_FALSE(settings.IsFaulted()) << KindOf(settings.Exception());
        if (!settings.IsFaulted() && settings.GetResult())
            p.code = settings.GetResult()->FriendCode.value_or("");
        return p;
    }

    // The failure's class ("" for success).
    template <typename T>
    std::string Outcome(Platform::Async::Task<T> task) {
        auto done = Finish(std::move(task));
        return KindOf(done.Exception());
    }
    // The category a CannotBefriend carried, or the failure.
    template <typename T>
    std::string Refusal(Platform::Async::Task<T> task) {
        auto done = Finish(std::move(task));
        try {
            // Rethrowing lets the catch clauses choose by type. CannotBefriend carries the other
            // player's record, whose category becomes part of the text, such as "CannotBefriend
            // 4". Other failures give the same class name as Outcome.
            std::rethrow_exception(done.Exception());
        } catch (const Social::Error::CannotBefriend& e) {
            auto info = e.GetFriendInfo();
            return info ? "CannotBefriend " + std::to_string(static_cast<int>(info->Category)) : "no info";
        } catch (...) {
            return KindOf(std::current_exception());
        }
    }
    // Takes both steps of a friendship: `from` asks and `to` accepts. The two spots belong to
    // different gardens, so both may be 0. An ASSERT that fails here leaves only this helper, and
    // the test itself goes on.
    void BecomeFriends(LocalPlayer& from, LocalPlayer& to, int fromSpot = 0, int toSpot = 0) {
        ASSERT_EQ(Outcome(from.social->CreateFriendRequest(to.code, fromSpot)), "");
        ASSERT_EQ(Outcome(to.social->AcceptFriendRequest(from.code, toSpot)), "");
    }
    // Each call makes a new Id, so two letters with the same text are still different letters. To
    // act out a retry, a test has to send the same Message object twice.
    static Message Letter(MessageCategory category, std::string text) {
        Message m;
        m.Id = Platform::Core::Guid::NewGuid();
        m.Category = category;
        m.Text = std::move(text);
        return m;
    }
    // A player's local time in March 2025. The letters clients are given it as an argument, so a
    // test can move to another local day without touching the title's clock.
    static DateTime Local(int day, int hour, int minute) {
        return DateTime(2025, 3, day, hour, minute, 0, 0);
    }
};

TEST_F(LocalFunctionsTest, FriendCodesAreMadeOnceAndLookedUpInTheCallersView) {
    ASSERT_EQ(ana.code.size(), 8u);
    EXPECT_EQ(ana.code.find_first_not_of("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), std::string::npos);
    EXPECT_NE(ana.code, ben.code);
    auto again = Finish(ana.social->GenerateFriendCode());
    EXPECT_EQ(again.GetResult()->FriendCode, ana.code);
    auto seen = Finish(ana.social->LookupFriendCode(ben.code));
    ASSERT_TRUE(seen.GetResult());
    EXPECT_EQ(seen.GetResult()->Category, FriendInfo::SocialCategory::Stranger);
    // Eight letters of the code alphabet are a well-formed code, so this reaches the index and
    // succeeds with no player. "abc" below is refused for its shape before the index is read.
    EXPECT_EQ(Finish(ana.social->LookupFriendCode("ZZZZZZZZ")).GetResult(), std::nullopt) << "nobody has it";
    EXPECT_EQ(Outcome(ana.social->LookupFriendCode("abc")), "InvalidFriendCode");
}

TEST_F(LocalFunctionsTest, FriendRequestsAreRefusedAsTheRulesSay) {
    // The number is the category in which the caller sees the other player: 6 for oneself, 4 for a
    // request already sent, 3 for one received and 1 for a friend.
    auto self = Refusal(ana.social->CreateFriendRequest(ana.code, 0));
    EXPECT_EQ(self, "CannotBefriend 6");
    EXPECT_EQ(Outcome(ana.social->CreateFriendRequest(ben.code, 8)), "InvalidInput") << "spot 8";
    ASSERT_EQ(Outcome(ana.social->CreateFriendRequest(ben.code, 3)), "");
    EXPECT_EQ(Refusal(ana.social->CreateFriendRequest(ben.code, 4)), "CannotBefriend 4") << "twice";
    EXPECT_EQ(Refusal(ben.social->CreateFriendRequest(ana.code, 1)), "CannotBefriend 3")
        << "requested by them";
    // Ana sent the request, so it stands in her outgoing list. Only Ben, who has it as incoming,
    // can accept it.
    EXPECT_EQ(Outcome(ana.social->AcceptFriendRequest(ben.code, 1)), "FriendRequestNotFound")
        << "accepting a code never requested";
    auto friends = Finish(ben.social->AcceptFriendRequest(ana.code, 5));
    ASSERT_FALSE(friends.IsFaulted()) << KindOf(friends.Exception());
    ASSERT_EQ(friends.GetResult()->size(), 1u);
    EXPECT_EQ(friends.GetResult()->front().FriendCode, ana.code);
    EXPECT_EQ(friends.GetResult()->front().GardenSpot, 5);
    EXPECT_EQ(Refusal(ana.social->CreateFriendRequest(ben.code, 2)), "CannotBefriend 1") << "a friend";
    auto status = Finish(ana.social->GetStatus());
    ASSERT_TRUE(status.GetResult());
    ASSERT_EQ(status.GetResult()->Friends.size(), 1u);
    EXPECT_EQ(status.GetResult()->Friends.front().GardenSpot, 3) << "the requester keeps its own spot";
    EXPECT_EQ(status.GetResult()->Configuration->MaxFriends, 8);

    // Blocked by them; a taken spot; the friends limit.
    auto cara = Join(std::shared_ptr<LocalTitle>(title->OpenClient()), "cara-device-secret-3");
    // Cara's request has to exist before Ana can deny it. The two flags of the denial also block
    // and report Cara, which the next lines see from both sides: Cara gets IsBlocked, while Ana
    // gets CannotBefriend.
    ASSERT_EQ(Outcome(cara.social->CreateFriendRequest(ana.code, 0)), "");
    ASSERT_EQ(Outcome(ana.social->DenyFriendRequest(cara.code, true, true)), "");
    EXPECT_EQ(Outcome(cara.social->CreateFriendRequest(ana.code, 0)), "IsBlocked");
    EXPECT_EQ(Outcome(ana.social->CreateFriendRequest(cara.code, 0)), "CannotBefriend")
        << "blocked by the caller";
    // Spot 3 already holds Ben, yet the answer is still CannotBefriend, because the relation
    // between the players is checked before the spot. Once Cara is unblocked, the same call gets
    // as far as the spot and is refused for that.
    EXPECT_EQ(Outcome(ana.social->CreateFriendRequest(cara.code, 3)), "CannotBefriend");
    ASSERT_EQ(Outcome(ana.social->UnblockPerson(cara.code)), "");
    EXPECT_EQ(Outcome(ana.social->UnblockPerson(cara.code)), "InvalidInput");
    EXPECT_EQ(Outcome(ana.social->CreateFriendRequest(cara.code, 3)), "GardenSpotAlreadyOccupied");
    // Spot 3 is left out because Ben has it. Seven open requests and one friend make 8, the
    // configured maximum, so requests count towards the limit before anyone accepts them.
    for (int spot : {0, 1, 2, 4, 5, 6, 7}) {
        auto other =
            Join(std::shared_ptr<LocalTitle>(title->OpenClient()), "friend-secret-" + std::to_string(spot));
        ASSERT_EQ(Outcome(ana.social->CreateFriendRequest(other.code, spot)), "");
    }
    // Spot 0 is taken as well, but the limit is checked before the single spot, so
    // ReachedMaxFriends is the expected answer.
    EXPECT_EQ(Outcome(ana.social->CreateFriendRequest(cara.code, 0)), "ReachedMaxFriends");
}

TEST_F(LocalFunctionsTest, NicknamesAndSettings) {
    struct Row {
        const char* name;
        std::string nickname;
        const char* expected;
    };
    // The rows run in order on one player: "unchanged" needs the "Ana" set by the row before it.
    // The longest accepted name has 16 code points but 18 bytes in UTF-8, which shows that the
    // limit does not count bytes. The name with a line break has an acceptable length and is
    // refused for its content.
    const Row rows[] = {
        {"two code points", "Al", "InvalidNicknameLength"},
        {"three", "Ana", ""},
        {"unchanged", "Ana", "SameNickname"},
        {"seventeen code points", "Ånnabelle-Ørsted!", "InvalidNicknameLength"},
        {"a control character", "An\na", "InvalidInput"},
        {"sixteen code points", "Ånnabelle-Ørsted", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Outcome(ana.social->ChangeNickname(row.nickname)), row.expected) << row.name;

    Model::Social::Shared::SocialSettings settings;
    settings.AllowNicknameChange = false;
    settings.ClippingType = "sunflower";
    // SetSettings takes neither the friend code nor the nickname from the caller. Both are filled
    // in here to show that the reply still holds the stored values.
    settings.FriendCode = "HIJACKED";
    settings.Nickname = "Ignored";
    auto applied = Finish(ana.social->SetSettings(settings));
    ASSERT_TRUE(applied.GetResult());
    EXPECT_EQ(applied.GetResult()->FriendCode, ana.code);
    EXPECT_EQ(applied.GetResult()->Nickname, "Ånnabelle-Ørsted");
    EXPECT_EQ(applied.GetResult()->ClippingType, "sunflower");
    EXPECT_EQ(Outcome(ana.social->ChangeNickname("Anya")), "NotAllowingNicknameChange");
    settings.AllowNicknameChange = true;
    // One character over the limit of 32. The refused call also asked for nickname changes to be
    // allowed, and none of it is applied.
    settings.ClippingType = std::string(33, 'x');
    EXPECT_EQ(Outcome(ana.social->SetSettings(settings)), "InvalidInput");
    settings.ClippingType = "rose";
    EXPECT_EQ(Finish(ana.social->SetSettings(settings)).GetResult()->AllowNicknameChange, false)
        << "once given up, never allowed again";
}

TEST_F(LocalFunctionsTest, WateringAFriendAndCollecting) {
    // The refused calls in this test leave the hourly allowance alone: after NotFriends and two
    // InvalidInput answers, two boosts still succeed and only the next is refused.
    EXPECT_EQ(Outcome(ana.boosts->ApplyBlossomBoost(ben.code, "rain", std::nullopt)), "NotFriends");
    BecomeFriends(ana, ben);
    EXPECT_EQ(Outcome(ana.boosts->ApplyBlossomBoost(ben.code, "", std::nullopt)), "InvalidInput");
    EXPECT_EQ(Outcome(ana.boosts->ApplyBlossomBoost(ben.code, "rain", 1000)), "InvalidInput");
    ASSERT_EQ(Outcome(ana.boosts->ApplyBlossomBoost(ben.code, "rain", std::nullopt)), "");
    ASSERT_EQ(Outcome(ana.boosts->ApplyBlossomBoost(ben.code, "sun", 7)), "");
    EXPECT_EQ(Outcome(ana.boosts->ApplyBlossomBoost(ben.code, "sun", 7)), "InvalidInput")
        << "third within an hour";
    auto received = Finish(ben.boosts->GetAndResetReceivedBlossomBoosts());
    ASSERT_TRUE(received.GetResult());
    ASSERT_EQ(received.GetResult()->size(), 2u);
    EXPECT_EQ(received.GetResult()->at(0).GardenEffectId, "rain");
    EXPECT_EQ(received.GetResult()->at(0).SenderFriendCode, ana.code);
    EXPECT_EQ(received.GetResult()->at(1).StickerId, 7);
    // Collecting empties the list, so a second call succeeds with nothing in it. The effect ids in
    // the player's settings stay, each listed once in order of first arrival.
    auto again = Finish(ben.boosts->GetAndResetReceivedBlossomBoosts());
    ASSERT_TRUE(again.GetResult());
    EXPECT_TRUE(again.GetResult()->empty());
    EXPECT_EQ(Finish(ben.social->GetStatus()).GetResult()->Settings->TotalGardenEffects,
              (std::vector<std::string>{"rain", "sun"}));
    // At 61 minutes both earlier boosts are more than an hour old, so the same sticker and effect
    // are accepted again.
    clock->Set(clock->UtcNow().AddMinutes(61));
    EXPECT_EQ(Outcome(ana.boosts->ApplyBlossomBoost(ben.code, "sun", 7)), "") << "a new hour";
}

TEST_F(LocalFunctionsTest, LettersGoFromOnePlayerToAnotherByDayAndLimit) {
    auto mine = Letter(MessageCategory::Comfort, "You are doing well.");
    ASSERT_EQ(Outcome(ana.letters->SendMessage(mine, Local(4, 22, 0))), "");
    ASSERT_EQ(Outcome(ana.letters->SendMessage(mine, Local(4, 22, 1))), "") << "a retry of the same letter";
    // The pool holds only Ana's own letter at this point, so what she receives has to be something
    // else.
    EXPECT_EQ(Finish(ana.letters->GetMessage({MessageCategory::Comfort}, Local(4, 22, 2))).GetResult()->Id !=
                  mine.Id,
              true)
        << "never one's own letter";
    auto got = Finish(ben.letters->GetMessage({MessageCategory::Comfort}, Local(4, 23, 59)));
    ASSERT_TRUE(got.GetResult());
    EXPECT_EQ(got.GetResult()->Id, mine.Id);
    EXPECT_EQ(got.GetResult()->Text, mine.Text);
    EXPECT_EQ(Outcome(ben.letters->GetMessage({MessageCategory::Comfort}, Local(4, 23, 59))),
              "PlayerReceivedTooManyMessages");
    // The title's clock has not moved; only the local time passed in has gone from 23:59 to 00:01.
    // The daily allowance therefore follows the player's local day.
    auto nextDay = Finish(ben.letters->GetMessage({MessageCategory::Comfort}, Local(5, 0, 1)));
    ASSERT_TRUE(nextDay.GetResult()) << "a new local day: a house letter, since the pool is empty";
    EXPECT_NE(nextDay.GetResult()->Id, mine.Id);

    // Counting starts at 2 because `mine` was the first letter of the day. Its retry did not
    // count, so these four bring Ana to five and the next is refused.
    for (int i = 2; i <= 5; ++i)
        ASSERT_EQ(Outcome(ana.letters->SendMessage(
                      Letter(MessageCategory::Celebration, "Hooray " + std::to_string(i)), Local(4, 22, 10))),
                  "");
    EXPECT_EQ(
        Outcome(ana.letters->SendMessage(Letter(MessageCategory::Celebration, "sixth"), Local(4, 22, 11))),
        "PlayerSentTooManyMessages");
    EXPECT_EQ(Outcome(ben.letters->SendMessage(Letter(MessageCategory::Comfort, std::string(151, 'a')),
                                               Local(4, 22, 12))),
              "ExceededCharacterLimit");
    EXPECT_NE(Outcome(ben.letters->SendMessage(Letter(MessageCategory::Unknown, "hello"), Local(4, 22, 12))),
              "");
    auto pool = title->TitleInternalData("RiviviPool");
    EXPECT_EQ(pool.size(), 4u) << "one copy of the retried letter, which was handed out, and four more";
}

// Deleting Ben has to reach data kept by several functions: Ana's friend list, the letter pool and
// the friend-code index. His code is still well formed afterwards, so looking it up succeeds with
// no player instead of failing.
TEST_F(LocalFunctionsTest, HouseLettersDifferEachDayAndADeletedPlayerLeavesEverything) {
    auto first = Finish(ana.letters->GetMessage({MessageCategory::Encouragement}, Local(4, 12, 0)));
    auto second = Finish(ana.letters->GetMessage({MessageCategory::Encouragement}, Local(5, 12, 0)));
    ASSERT_TRUE(first.GetResult() && second.GetResult());
    EXPECT_NE(first.GetResult()->Id, second.GetResult()->Id);

    BecomeFriends(ana, ben);
    ASSERT_EQ(Outcome(ben.letters->SendMessage(Letter(MessageCategory::Validation, "You matter."),
                                               Local(4, 22, 0))),
              "");
    EXPECT_TRUE(title->DeleteAccount(ben.id));
    auto status = Finish(ana.social->GetStatus());
    ASSERT_TRUE(status.GetResult());
    EXPECT_TRUE(status.GetResult()->Friends.empty());
    EXPECT_TRUE(title->TitleInternalData("RiviviPool").empty());
    EXPECT_EQ(Finish(ana.social->LookupFriendCode(ben.code)).GetResult(), std::nullopt);
}

TEST_F(LocalFunctionsTest, TwoDevicesOnOneTitleFileBefriendWaterAndWriteEachOther) {
    ASSERT_EQ(Outcome(ana.social->ChangeNickname("Ana")), "");
    ASSERT_EQ(Outcome(ben.social->ChangeNickname("Ben")), "");
    BecomeFriends(ana, ben, 2, 6);
    ASSERT_EQ(Outcome(ben.boosts->ApplyBlossomBoost(ana.code, "rain", 4)), "");
    auto watered = Finish(ana.boosts->GetAndResetReceivedBlossomBoosts());
    ASSERT_TRUE(watered.GetResult() && watered.GetResult()->size() == 1u);
    EXPECT_EQ(watered.GetResult()->front().SenderFriendCode, ben.code);

    auto fromAna = Letter(MessageCategory::Encouragement, "Keep going, you are doing great.");
    auto fromBen = Letter(MessageCategory::Comfort, "Sending you a warm cup of tea.");
    ASSERT_EQ(Outcome(ana.letters->SendMessage(fromAna, Local(4, 20, 0))), "");
    ASSERT_EQ(Outcome(ben.letters->SendMessage(fromBen, Local(4, 20, 0))), "");
    auto toBen = Finish(ben.letters->GetMessage({MessageCategory::Encouragement}, Local(4, 20, 1)));
    auto toAna = Finish(ana.letters->GetMessage({MessageCategory::Comfort}, Local(4, 20, 1)));
    ASSERT_TRUE(toBen.GetResult() && toAna.GetResult());
    EXPECT_EQ(toBen.GetResult()->Id, fromAna.Id);
    EXPECT_EQ(toAna.GetResult()->Text, fromBen.Text);

    // The friendship is in the file, and no custom id is anywhere the title or the game wrote.
    LocalTitle reopened([&] {
        LocalTitle::Options options;
        options.FilePath = dir / LocalTitle::DefaultFileName;
        options.Clock = clock;
        return options;
    }());
    Install(reopened, LocalFunctionsShippedSeed);
    // The same custom id leads back to Ana's account. Her friend code already exists, so joining
    // again does not make another one.
    auto again = Join(std::shared_ptr<LocalTitle>(reopened.OpenClient()), "ana-device-secret-1");
    auto status = Finish(again.social->GetStatus());
    ASSERT_TRUE(status.GetResult());
    ASSERT_EQ(status.GetResult()->Friends.size(), 1u);
    EXPECT_EQ(status.GetResult()->Friends.front().Nickname, "Ben");
    EXPECT_EQ(status.GetResult()->Friends.front().GardenSpot, 2);
    auto file = Platform::Files::ReadAllText(dir / LocalTitle::DefaultFileName).value_or("");
    for (const char* secret : {"ana-device-secret-1", "ben-device-secret-2"}) {
        // Once, in its own account's record (the title keeps each custom id there, as the service does).
        EXPECT_EQ(file.find(secret), file.rfind(secret)) << secret;
        for (const auto& call : title->Calls())
            EXPECT_EQ(call.Body.find(secret), std::string::npos)
                << call.Operation << " " << call.FunctionName;
        for (const auto& line : Platform::Core::Console::Recorded())
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

TEST_F(LocalFunctionsTest, TheSeedIsAddedWhereMissingAndADamagedSeedIsReported) {
    auto file = Platform::Files::ReadAllText(dir / LocalTitle::DefaultFileName);
    ASSERT_TRUE(file);
    auto stored = Platform::Backend::Json::parse(*file);
    EXPECT_TRUE(stored["TitleData"].contains("SocialConfiguration"));
    EXPECT_TRUE(stored["TitleData"].contains("RiviviConfiguration"));

    // The replacement text differs from the seed's and is compared as text afterwards. Installing
    // again may add keys that are missing but must not rewrite this one.
    title->SetTitleData("SocialConfiguration",
                        R"({"MaxFriends":2,"MaxIncomingRequests":5,"MaxNicknameLength":10})");
    Install(*title, LocalFunctionsShippedSeed);
    EXPECT_EQ(title->TitleDataValue("SocialConfiguration"),
              R"({"MaxFriends":2,"MaxIncomingRequests":5,"MaxNicknameLength":10})")
        << "a changed key stays";

    struct Row {
        const char* name;
        const char* text;
    };
    // Each row breaks the seed at a different point: the JSON syntax, the type of a section, a
    // required field of a house letter, or the nesting depth.
    const Row rows[] = {
        {"not JSON", "{ nope"},
        {"title data of the wrong shape", R"({"TitleData":[1]})"},
        {"a house letter without text", R"({"HouseLetters":[{"id":"IB0WdIYfuCtX62y7CLIQHA","category":1}]})"},
        {"a house letter of no category",
         R"({"HouseLetters":[{"id":"IB0WdIYfuCtX62y7CLIQHA","text":"hi"}]})"},
        {"too deep", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                     "[[[[[[[[[[[[["
                     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
    };
    for (const auto& row : rows) {
        auto path = dir / "seed.json";
        Platform::Files::WriteAllText(path, row.text);
        // Each row gets a title of its own, so nothing from the fixture's installed seed or from
        // an earlier row can affect the result.
        LocalTitle fresh;
        Platform::Core::Console::StartRecording();
        EXPECT_FALSE(Install(fresh, path)) << row.name;
        EXPECT_EQ(Platform::Files::ReadAllText(path), row.text) << row.name << ": the seed is left as it is";
        bool reported = false;
        // The message has to name the seed file, so that whoever reads the console can tell which
        // file was refused.
        for (auto& line : Platform::Core::Console::Recorded())
            reported |= line.text.find("seed.json") != std::string::npos;
        EXPECT_TRUE(reported) << row.name;
        EXPECT_FALSE(fresh.TitleDataValue("SocialConfiguration")) << row.name;
    }
}

// Checks that the program's own start installs the seed, which the fixture otherwise does by hand.
// The data directory is emptied first, so configurations found in the file were written by this
// run.
TEST(LocalFunctionsProgramStart, TheProgramsTitleFileHoldsTheSeedsConfigurations) {
    auto dir = std::filesystem::temp_directory_path() / "localfunctions-program-start";
    std::filesystem::remove_all(dir);
    std::ostringstream out, err;
    Bootstrap::HeadlessOptions options;
    options.dataDir = dir;
    options.frames = 5;
    ASSERT_EQ(Bootstrap::RunHeadless(options, out, err), 0) << err.str();
    EXPECT_EQ(err.str().find("seed"), std::string::npos) << err.str();
    auto file = Platform::Files::ReadAllText(dir / LocalTitle::DefaultFileName);
    ASSERT_TRUE(file);
    auto stored = Platform::Backend::Json::parse(*file);
    EXPECT_TRUE(stored["TitleData"].contains("SocialConfiguration"));
    EXPECT_TRUE(stored["TitleData"].contains("RiviviConfiguration"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace Orvane::Tessary::Network::LocalFunctions
