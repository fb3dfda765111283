#pragma once
// Default::ISyncer: backup to and restore from the backend; the save system forwards to it.

#include "game/SaveSystem/ISaveSystem.h"

namespace Orvane::Tessary::SaveSystem::Default {

class ISyncer {
public:
    virtual ~ISyncer() = default;
    virtual std::shared_ptr<UpSyncError> LastUpSyncError() const = 0;
    // Raised at the end of every up-sync attempt.
    virtual Platform::Event<>& OnUpSyncComplete() = 0;
    virtual void RequestUpSync() = 0;
    virtual void RecordUpSyncError(std::shared_ptr<UpSyncError> error) = 0;
    virtual Platform::Async::Task<Result<>>
    DownSyncAndOverwriteLocalData(const DownSyncOptions& options = {}) = 0;
    virtual Platform::Async::Task<Result<ISaveSystem::RemoteComparisonDetails>>
    GetSyncRemoteComparisonDetails() = 0;
};

} // namespace Orvane::Tessary::SaveSystem::Default
