#pragma once
// Message: one anonymous letter, and the letters' categories and reply codes (snake case).

#include "game/Model/Json/WireJson.h"

#include <string>

namespace Orvane::Tessary::Model::Rivivi::Shared {

enum class MessageCategory : int32_t {
    Unknown = 0,
    Comfort = 1,
    Commiseration = 2,
    Distraction = 3,
    Encouragement = 4,
    Validation = 5,
    Celebration = 6
};

enum class ErrorCodes : int32_t {
    Unknown = 0,
    RiviviIsClosed = 50,
    SentMessageExceededCharacterLimit = 100,
    SentMessageExceededPlayerLimit = 101,
    ReceivedMessageExceededPlayerLimit = 102
};

class Message {
public:
    Platform::Core::Guid Id;
    int32_t PaperId = 0;
    int32_t EnvelopeId = 0;
    int32_t SealId = 0;
    MessageCategory Category = MessageCategory::Unknown;
    std::string Text;

    bool operator==(const Message&) const = default;

    // A real id, no negative ids, a defined category and some visible text.
    bool IsValidLooking() const;

    static constexpr Json::Naming WireNaming = Json::Naming::SnakeCase;
    static auto WireFields() {
        return std::make_tuple(
            Json::Field{"Id", &Message::Id}, Json::Field{"PaperId", &Message::PaperId},
            Json::Field{"EnvelopeId", &Message::EnvelopeId}, Json::Field{"SealId", &Message::SealId},
            Json::Field{"Category", &Message::Category}, Json::Field{"Text", &Message::Text});
    }
};

} // namespace Orvane::Tessary::Model::Rivivi::Shared
