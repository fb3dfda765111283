/*
 * Converts two optional strings to and from JSON. On reading, a missing key keeps the field while
 * an explicit null clears it.
 */
#include "game/SaveSystem/UpSyncError.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::SaveSystem {

nlohmann::ordered_json UpSyncError::ToJson() const {
    auto out = nlohmann::ordered_json::object();
    if (ErrorCode)
        out["ErrorCode"] = *ErrorCode;
    if (ErrorMessage)
        out["ErrorMessage"] = *ErrorMessage;
    return out;
}

void UpSyncError::FillFromJson(const nlohmann::json& json) {
    // Any other JSON value, null included, leaves both fields as they were.
    if (!json.is_object())
        return;
    // A value that is neither null nor a string makes get throw.
    auto text = [&](const char* key, std::optional<std::string>& field) {
        auto it = json.find(key);
        if (it == json.end())
            return;
        if (it->is_null())
            field.reset();
        else
            field = it->get<std::string>();
    };
    text("ErrorCode", ErrorCode);
    text("ErrorMessage", ErrorMessage);
}

} // namespace Orvane::Tessary::SaveSystem
