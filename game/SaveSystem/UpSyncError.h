#pragma once
// SaveSystem::UpSyncError: the last backup error, kept across runs in the syncer's save object.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Orvane::Tessary::SaveSystem {

class UpSyncError {
public:
    std::optional<std::string> ErrorCode;
    std::optional<std::string> ErrorMessage;

    std::shared_ptr<UpSyncError> Clone() const { return std::make_shared<UpSyncError>(*this); }

    // Members left out when absent.
    nlohmann::ordered_json ToJson() const;
    // Fills from a JSON object; members the text lacks keep their values.
    void FillFromJson(const nlohmann::json& json);
};

} // namespace Orvane::Tessary::SaveSystem
