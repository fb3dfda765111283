#pragma once
// SaveSystem::ISaveSystem: the facade of the versioned save layer: the start-up load, readiness,
// the saver's state, and the backup requests forwarded to the syncer.

#include "game/SaveSystem/UpSyncError.h"
#include "game/Util/Result.h"
#include "platform/Async/Task.h"
#include "platform/Core/DateTime.h"
#include "platform/Core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Orvane::Tessary::SaveSystem {

// What a restore from the backend does beyond overwriting the local saves (the account-switch path).
struct DownSyncOptions {
    // The custom id the device takes on with the restored saves: written into "AccountInfo.dat"
    // inside the staged commit, so the files and the id change together or not at all.
    std::optional<std::string> AdoptCustomId;
    // The sign-in the restored account is linked with ("LinkedAccount"), written the same way: the
    // game's own writes are refused from the restore until the restart.
    std::optional<std::string> AdoptLinkedAccount;
    // A backup without any key is accepted: every local save goes and the device starts fresh as
    // that account. A partial backup is refused all the same.
    bool AcceptEmptyBackup = false;
};

class ISaveSystem {
public:
    enum class LoadState : int32_t { WaitingForLoad = 0, Loading = 1, Ready = 2, Failed = 3 };
    enum class SaveState : int32_t { Idle = 0, WaitingForSave = 1, Saving = 2, Failed = 3, ShutDown = 4 };

    struct RemoteComparisonDetails {
        std::optional<std::string> CurrentPlantName;
        std::optional<int32_t> DogTreatAmount;
        std::optional<Platform::Core::DateTime> LastSyncTime;
    };

    virtual ~ISaveSystem() = default;

    virtual LoadState LocalLoadState() const = 0;
    // Calls the callback now when the load is ready, else once when it becomes ready (never when
    // it fails).
    virtual void OnLocalLoadReadyOrNow(std::function<void()> callback) = 0;
    // The same for a failed load.
    virtual void OnLocalLoadFailedOrNow(std::function<void()> callback) = 0;
    virtual SaveState LocalSaveState() const = 0;
    // Raised after every change of the saver's state, once Bootstrap has run.
    virtual Platform::Event<SaveState>& OnLocalSaveStateChanged() = 0;
    // Starts the load; completes with the final load state, Ready or Failed. A load can fail
    // after this returns (the save of migrated data failed), so callers check the result.
    virtual Platform::Async::Task<LoadState> Bootstrap() = 0;
    virtual void SaveASAP() = 0;
    virtual std::shared_ptr<UpSyncError> LastUpSyncError() const = 0;
    virtual Platform::Event<>& OnUpSyncComplete() = 0;
    virtual void RequestUpSync() = 0;
    virtual void RecordUpSyncError(std::shared_ptr<UpSyncError> error) = 0;
    virtual Platform::Async::Task<Result<>>
    DownSyncAndOverwriteLocalData(const DownSyncOptions& options = {}) = 0;
    virtual Platform::Async::Task<Result<RemoteComparisonDetails>> GetSyncRemoteComparisonDetails() = 0;
    // Why the load ended "Failed": the file and the reason, paths relative to the data folder.
    // Empty while the load has not failed.
    virtual std::string LocalLoadFailure() const { return {}; }
    // Why the last save failed on the disk, in the system's words ("No space left on device"); empty
    // when it did not.
    virtual std::string LocalSaveFailureCause() const { return {}; }
};

const char* NameOf(ISaveSystem::LoadState state);
const char* NameOf(ISaveSystem::SaveState state);

} // namespace Orvane::Tessary::SaveSystem
