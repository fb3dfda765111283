/*
 * Implements OptionalJson as the sole owner of a heap value: a copy gets its own JSON, and a null
 * pointer stands for absent. The special members are defined here because unique_ptr needs the
 * complete JSON type to delete it, and the header only declares that type.
 */
#include "game/SaveSystem/Encryption/EncryptionContext.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Orvane::Tessary::SaveSystem::Encryption {

OptionalJson::OptionalJson() = default;
// A JSON null counts as a present value, unlike std::nullopt.
OptionalJson::OptionalJson(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
OptionalJson::OptionalJson(const std::optional<nlohmann::json>& value)
    : value_(value ? std::make_unique<nlohmann::json>(*value) : nullptr) {}
OptionalJson::OptionalJson(const OptionalJson& other)
    : value_(other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr) {}
OptionalJson::OptionalJson(OptionalJson&& other) noexcept = default;
OptionalJson& OptionalJson::operator=(const OptionalJson& other) {
    if (this != &other)
        value_ = other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr;
    return *this;
}
OptionalJson& OptionalJson::operator=(OptionalJson&& other) noexcept = default;
OptionalJson::~OptionalJson() = default;

void OptionalJson::reset() {
    value_.reset();
}

bool operator==(const OptionalJson& a, const OptionalJson& b) {
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// Absent equals no JSON value, not even null.
bool operator==(const OptionalJson& a, const nlohmann::json& b) {
    return a && *a == b;
}

} // namespace Orvane::Tessary::SaveSystem::Encryption
