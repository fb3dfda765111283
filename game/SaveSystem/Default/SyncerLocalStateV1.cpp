#include "game/SaveSystem/Default/SyncerLocalStateV1.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::SaveSystem::Default {

void SyncerLocalStateV1::CloneTo(SyncerLocalStateV1& destination) const {
    destination.lastUpSyncError_ = lastUpSyncError_ ? lastUpSyncError_->Clone() : nullptr;
}

nlohmann::ordered_json SyncerLocalStateV1::ToJson() const {
    auto out = nlohmann::ordered_json::object();
    if (lastUpSyncError_)
        out["lastUpSyncError"] = lastUpSyncError_->ToJson();
    return out;
}

void SyncerLocalStateV1::FillFromJson(const nlohmann::json& json) {
    if (!json.is_object())
        return;
    auto it = json.find("lastUpSyncError");
    if (it == json.end())
        return;
    if (it->is_null()) {
        lastUpSyncError_.reset();
        return;
    }
    auto error = std::make_shared<UpSyncError>();
    error->FillFromJson(*it);
    lastUpSyncError_ = std::move(error);
}

} // namespace Orvane::Tessary::SaveSystem::Default
