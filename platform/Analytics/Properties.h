#pragma once
// Properties: the event and user-property maps handed to the analytics vendors' clients.
//
// - Value: one property value (text, signed or unsigned 32-bit integer, flag, list of text).
// - Properties: keys with values, kept in the order they were first added (the vendors' maps do not
//   care about order, but a fixed order makes recordings and logs comparable).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform::Analytics {

using Value = std::variant<std::string, int32_t, uint32_t, bool, std::vector<std::string>>;

nlohmann::ordered_json ToJson(const Value& value);

class Properties {
public:
    using Entry = std::pair<std::string, Value>;

    Properties() = default;
    Properties(std::initializer_list<Entry> entries);

    // Adds the key at the end, or replaces the value of an existing key in place.
    void Set(const std::string& key, Value value);
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    const Value* Find(const std::string& key) const;
    bool Remove(const std::string& key);
    void Clear() { entries_.clear(); }

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const Properties& o) const = default;

    nlohmann::ordered_json ToJson() const;

private:
    std::vector<Entry> entries_;
};

using TextProperties = std::vector<std::pair<std::string, std::string>>;

} // namespace Platform::Analytics
