/*
 * Carries the data of two blossom-boost calls: the reply that hands over the received boosts, and
 * the payload that applies one to a friend. Code builds the reply through ErrorOf or ResultOf,
 * which keep the error code and the list in step, while the Json reader fills a default one from
 * the body. The payload is a value record with equality, hashing and printing.
 */
#pragma once
// The records of the blossom-boost functions.

#include "game/Model/Shared/BlossomBoosts/ReceivedBlossomBoost.h"
#include "game/Model/Shared/Endpoints/ResponseBase.h"
#include "game/Model/Social/Shared/ClientPlayerStatus.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Model::Shared::Endpoints::BlossomBoosts {

namespace GetAndResetReceivedBlossomBoosts {
class Response : public ResponseBase {
public:
    // Empty means that no list was given, as in a reply from ErrorOf; ResultOf with no boosts
    // holds an empty vector instead.
    std::optional<std::vector<Shared::BlossomBoosts::ReceivedBlossomBoost>> ReceivedBlossomBoosts;

    // A reply read without ErrorCode fails (0).
    Response() = default;
    // A failed reply with a social error code and no list.
    static Response ErrorOf(Social::Shared::ErrorCodes code) {
        Response r;
        // NotFriends, for example, is stored as 16, which counts as failure because it is not
        // below 0.
        r.ErrorCode = static_cast<int32_t>(code);
        return r;
    }
    // A successful reply with the list.
    static Response ResultOf(std::vector<Shared::BlossomBoosts::ReceivedBlossomBoost> boosts) {
        Response r;
        // Needed because the default constructor leaves 0, which would mark the reply as failed.
        r.ErrorCode = -1;
        r.ReceivedBlossomBoosts = std::move(boosts);
        return r;
    }

    static auto WireFields() {
        // BaseFields must be joined in, or Error and ErrorCode would be neither read nor written.
        return std::tuple_cat(BaseFields(), std::make_tuple(Json::Field{"ReceivedBlossomBoosts",
                                                                        &Response::ReceivedBlossomBoosts}));
    }
};
} // namespace GetAndResetReceivedBlossomBoosts

namespace ApplyBlossomBoost {
// The payload of "BlossomBoostsApplyBlossomBoost" (an absent sticker is left out of the body).
class RequestPayload {
public:
    std::string RecipientFriendCode;
    std::string GardenEffectId;
    std::optional<int32_t> StickerId;

    RequestPayload() = default;
    RequestPayload(std::string recipientFriendCode, std::string gardenEffectId,
                   std::optional<int32_t> stickerId)
        : RecipientFriendCode(std::move(recipientFriendCode)), GardenEffectId(std::move(gardenEffectId)),
          StickerId(stickerId) {}

    bool operator==(const RequestPayload&) const = default;
    std::string ToString() const;

    static auto WireFields() {
        return std::make_tuple(Json::Field{"RecipientFriendCode", &RequestPayload::RecipientFriendCode},
                               Json::Field{"GardenEffectId", &RequestPayload::GardenEffectId},
                               Json::Field{"StickerId", &RequestPayload::StickerId});
    }
};

inline std::string RequestPayload::ToString() const {
    return Json::PrintRecord(*this, "RequestPayload");
}
} // namespace ApplyBlossomBoost

} // namespace Orvane::Tessary::Model::Shared::Endpoints::BlossomBoosts

// Must agree with ==: two payloads with F1, sun and 3 hash alike and take one place in a set.
template <>
struct std::hash<
    Orvane::Tessary::Model::Shared::Endpoints::BlossomBoosts::ApplyBlossomBoost::RequestPayload> {
    size_t operator()(
        const Orvane::Tessary::Model::Shared::Endpoints::BlossomBoosts::ApplyBlossomBoost::RequestPayload& v)
        const {
        return Orvane::Tessary::Model::Json::HashRecord(v);
    }
};
