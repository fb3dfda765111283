/*
 * Turns the "Data" of a redeem reply into the record class its "type" names, and writes item
 * bundles back. JsonConverter::Read settles the kind first, by number or through TypeFromName, and
 * only then builds the record. The VoucherType codec at the end applies the same range and name
 * rules wherever a kind is a plain member, but it accepts Unknown, which Read refuses.
 */
#include "game/Network/Voucher/VoucherData.h"

#include "game/SaveSystem/TypeName.h"

#include <stdexcept>

namespace Orvane::Tessary::Voucher {

std::optional<Type> TypeFromName(std::string_view name) {
    // A new kind has to be added to this list, and to the upper bounds that use ItemBundle below,
    // before it can be read.
    for (Type type : {Type::Unknown, Type::ReferralCode, Type::ItemBundle})
        if (Model::Json::EqualsIgnoreCase(name, Analytics::NameOf(type)))
            return type;
    return std::nullopt;
}

} // namespace Orvane::Tessary::Voucher

namespace Orvane::Tessary::Voucher::Data {

namespace {

using Model::Json::ReadError;
using Model::Json::Value;

// A string is given without its JSON quotes, so messages show 'unknown' and not '"unknown"'; other
// tokens appear as their JSON, such as '0'.
std::string TextOf(const Value& token) {
    return token.is_string() ? token.get<std::string>() : token.dump();
}

} // namespace

std::shared_ptr<Base> JsonConverter::Read(const Value& json) {
    if (json.is_null())
        return nullptr;
    if (!json.is_object())
        throw ReadError("invalid token!");
    // The key must be exactly "type"; an object with only "Type" counts as having no kind.
    auto it = json.find("type");
    if (it == json.end())
        throw ReadError("type not specified");
    const Value& token = *it;
    Voucher::Type type = Voucher::Type::Unknown;
    if (token.is_number_integer()) {
        auto raw = Platform::JsonInput::WholeNumber<int32_t>(token);
        // The range is checked before the cast, since 3 or -1 would become an enum value that
        // names no kind. An empty raw means the number does not fit 32 bits.
        if (!raw || *raw < 0 || *raw > static_cast<int32_t>(Voucher::Type::ItemBundle))
            throw ReadError("voucher type out of range: " + token.dump());
        type = static_cast<Voucher::Type>(*raw);
    } else if (token.is_string()) {
        auto named = TypeFromName(token.get<std::string>());
        if (!named)
            throw ReadError("invalid voucher type enum value: '" + token.get<std::string>() + "'");
        type = *named;
    } else {
        throw ReadError("invalid voucher type enum value: '" + token.dump() + "'");
    }
    switch (type) {
    case Voucher::Type::ReferralCode:
        return std::make_shared<ReferralCode>();
    case Voucher::Type::ItemBundle: {
        auto bundle = std::make_shared<ItemBundle>();
        // Fills the bundle from this same object, so its Valid is the one inside "Data", not the
        // reply's outer member.
        Model::Json::ReadInto(json, *bundle);
        return bundle;
    }
    case Voucher::Type::Unknown:
        break;
    }
    throw ReadError("cannot parse unknown vouchers: '" + TextOf(token) + "'");
}

Value JsonConverter::Write(const Base& data) {
    auto* bundle = dynamic_cast<const ItemBundle*>(&data);
    if (!bundle)
        throw std::invalid_argument("Unknown type: " + SaveSystem::TypeNameOf(typeid(data)));
    Value out = Model::Json::WriteRecord(*bundle);
    // Replaces the number 2 that the codec wrote for the kind with its name; Read accepts both
    // forms.
    out["type"] = "ItemBundle";
    return out;
}

} // namespace Orvane::Tessary::Voucher::Data

namespace Orvane::Tessary::Model::Json {

void Codec<Analytics::VoucherType>::Read(const Value& j, Analytics::VoucherType& v) {
    if (j.is_string()) {
        auto named = Voucher::TypeFromName(j.get<std::string>());
        if (!named)
            throw ReadError("invalid voucher type enum value: '" + j.get<std::string>() + "'");
        v = *named;
        return;
    }
    int32_t raw = 0;
    Codec<int32_t>::Read(j, raw);
    // Throws before v is assigned, so a bad kind leaves the target as it was.
    if (raw < 0 || raw > static_cast<int32_t>(Analytics::VoucherType::ItemBundle))
        throw ReadError("voucher type out of range: " + std::to_string(raw));
    v = static_cast<Analytics::VoucherType>(raw);
}

} // namespace Orvane::Tessary::Model::Json
