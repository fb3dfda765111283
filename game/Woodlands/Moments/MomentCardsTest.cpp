// The game's moment cards: made from their wire records by the conversion factory and back, a record
// of the other kind refused, a special guest's rewards kept absent when the record has none.
#include "game/Network/Moments/MomentsTestSupport.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Woodlands::Moments {
namespace {

namespace Shared = Model::Shared::Moments;
using Network::Moments::Testing::HeldReward;

// Turns JSON text into a wire record through the shared converter. In these tests a "type" of 1
// ends up as a PlayerMoment and a "type" of 2 as a SpecialGuestMoment.
std::shared_ptr<Shared::IMoment> WireMomentFrom(const char* json) {
    return Shared::MomentConverter().ReadJson(Model::Json::Value::parse(json));
}

TEST(MomentCards, APlayersMomentGoesBothWaysMemberByMember) {
    Network::Moments::Testing::MomentConversion conversion;
    auto wire = WireMomentFrom(
        R"({"type":1,"pathword":"Meadow","image_id":2,"body_text":"A held door","author":"Tobin"})");
    auto card = conversion.converter->Convert(*wire);
    // ASSERT rather than EXPECT, because the lines below dereference the card and must not run on
    // a null one.
    ASSERT_NE(dynamic_cast<PlayerMoment*>(card.get()), nullptr);
    EXPECT_EQ(card->Pathword(), "Meadow");
    EXPECT_EQ(card->ImageId(), 2);
    EXPECT_EQ(card->BodyText(), "A held door");
    EXPECT_EQ(card->Author(), "Tobin");
    auto back = conversion.converter->Convert(*card);
    ASSERT_NE(back, nullptr);
    // Comparing the written JSON of both records covers whatever WriteJson emits in one check,
    // instead of listing the members again.
    EXPECT_EQ(back->WriteJson(), wire->WriteJson());
}

TEST(MomentCards, ASpecialGuestsMomentKeepsItsLinkAndRewards) {
    Network::Moments::Testing::MomentConversion conversion;
    auto wire =
        WireMomentFrom(R"({"type":2,"pathword":"Lantern","image_id":4,"body_text":"Light","author":"Guest",
        "special_guest_url":"https://example.org/a","rewards":[{"type":1,"item_ids":[235]},{"type":9},
        {"type":1,"item_ids":[238]}]})");
    auto card = conversion.converter->Convert(*wire);
    auto* guest = dynamic_cast<SpecialGuestMoment*>(card.get());
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->SpecialGuestUrl, "https://example.org/a");
    ASSERT_TRUE(guest->Rewards.has_value());
    ASSERT_EQ(guest->Rewards->size(), 2u) << "a reward of an unknown type is left out";
    // Three rewards go in and the one of type 9 is dropped, so index 1 holds the third wire
    // reward. Finding 238 there, not 235, shows that the order of the remaining rewards is kept.
    auto* second = dynamic_cast<HeldReward*>(guest->Rewards->at(1).get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Model::Json::Write(second->Record), (Model::Json::Value{{"type", 1}, {"item_ids", {238}}}));
    auto back = std::dynamic_pointer_cast<Shared::SpecialGuestMoment>(conversion.converter->Convert(*card));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Rewards.size(), 2u);
    EXPECT_EQ(back->Pathword, "Lantern");
}

TEST(MomentCards, AbsentRewardsStayAbsent) {
    Network::Moments::Testing::MomentConversion conversion;
    // The record has no "rewards" key at all. The optional must then be empty, which is a
    // different state from a list with no entries.
    auto card = conversion.converter->Convert(*WireMomentFrom(R"({"type":2,"pathword":"Campfire"})"));
    auto* guest = dynamic_cast<SpecialGuestMoment*>(card.get());
    ASSERT_NE(guest, nullptr);
    EXPECT_FALSE(guest->Rewards.has_value());
}

TEST(MomentCards, ARecordOfTheOtherKindIsABadCastAndChangesNothing) {
    Network::Moments::Testing::MomentConversion conversion;
    auto player = conversion.container->Instantiate<PlayerMoment>();
    auto guest = conversion.container->Instantiate<SpecialGuestMoment>();
    // Only the guest card is filled before the refused calls. Its old pathword must survive the
    // failed PopulateFrom, while the untouched player card must still have an empty one, so a
    // partial write to either would show.
    guest->PopulateFrom(*WireMomentFrom(R"({"type":2,"pathword":"Campfire"})"));
    EXPECT_THROW(player->PopulateFrom(*WireMomentFrom(R"({"type":2,"pathword":"Lantern"})")), std::bad_cast);
    EXPECT_THROW(guest->PopulateFrom(*WireMomentFrom(R"({"type":1,"pathword":"Meadow"})")), std::bad_cast);
    EXPECT_EQ(guest->Pathword(), "Campfire");
    EXPECT_EQ(player->Pathword(), "");
}

} // namespace
} // namespace Orvane::Tessary::Woodlands::Moments
