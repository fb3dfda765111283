/*
 * Defines the reward records and how they pass through JSON as shared IReward pointers. The Codec
 * at the end sends a read to RewardConverter, which picks the class by type, and sends a write to
 * the record itself. RewardRecord supplies Type, WriteJson and ReadJson for every concrete class,
 * which adds only its members and a WireFields tuple. A new kind needs an enumerator, a class and
 * a case in NewInstanceForType.
 */
#pragma once
// The shared reward records: their kind travels as the integer "type", their members in snake case.

#include "game/Model/Shared/TypeEnumConverter.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Model::Shared::Rewards {

// These numbers are the wire values of "type", so changing one makes existing bodies read as
// another record or as none.
enum class RewardType : int32_t {
    Unknown = 0,
    Items = 1,
    ItemPack = 2,
    Pots = 3,
    DecorationBuilding = 4,
    DecorationRoom = 5,
    StorylineEntitlement = 6,
    // The numbering jumps from 6 to 20; a 7 on the wire matches no record and reads as null.
    WoodlandsExploration = 20
};

class IReward {
public:
    virtual ~IReward() = default;
    virtual RewardType Type() const = 0;
    virtual Json::Value WriteJson() const = 0;
    virtual void ReadJson(const Json::Value& json) = 0;
};

// The shared part of every reward record: its constant type and its own members on the wire.
template <typename Derived, RewardType Kind>
class RewardRecord : public IReward {
public:
    static constexpr RewardType TypeValue = Kind;
    static constexpr Json::Naming WireNaming = Json::Naming::SnakeCase;
    RewardType Type() const override { return Kind; }
    // The cast to Derived lets WriteRecord see the concrete WireFields. It is valid only while
    // each class names itself as the first template argument.
    Json::Value WriteJson() const override { return Json::WriteRecord(static_cast<const Derived&>(*this)); }
    void ReadJson(const Json::Value& json) override { Json::ReadRecord(json, static_cast<Derived&>(*this)); }
};

class ItemsReward : public RewardRecord<ItemsReward, RewardType::Items> {
public:
    std::vector<int32_t> ItemIds;
    static auto WireFields() { return std::make_tuple(Json::Field{"ItemIds", &ItemsReward::ItemIds}); }
};

class ItemPackReward : public RewardRecord<ItemPackReward, RewardType::ItemPack> {
public:
    int32_t ItemPackId = 0;
    static auto WireFields() {
        return std::make_tuple(Json::Field{"ItemPackId", &ItemPackReward::ItemPackId});
    }
};

class PotsReward : public RewardRecord<PotsReward, RewardType::Pots> {
public:
    // A body of just {"type":3} still gives a PotsReward, so users must expect an empty list.
    std::vector<int32_t> PotIds;
    static auto WireFields() { return std::make_tuple(Json::Field{"PotIds", &PotsReward::PotIds}); }
};

class DecorationBuildingReward
    : public RewardRecord<DecorationBuildingReward, RewardType::DecorationBuilding> {
public:
    int32_t BuildingId = 0;
    static auto WireFields() {
        return std::make_tuple(Json::Field{"BuildingId", &DecorationBuildingReward::BuildingId});
    }
};

// Needs both ids to name a room: {"type":5,"building_id":2,"room_id":3} gives BuildingId 2 and
// RoomId 3.
class DecorationRoomReward : public RewardRecord<DecorationRoomReward, RewardType::DecorationRoom> {
public:
    int32_t BuildingId = 0;
    int32_t RoomId = 0;
    static auto WireFields() {
        return std::make_tuple(Json::Field{"BuildingId", &DecorationRoomReward::BuildingId},
                               Json::Field{"RoomId", &DecorationRoomReward::RoomId});
    }
};

// Shares its name with an enumerator; the scoped enum keeps the two apart.
class StorylineEntitlement : public RewardRecord<StorylineEntitlement, RewardType::StorylineEntitlement> {
public:
    std::string Storyline;
    static auto WireFields() {
        return std::make_tuple(Json::Field{"Storyline", &StorylineEntitlement::Storyline});
    }
};

class WoodlandsExplorationReward
    : public RewardRecord<WoodlandsExplorationReward, RewardType::WoodlandsExploration> {
public:
    int32_t SectionId = 0;
    static auto WireFields() {
        return std::make_tuple(Json::Field{"SectionId", &WoodlandsExplorationReward::SectionId});
    }
};

class RewardConverter final : public TypeEnumConverter<IReward, RewardType> {
public:
    std::shared_ptr<IReward> NewInstanceForType(RewardType type) const override;
};

} // namespace Orvane::Tessary::Model::Shared::Rewards

namespace Orvane::Tessary::Model::Json {
template <>
struct Codec<std::shared_ptr<Shared::Rewards::IReward>> {
    static Value Write(const std::shared_ptr<Shared::Rewards::IReward>& v) {
        // An empty pointer is written as a default Value, since there is no record to ask.
        return v ? v->WriteJson() : Value();
    }
    static void Read(const Value& j, std::shared_ptr<Shared::Rewards::IReward>& v) {
        v = Shared::Rewards::RewardConverter().ReadJson(j);
    }
    static std::shared_ptr<Shared::Rewards::IReward> ReadNull() { return nullptr; }
};
} // namespace Orvane::Tessary::Model::Json
