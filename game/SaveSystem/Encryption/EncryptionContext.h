#pragma once
// Encryption::EncryptionContext: how a data file is encrypted, as its metadata names it.
// Version is the cipher version ("classic", "aesRandomIV"); Data is cipher-specific (the random
// vector as Base64 text for "aesRandomIV").

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Orvane::Tessary::SaveSystem::Encryption {

// A JSON value that may be absent, read like std::optional. It holds the value apart, so that the
// many files that pass a context around need only the JSON declarations.
class OptionalJson {
public:
    OptionalJson();
    OptionalJson(std::nullopt_t) : OptionalJson() {} // NOLINT: as std::optional
    OptionalJson(const nlohmann::json& value);       // NOLINT: a value converts, as into std::optional
    OptionalJson(const std::optional<nlohmann::json>& value); // NOLINT
    OptionalJson(const OptionalJson& other);
    OptionalJson(OptionalJson&& other) noexcept;
    OptionalJson& operator=(const OptionalJson& other);
    OptionalJson& operator=(OptionalJson&& other) noexcept;
    ~OptionalJson();

    bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const nlohmann::json& operator*() const { return *value_; }
    const nlohmann::json* operator->() const { return value_.get(); }
    void reset();

    friend bool operator==(const OptionalJson& a, const OptionalJson& b);
    friend bool operator==(const OptionalJson& a, const nlohmann::json& b);

private:
    std::unique_ptr<nlohmann::json> value_;
};

struct EncryptionContext {
    std::optional<std::string> Version;
    OptionalJson Data;
};

} // namespace Orvane::Tessary::SaveSystem::Encryption
