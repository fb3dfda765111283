#pragma once
// The data of a redeemed voucher, and its JSON form.
//
//   Voucher::Type              the kind of a voucher (the analytics kind, under its own name here)
//   Voucher::Data::Base        what every redeemed voucher carries: Valid and its kind
//   Voucher::Data::ItemBundle  a bundle of items (id and count per entry)
//   Voucher::Data::ReferralCode a referral code: nothing beyond the fact of success
//   Voucher::Data::JsonConverter reads and writes the "Data" member of a redeem reply
// Callers tell the kind of a redeemed voucher by the class of its record.

#include "game/Analytics/Types.h"
#include "game/Model/Json/WireJson.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Voucher {

using Type = Analytics::VoucherType;

// The kind named by `name` ignoring letter case; none for a text that names no kind.
std::optional<Type> TypeFromName(std::string_view name);

} // namespace Orvane::Tessary::Voucher

namespace Orvane::Tessary::Voucher::Data {

class Base {
public:
    virtual ~Base() = default;

    bool Valid = false;
    Voucher::Type Type = Voucher::Type::Unknown;

protected:
    Base() = default;
    explicit Base(Voucher::Type type) : Type(type) {}
    Base(const Base&) = default;
    Base& operator=(const Base&) = default;
};

class ItemBundle final : public Base {
public:
    struct Item {
        int32_t Id = 0;     // the item's id
        uint32_t Count = 0; // how many
        bool operator==(const Item&) const = default;
        static auto WireFields() {
            return std::make_tuple(Model::Json::Field{"Id", &Item::Id},
                                   Model::Json::Field{"Count", &Item::Count});
        }
    };

    std::vector<Item> Items;

    ItemBundle() : Base(Voucher::Type::ItemBundle) {}

    static auto WireFields() {
        return std::make_tuple(Model::Json::Field{"Items", &ItemBundle::Items},
                               Model::Json::Field{"Valid", &ItemBundle::Valid},
                               Model::Json::Field{"type", &ItemBundle::Type});
    }
};

class ReferralCode final : public Base {
public:
    ReferralCode() : Base(Voucher::Type::ReferralCode) {}
};

// Reading: null gives none; an object's "type" (an integer, or a kind's name in any case) picks the
// record; every fault is a Model::Json::ReadError with the messages below. Writing: item bundles
// only, as their members plus "type" = "ItemBundle"; another record throws std::invalid_argument.
struct JsonConverter {
    static std::shared_ptr<Base> Read(const Model::Json::Value& json);
    static Model::Json::Value Write(const Base& data);
};

} // namespace Orvane::Tessary::Voucher::Data

namespace Orvane::Tessary::Model::Json {

// A kind travels as an integer; it is read from an integer or from its name in any letter case.
template <>
struct Codec<Analytics::VoucherType> {
    static Value Write(Analytics::VoucherType v) { return static_cast<int32_t>(v); }
    static void Read(const Value& j, Analytics::VoucherType& v);
};

template <>
struct Codec<std::shared_ptr<Voucher::Data::Base>> {
    static Value Write(const std::shared_ptr<Voucher::Data::Base>& v) {
        return v ? Voucher::Data::JsonConverter::Write(*v) : Value(nullptr);
    }
    static void Read(const Value& j, std::shared_ptr<Voucher::Data::Base>& v) {
        v = Voucher::Data::JsonConverter::Read(j);
    }
};

} // namespace Orvane::Tessary::Model::Json
