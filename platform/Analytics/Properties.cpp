/*
 * Implements the map as a plain vector of pairs searched from the front, which keeps the order of
 * first insertion.
 */
#include "platform/Analytics/Properties.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Platform::Analytics {

nlohmann::ordered_json ToJson(const Value& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

// Goes through Set, so a key repeated in the list keeps its first position and takes its last
// value.
Properties::Properties(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries)
        Set(key, value);
}

void Properties::Set(const std::string& key, Value value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

// The pointer refers into the vector; adding or removing a key can invalidate it.
const Value* Properties::Find(const std::string& key) const {
    for (const auto& entry : entries_)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

bool Properties::Remove(const std::string& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    if (it == entries_.end())
        return false;
    entries_.erase(it);
    return true;
}

nlohmann::ordered_json Properties::ToJson() const {
    // Started as an object so that an empty map becomes {} and not null.
    auto out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_)
        out[key] = Analytics::ToJson(value);
    return out;
}

} // namespace Platform::Analytics
