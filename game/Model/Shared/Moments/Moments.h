/*
 * Turns JSON objects into moment records and back. A read enters at the Codec at the bottom, which
 * hands the value to MomentConverter; that makes an empty record for the integer type, and the
 * record then fills itself through ReadJson. A write goes straight from the Codec to the record's
 * own WriteJson, without the converter. Both ways rest on WireFields, so a new member also needs
 * an entry in that tuple.
 */
#pragma once
// The shared moment records: the integer "type" picks the record, members travel in snake case.

#include "game/Model/Shared/Rewards/Rewards.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Model::Shared::Moments {

enum class MomentType : int32_t { Unknown = 0, Player = 1, SpecialGuest = 2 };

// The base of the moment records: its four members are common to every kind.
class IMoment {
public:
    virtual ~IMoment() = default;
    virtual MomentType Type() const = 0;
    virtual Json::Value WriteJson() const = 0;
    virtual void ReadJson(const Json::Value& json) = 0;

    std::string Pathword;
    int32_t ImageId = 0;
    std::string BodyText;
    std::string Author;

    static constexpr Json::Naming WireNaming = Json::Naming::SnakeCase;
    // Tuple order is output order, so a player moment is written as type, pathword, image_id,
    // body_text, author.
    static auto BaseFields() {
        return std::make_tuple(
            Json::Field{"Pathword", &IMoment::Pathword}, Json::Field{"ImageId", &IMoment::ImageId},
            Json::Field{"BodyText", &IMoment::BodyText}, Json::Field{"Author", &IMoment::Author});
    }
};

class PlayerMoment final : public IMoment {
public:
    MomentType Type() const override { return MomentType::Player; }
    static auto WireFields() { return BaseFields(); }
    Json::Value WriteJson() const override { return Json::WriteRecord(*this); }
    void ReadJson(const Json::Value& json) override { Json::ReadRecord(json, *this); }
};

class SpecialGuestMoment final : public IMoment {
public:
    std::string SpecialGuestUrl;
    // Elements can be null: a reward of unknown type keeps its place in the list, so test each one
    // before using it.
    std::vector<std::shared_ptr<Rewards::IReward>> Rewards;

    MomentType Type() const override { return MomentType::SpecialGuest; }
    static auto WireFields() {
        return std::tuple_cat(
            BaseFields(),
            std::make_tuple(Json::Field{"SpecialGuestUrl", &SpecialGuestMoment::SpecialGuestUrl},
                            Json::Field{"Rewards", &SpecialGuestMoment::Rewards}));
    }
    Json::Value WriteJson() const override { return Json::WriteRecord(*this); }
    void ReadJson(const Json::Value& json) override { Json::ReadRecord(json, *this); }
};

class MomentConverter final : public TypeEnumConverter<IMoment, MomentType> {
public:
    std::shared_ptr<IMoment> NewInstanceForType(MomentType type) const override {
        switch (type) {
        case MomentType::Player:
            return std::make_shared<PlayerMoment>();
        case MomentType::SpecialGuest:
            return std::make_shared<SpecialGuestMoment>();
        case MomentType::Unknown:
            break;
        }
        // Unknown and numbers outside the enum, such as 9, both end here, and the base ReadJson
        // passes the null on as no record.
        return nullptr;
    }
};

} // namespace Orvane::Tessary::Model::Shared::Moments

namespace Orvane::Tessary::Model::Json {
template <>
struct Codec<std::shared_ptr<Shared::Moments::IMoment>> {
    static Value Write(const std::shared_ptr<Shared::Moments::IMoment>& v) {
        return v ? v->WriteJson() : Value();
    }
    static void Read(const Value& j, std::shared_ptr<Shared::Moments::IMoment>& v) {
        // The old pointer is replaced even when the result is null, so nothing from an earlier
        // read survives.
        v = Shared::Moments::MomentConverter().ReadJson(j);
    }
    static std::shared_ptr<Shared::Moments::IMoment> ReadNull() { return nullptr; }
};
} // namespace Orvane::Tessary::Model::Json
