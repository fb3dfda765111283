#pragma once
// TypeEnumConverter: reads a member declared as an interface by its integer "type". A missing,
// unreadable or unknown type gives no record (an empty member, a null array element), never a
// failed body. Writing is not its job: records write their own members, "type" among them.

#include "game/Model/Json/WireJson.h"

#include <memory>
#include <stdexcept>
#include <typeindex>

namespace Orvane::Tessary::Model::Shared {

template <typename TBase, typename TEnum>
class TypeEnumConverter {
public:
    virtual ~TypeEnumConverter() = default;

    [[noreturn]] void WriteJson(const Json::Value&, const TBase&) const {
        throw std::logic_error("Use default serialization");
    }

    std::shared_ptr<TBase> ReadJson(const Json::Value& json) const {
        if (json.is_null())
            return nullptr;
        if (!json.is_object())
            throw Json::ReadError("expected a JSON object");
        auto type = json.find("type");
        if (type == json.end() || !type->is_number_integer())
            return nullptr;
        int64_t raw = type->get<int64_t>();
        if (raw < INT32_MIN || raw > INT32_MAX)
            return nullptr;
        auto record = NewInstanceForType(static_cast<TEnum>(static_cast<int32_t>(raw)));
        if (!record)
            return nullptr;
        record->ReadJson(json);
        return record;
    }

    bool CanConvert(std::type_index type) const { return type == std::type_index(typeid(TBase)); }
    bool CanRead() const { return true; }
    bool CanWrite() const { return false; }

    virtual std::shared_ptr<TBase> NewInstanceForType(TEnum type) const = 0;
};

} // namespace Orvane::Tessary::Model::Shared
