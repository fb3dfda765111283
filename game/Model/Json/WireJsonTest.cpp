/*
 * Pins down the wire format of the game's records by comparing written JSON, read records and
 * printed text with literal expectations. The first tests cover member names, then records in both
 * directions, wrong types and identifiers. Later ones cover letter validity, the error code a
 * reply gets when the body has none, and value records. The tests share no state, and the literals
 * catch a change of format even when writer and reader still agree with each other.
 */
#include "game/Model/Json/WireJson.h"
#include "game/Model/Rivivi/Shared/ClientPlayerStatus.h"
#include "game/Model/Rivivi/Shared/Message.h"
#include "game/Model/Shared/BlossomBoosts/ReceivedBlossomBoost.h"
#include "game/Model/Shared/Endpoints/BlossomBoosts/BlossomBoosts.h"
#include "game/Model/Shared/Endpoints/Moments/SubmitPathword.h"
#include "game/Model/Shared/Endpoints/ZuzidOzavirodor/ZuzidOzavirodor.h"
#include "game/Model/Social/Shared/ClientPlayerStatus.h"

#include <gtest/gtest.h>
#include <unordered_set>

namespace Orvane::Tessary::Model {
namespace {

using Json::Value;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::Guid;

// A capital starts a new word, except inside a run of capitals, where only the last one before a
// small letter does: IDValue splits into ID and Value. A digit stays with the word before it, so
// Item2Id gives item2_id.
TEST(WireJsonTest, SnakeCaseNamesOfDeclaredMembers) {
    struct Case {
        const char* declared;
        const char* json;
    } cases[] = {{"IncomingFriendRequests", "incoming_friend_requests"},
                 {"FriendCode", "friend_code"},
                 {"Id", "id"},
                 {"AllowReceiveFriendRequests", "allow_receive_friend_requests"},
                 {"IDValue", "id_value"},
                 {"Item2Id", "item2_id"}};
    for (auto& c : cases)
        EXPECT_EQ(Json::ToSnakeCase(c.declared), c.json) << c.declared;
}

TEST(WireJsonTest, StatusIsWrittenInSnakeCaseAndReadBack) {
    Social::Shared::ClientPlayerStatus status;
    Social::FriendInfo friendInfo;
    friendInfo.FriendCode = "ABC123";
    friendInfo.Category = Social::FriendInfo::SocialCategory::Incoming;
    friendInfo.Date = DateTime(2024, 3, 4, 5, 6, 7, 0, DateTimeKind::Utc);
    friendInfo.GardenSpot = 2;
    status.IncomingFriendRequests.push_back(friendInfo);
    status.Configuration = Social::Shared::Configuration{25, 10, 16};

    Value json = Json::Write(status);
    // Stops the test when the member is absent, since the next line indexes into its first
    // element.
    ASSERT_TRUE(json.contains("incoming_friend_requests"));
    const auto& written = json["incoming_friend_requests"][0];
    EXPECT_EQ(written["friend_code"], "ABC123");
    EXPECT_EQ(written["category"], 3); // enumerations travel as numbers
    EXPECT_EQ(written["date"], "2024-03-04T05:06:07.0000000Z");
    EXPECT_EQ(written["garden_spot"], 2);
    EXPECT_TRUE(written["nickname"].is_null()); // left for the serializer to drop
    EXPECT_EQ(json["configuration"]["max_nickname_length"], 16);

    // The JSON read here still holds the null nickname, so reading must accept a null there as
    // well as text.
    auto back = Json::Read<Social::Shared::ClientPlayerStatus>(json);
    EXPECT_EQ(back, status);
}

TEST(WireJsonTest, ReadingMatchesCaseInsensitivelyKeepsDefaultsAndIgnoresExtras) {
    // The inexact spelling comes first, so a reader that took the first case-insensitive match
    // would give X1. Category has no exact partner and is found by ignoring case, and unknown
    // matches no member and is skipped.
    Value json = Value::parse(R"({"FRIEND_CODE":"X1","friend_code":"exact","Category":1,"unknown":5})");
    auto info = Json::Read<Social::FriendInfo>(json);
    EXPECT_EQ(info.FriendCode, "exact"); // an exact match wins over a case-insensitive one
    EXPECT_EQ(info.Category, Social::FriendInfo::SocialCategory::Friend);
    EXPECT_FALSE(info.GardenSpot.has_value());

    Value caseOnly = Value::parse(R"({"Friend_Code":"C"})");
    EXPECT_EQ(Json::Read<Social::FriendInfo>(caseOnly).FriendCode, "C");

    // A null member keeps the constructor's value.
    Value nulls =
        Value::parse(R"({"can_send_messages_now":null,"rivivi_configuration":{"daily_send_limit":3}})");
    auto rivivi = Json::Read<Rivivi::Shared::ClientPlayerStatus>(nulls);
    EXPECT_FALSE(rivivi.CanSendMessagesNow);
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(rivivi.RiviviConfiguration);
    EXPECT_EQ(rivivi.RiviviConfiguration->DailySendLimit, 3);
}

TEST(WireJsonTest, MismatchedTypesAreReadErrors) {
    // Each body is well-formed JSON, so the error comes from Read and not from parsing: a number
    // for text, text for an enumeration, a fraction, 99999999999 which is above the 32-bit limit
    // of 2147483647, an unreadable date, and an array in place of an object.
    const char* bodies[] = {R"({"friend_code":5})",     R"({"category":"one"})",
                            R"({"garden_spot":1.5})",   R"({"garden_spot":99999999999})",
                            R"({"date":"not a date"})", R"([1,2])"};
    for (auto* body : bodies)
        EXPECT_THROW(Json::Read<Social::FriendInfo>(Value::parse(body)), Json::ReadError) << body;
}

TEST(WireJsonTest, SocialSettingsLeaveTheirNullMembersOut) {
    Social::Shared::SocialSettings settings;
    settings.FriendCode = "F";
    settings.AllowNicknameChange = false;
    settings.BlockedList = std::vector<Guid>{Guid::Parse("00112233-4455-6677-8899-aabbccddeeff")};
    // Comparing the whole text also fixes the member order: friend_code comes first, which is not
    // alphabetical. The false value is still written, because being false is not being absent.
    EXPECT_EQ(
        Json::Write(settings).dump(),
        R"({"friend_code":"F","allow_nickname_change":false,"blocked_list":["ABEiM0RVZneImaq7zN3u_w"]})");
}

TEST(WireJsonTest, ShortIdsRoundTripAndRejectMalformedText) {
    // This id starts with the bytes fb e3 ff, which standard base64 writes as ++P/, so the check
    // for those characters below has something to catch.
    auto id = Guid::Parse("fbe3ff7f-0000-4000-8000-00000000003e");
    auto text = Json::WriteShortId(id);
    // 16 bytes are 128 bits; at 6 bits a character that takes 22 characters without padding.
    EXPECT_EQ(text.size(), 22u);
    EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
    EXPECT_EQ(Json::ReadShortId(text), id);
    // In turn: nothing, 20 characters that hold only 15 bytes, the right length with characters
    // outside the alphabet, and 24 characters that hold 18 bytes.
    for (const char* bad : {"", "ABEiM0RVZneImaq7zN3u", "!!!!!!!!!!!!!!!!!!!!!!", "ABEiM0RVZneImaq7zN3u_w_w"})
        EXPECT_FALSE(Json::ReadShortId(bad).has_value()) << bad;
}

TEST(WireJsonTest, IdentifiersAreReadAsTheIdentifierConverterReadsThem) {
    const auto id = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    struct Case {
        const char* body;
        bool readable;
    } cases[] = {
        {R"({"id":"ABEiM0RVZneImaq7zN3u_w","text":"t"})", true},
        {R"({"id":"ABEiM0RVZneImaq7zN3u_w==","text":"t"})", true}, // padding left on
        {R"({"id":"ABEiM0RVZneImaq7zN3u/w==","text":"t"})", true}, // standard alphabet
        {R"({"id":"ABEiM0RVZneImaq7zN3u","text":"t"})", false},    // 15 bytes
        {R"({"id":5,"text":"t"})", false},
    };
    for (auto& c : cases) {
        auto json = Value::parse(c.body);
        if (!c.readable) {
            EXPECT_THROW(Json::Read<Rivivi::Shared::Message>(json), Json::ReadError) << c.body;
            continue;
        }
        EXPECT_EQ(Json::Read<Rivivi::Shared::Message>(json).Id, id) << c.body;
    }

    auto settings = Json::Read<Social::Shared::SocialSettings>(
        Value::parse(R"({"blocked_list":["ABEiM0RVZneImaq7zN3u_w==","ABEiM0RVZneImaq7zN3u_w"]})"));
    // Both spellings give the same id, and the duplicate is kept.
    EXPECT_EQ(settings.BlockedList, (std::vector<Guid>{id, id}));
    // A list element that is no identifier fails the list rather than becoming the empty identifier.
    EXPECT_THROW(Json::Read<Social::Shared::SocialSettings>(Value::parse(R"({"blocked_list":[null]})")),
                 Json::ReadError);
}

TEST(WireJsonTest, MessageValidity) {
    // Makes a letter that passes, with the category left at Unknown and the paper, envelope and
    // seal ids at 0; each case below then changes one member.
    auto good = [] {
        Rivivi::Shared::Message m;
        m.Id = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
        m.Text = "Hello";
        return m;
    };
    EXPECT_TRUE(good().IsValidLooking());
    // Several cases sit at the edges of the rules. U+200B lies just past the range 2000 to 200A,
    // U+3042 shares its first UTF-8 byte with the space U+3000, and category 7 is one above
    // Celebration.
    struct Case {
        const char* what;
        std::function<void(Rivivi::Shared::Message&)> change;
        bool valid;
    } cases[] = {
        {"all-zero id", [](auto& m) { m.Id = Guid(); }, false},
        {"white-space text", [](auto& m) { m.Text = "  \t "; }, false},
        {"empty text", [](auto& m) { m.Text.clear(); }, false},
        {"no-break spaces", [](auto& m) { m.Text = "\u00A0\u00A0"; }, false},
        {"ideographic space and line separator", [](auto& m) { m.Text = "\u3000\u2028 "; }, false},
        {"a word among wide spaces", [](auto& m) { m.Text = "\u3000ok\u3000"; }, true},
        {"a non-Latin word", [](auto& m) { m.Text = "\u3042"; }, true},
        {"a zero-width space is not white space", [](auto& m) { m.Text = "\u200B"; }, true},
        {"negative paper", [](auto& m) { m.PaperId = -1; }, false},
        {"negative seal", [](auto& m) { m.SealId = -3; }, false},
        {"undefined category", [](auto& m) { m.Category = static_cast<Rivivi::Shared::MessageCategory>(7); },
         false},
        {"unknown category", [](auto& m) { m.Category = Rivivi::Shared::MessageCategory::Unknown; }, true},
        {"celebration", [](auto& m) { m.Category = Rivivi::Shared::MessageCategory::Celebration; }, true},
    };
    for (auto& c : cases) {
        // A fresh letter for each case; a shared one would carry the all-zero id of the first case
        // into the rest and make the valid ones fail.
        auto m = good();
        c.change(m);
        EXPECT_EQ(m.IsValidLooking(), c.valid) << c.what;
    }
}

// Members found in the body overwrite what the constructor set, so an empty object shows the
// constructor's own choice: -1 is success, 0 is failure.
TEST(WireJsonTest, ReplyConstructorsDecideAMissingErrorCode) {
    Value empty = Value::object();
    EXPECT_EQ(Json::Read<Shared::Endpoints::Moments::SubmitPathword::Response>(empty).ErrorCode, -1);
    EXPECT_EQ(Json::Read<Shared::Endpoints::BlossomBoosts::GetAndResetReceivedBlossomBoosts::Response>(empty)
                  .ErrorCode,
              0);
    EXPECT_EQ(Json::Read<Shared::Endpoints::ErrorResponse>(empty).ErrorCode, 0);
    auto progress = Json::Read<Shared::Endpoints::ZuzidOzavirodor::GetProgress::Response>(
        Value::parse(R"({"GlobalCount":12})"));
    EXPECT_EQ(progress.ErrorCode, -1);
    EXPECT_EQ(progress.GlobalCount, 12);
    // The constructor sets -1, and the ErrorCode in the body then replaces it with 3.
    auto failed = Json::Read<Shared::Endpoints::ZuzidOzavirodor::GetPathwordFromClue::Response>(
        Value::parse(R"({"ErrorCode":3,"Error":"no clue"})"));
    EXPECT_EQ(failed.ErrorCode, 3);
    EXPECT_EQ(failed.Error, "no clue");
    EXPECT_EQ(Shared::Endpoints::Moments::SubmitPathword::Response::InvalidPathword().ErrorCode, 404);

    using Boosts = Shared::Endpoints::BlossomBoosts::GetAndResetReceivedBlossomBoosts::Response;
    auto err = Boosts::ErrorOf(Social::Shared::ErrorCodes::NotFriends);
    EXPECT_EQ(err.ErrorCode, 16);
    EXPECT_FALSE(err.ReceivedBlossomBoosts.has_value());
    auto ok = Boosts::ResultOf({{"F1", "rain", std::nullopt}});
    EXPECT_EQ(ok.ErrorCode, -1);
    EXPECT_EQ(ok.ReceivedBlossomBoosts->size(), 1u);
}

TEST(WireJsonTest, ValueRecordsCompareHashPrintAndTakeApart) {
    using Payload = Shared::Endpoints::BlossomBoosts::ApplyBlossomBoost::RequestPayload;
    Payload a("F1", "sun", 3), b("F1", "sun", 3), c("F1", "sun", std::nullopt);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // a and b are equal and must hash alike to collapse into one entry; c differs by its absent
    // sticker, which leaves two.
    std::unordered_set<Payload> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(a.ToString(),
              "RequestPayload { RecipientFriendCode = F1, GardenEffectId = sun, StickerId = 3 }");
    // An absent value prints as nothing, which leaves two spaces before the brace.
    EXPECT_EQ(c.ToString(),
              "RequestPayload { RecipientFriendCode = F1, GardenEffectId = sun, StickerId =  }");
    Shared::Endpoints::Moments::SubmitPathword::RequestPayload p("leaf", true);
    EXPECT_EQ(p.ToString(), "RequestPayload { Pathword = leaf, IsZuzidOzavirodorParticipant = True }");
    // Structured binding goes by the order in which the public members are declared, so swapping
    // them in the class changes what these names receive.
    auto [pathword, participant] = p;
    EXPECT_EQ(pathword, "leaf");
    EXPECT_TRUE(participant);
    Shared::BlossomBoosts::ReceivedBlossomBoost r("S", "fog", 1);
    EXPECT_EQ(r.ToString(),
              "ReceivedBlossomBoost { SenderFriendCode = S, GardenEffectId = fog, StickerId = 1 }");
    // An absent sticker is written as null, which the body serializer leaves out.
    EXPECT_TRUE(Json::Write(c)["StickerId"].is_null());
}

} // namespace
} // namespace Orvane::Tessary::Model
