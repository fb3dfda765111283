/*
 * Checks the reward and moment records against literal JSON: which class a type number gives, what
 * counts as no record, and the exact text that is written. The tests go from the converter alone,
 * to rewards inside a moment, to a moment inside a full reply. Bodies are parsed from strings, so
 * they also pin the member names on the wire.
 */
#include "game/Model/Shared/Rewards/Rewards.h"
#include "game/Model/Shared/Endpoints/Moments/SubmitPathword.h"
#include "game/Model/Shared/Moments/Moments.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Model::Shared {
namespace {

using Json::Value;
using namespace Rewards;

// The dynamic_cast proves the concrete class, not just the Type() value.
TEST(RewardsTest, ConverterPicksTheRecordByItsExactTypeMember) {
    RewardConverter converter;
    auto room = converter.ReadJson(Value::parse(R"({"type":5,"building_id":2,"room_id":3})"));
    auto* decoration = dynamic_cast<DecorationRoomReward*>(room.get());
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->BuildingId, 2);
    EXPECT_EQ(decoration->RoomId, 3);

    // None of these is a record, and none fails the reply.
    const char* none[] = {R"({"type":7})",    R"({"Type":5})",          R"({"type":"5"})", R"({"type":0})",
                          R"({"type":null})", R"({"type":4294967297})", R"({})",           "null"};
    // Each body misses in its own way: an unknown number, a capitalised key, a string, a null.
    // 4294967297 is 2^32 + 1, which cut to 32 bits would be 1 and pass for Items, so the range
    // check has to come before the cast.
    for (auto* body : none)
        EXPECT_EQ(converter.ReadJson(Value::parse(body)), nullptr) << body;

    struct Kind {
        const char* body;
        RewardType type;
    } kinds[] = {{R"({"type":1,"item_ids":[4]})", RewardType::Items},
                 {R"({"type":2,"item_pack_id":9})", RewardType::ItemPack},
                 {R"({"type":3})", RewardType::Pots},
                 {R"({"type":4})", RewardType::DecorationBuilding},
                 {R"({"type":6,"storyline":"fern"})", RewardType::StorylineEntitlement},
                 {R"({"type":20,"section_id":1})", RewardType::WoodlandsExploration}};
    // Several bodies carry only the type, so this also shows that missing members do not stop a
    // record from being made.
    for (auto& k : kinds) {
        auto reward = converter.ReadJson(Value::parse(k.body));
        ASSERT_NE(reward, nullptr) << k.body;
        EXPECT_EQ(reward->Type(), k.type);
    }
}

// The unknown element must stay as a null: two elements in, two out, with the first at index 0.
TEST(RewardsTest, ArrayElementsOfUnknownTypeAreNull) {
    Moments::SpecialGuestMoment moment;
    Json::ReadRecord(Value::parse(R"({"rewards":[{"type":1,"item_ids":[4,5]},{"type":99}]})"), moment);
    ASSERT_EQ(moment.Rewards.size(), 2u);
    auto* items = dynamic_cast<ItemsReward*>(moment.Rewards[0].get());
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->ItemIds, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(moment.Rewards[1], nullptr);
}

TEST(RewardsTest, RecordsWriteTheirTypeFirstAndIgnoreItWhenRead) {
    PotsReward pots;
    pots.PotIds = {1};
    EXPECT_EQ(pots.WriteJson().dump(), R"({"type":3,"pot_ids":[1]})");
    StorylineEntitlement story;
    // The body says type 1, but a record read directly keeps its own kind; only the converter
    // looks at the number.
    story.ReadJson(Value::parse(R"({"type":1,"storyline":"vuzu"})"));
    EXPECT_EQ(story.Type(), RewardType::StorylineEntitlement);
    EXPECT_EQ(story.Storyline, "vuzu");

    RewardConverter converter;
    // Writing through the converter is a programming error and throws, which matches CanWrite
    // being false.
    EXPECT_THROW(converter.WriteJson(Value(), pots), std::logic_error);
    EXPECT_TRUE(converter.CanRead());
    EXPECT_FALSE(converter.CanWrite());
    EXPECT_TRUE(converter.CanConvert(typeid(IReward)));
    // CanConvert compares the exact type, so a class derived from IReward does not count.
    EXPECT_FALSE(converter.CanConvert(typeid(PotsReward)));
}

TEST(RewardsTest, MomentsReadThroughTheirConverterInsideAReply) {
    // The reply's own keys are in Pascal case while those inside Moment are in snake case: each
    // record brings its own naming.
    auto json =
        Value::parse(R"({"Moment":{"type":2,"pathword":"oak","image_id":4,"body_text":"hi","author":"Fern",
        "special_guest_url":"u","rewards":[{"type":3,"pot_ids":[20001]}]},"IsFirstTimeSubmission":true,
        "ZuzidOzavirodor":{"DidContributeToGlobalCount":true,"GlobalCount":7}})");
    auto reply = Json::Read<Endpoints::Moments::SubmitPathword::Response>(json);
    // The body has no error code, so the reply keeps its default of -1.
    EXPECT_EQ(reply.ErrorCode, -1);
    EXPECT_TRUE(reply.IsFirstTimeSubmission);
    ASSERT_TRUE(reply.ZuzidOzavirodor);
    EXPECT_EQ(reply.ZuzidOzavirodor->GlobalCount, 7);
    auto* guest = dynamic_cast<Moments::SpecialGuestMoment*>(reply.Moment.get());
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->Pathword, "oak");
    EXPECT_EQ(guest->ImageId, 4);
    EXPECT_EQ(guest->Author, "Fern");
    ASSERT_EQ(guest->Rewards.size(), 1u);
    EXPECT_EQ(guest->Rewards[0]->Type(), RewardType::Pots);

    Moments::PlayerMoment player;
    player.Pathword = "elm";
    // Members left at their defaults are written too, as 0 and empty strings.
    EXPECT_EQ(player.WriteJson().dump(),
              R"({"type":1,"pathword":"elm","image_id":0,"body_text":"","author":""})");

    auto unknown =
        Json::Read<Endpoints::Moments::SubmitPathword::Response>(Value::parse(R"({"Moment":{"type":9}})"));
    // A moment of unknown type leaves the member empty and the rest of the reply still reads.
    EXPECT_EQ(unknown.Moment, nullptr);
}

} // namespace
} // namespace Orvane::Tessary::Model::Shared
