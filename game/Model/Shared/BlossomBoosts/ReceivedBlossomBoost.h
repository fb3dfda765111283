/*
 * Defines a plain value with equality, hashing, printing and a field list, so that it can travel
 * as JSON inside a reply and be kept in hashed containers.
 */
#pragma once
// ReceivedBlossomBoost: one watering a friend gave this player (a value record).

#include "game/Model/Json/WireJson.h"

#include <optional>
#include <string>

namespace Orvane::Tessary::Model::Shared::BlossomBoosts {

class ReceivedBlossomBoost {
public:
    std::string SenderFriendCode;
    std::string GardenEffectId;
    std::optional<int32_t> StickerId;

    ReceivedBlossomBoost() = default;
    ReceivedBlossomBoost(std::string senderFriendCode, std::string gardenEffectId,
                         std::optional<int32_t> stickerId)
        : SenderFriendCode(std::move(senderFriendCode)), GardenEffectId(std::move(gardenEffectId)),
          StickerId(stickerId) {}

    bool operator==(const ReceivedBlossomBoost&) const = default;
    std::string ToString() const;

    // No WireNaming is declared here, so the names travel as they stand, without the snake case of
    // the status records.
    static auto WireFields() {
        return std::make_tuple(Json::Field{"SenderFriendCode", &ReceivedBlossomBoost::SenderFriendCode},
                               Json::Field{"GardenEffectId", &ReceivedBlossomBoost::GardenEffectId},
                               Json::Field{"StickerId", &ReceivedBlossomBoost::StickerId});
    }
};

// The labels and their order follow WireFields: S, fog and 1 print as ReceivedBlossomBoost {
// SenderFriendCode = S, GardenEffectId = fog, StickerId = 1 }.
inline std::string ReceivedBlossomBoost::ToString() const {
    return Json::PrintRecord(*this, "ReceivedBlossomBoost");
}

} // namespace Orvane::Tessary::Model::Shared::BlossomBoosts

// Lets the standard hashed containers take the record as a key; records equal by == must give the
// same hash.
template <>
struct std::hash<Orvane::Tessary::Model::Shared::BlossomBoosts::ReceivedBlossomBoost> {
    size_t operator()(const Orvane::Tessary::Model::Shared::BlossomBoosts::ReceivedBlossomBoost& v) const {
        return Orvane::Tessary::Model::Json::HashRecord(v);
    }
};
