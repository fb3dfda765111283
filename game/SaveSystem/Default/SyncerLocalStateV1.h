#pragma once
// Default::SyncerLocalStateV1 ("SyncerState", version 1, kept on the device only): the last backup
// error, absent when the last backup succeeded.

#include "game/SaveSystem/LocalFileJsonData.h"
#include "game/SaveSystem/UpSyncError.h"

#include <memory>

namespace Orvane::Tessary::SaveSystem::Default {

class SyncerLocalStateV1 final : public LocalFileJsonData<SyncerLocalStateV1> {
public:
    std::string FileKey() const override { return "SyncerState"; }
    int Version() const override { return 1; }

    const std::shared_ptr<UpSyncError>& LastUpSyncError() const { return lastUpSyncError_; }
    // Marks the object dirty when the error object changes (compared by reference).
    void SetLastUpSyncError(std::shared_ptr<UpSyncError> error) { Set(lastUpSyncError_, error); }

    using LocalFileJsonData<SyncerLocalStateV1>::CloneTo;
    void CloneTo(SyncerLocalStateV1& destination) const override;

    nlohmann::ordered_json ToJson() const override;
    void FillFromJson(const nlohmann::json& json) override;

private:
    std::shared_ptr<UpSyncError> lastUpSyncError_;
};

} // namespace Orvane::Tessary::SaveSystem::Default
