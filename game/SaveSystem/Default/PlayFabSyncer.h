#pragma once
// Default::PlayFabSyncer: the player's backup in the backend's player data, one private key per file.
//
// Up-sync: the in-use classic files (table order, JSON re-printed compact in the classic layout,
// text files as decrypted; the account record without its "CustomID"), then each synced save object's data
// and ".meta" texts, sent 10 keys per request, all requests at once; once every request succeeded, the
// account record's `SaveFilesLastSynced` and the key "LastSyncTime" (ISO-8601 local time with its offset).
// Down-sync: the whole backup, checked complete and every record read as the start-up reads it
// before anything changes, staged, then moved into
// place (RestoreStaging); the device keeps its own account record with `AreSaveFilesCorrupted`
// false. Summary: the plant name, Vor Adivis and backup time of a backup.
//
// The account record's custom id is the login secret and never leaves the device; the uploaded texts
// are still the player's private backup: no key's value is ever logged, put in a breadcrumb or shown. Backend
// callbacks hold the syncer weakly. Main thread only. Make it with std::make_shared.

#include "game/Backend/AccountManager/IManager.h"
#include "game/SaveSystem/Default/ISyncer.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Clock.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GameAccount;

namespace Orvane::Tessary::SaveSystem::Default {

class Saver;
class SyncerLocalStateV1;

// The backup lacks what a restore needs, or holds a record that would not load; nothing was changed.
class IncompleteBackupError : public std::runtime_error {
public:
    static constexpr const char* Text = "The backup is empty or incomplete; nothing was restored.";
    IncompleteBackupError() : std::runtime_error(Text) {}
    // A record of the backup (named by its file, never quoted) does not load.
    explicit IncompleteBackupError(const std::string& record)
        : std::runtime_error("The backup's \"" + record + "\" does not load; nothing was restored."),
          record_(record) {}
    // The file name of the record that does not load; empty for a backup that lacks something.
    const std::string& Record() const { return record_; }

private:
    std::string record_;
};

class PlayFabSyncer final : public ISyncer, public std::enable_shared_from_this<PlayFabSyncer> {
public:
    static constexpr const char* TelemetryCategory = "SaveSystem.Default.PlayFabSyncer";
    static constexpr size_t NumberOfKeysPerUpload = 10;
    static constexpr const char* PlantSaveFileName = "PlantSave.dat";
    static constexpr const char* GameStateFileName = "GameStateNew.dat";
    static constexpr const char* LastSyncTimeKey = "LastSyncTime";

    using ObjectsSource = std::function<std::vector<std::shared_ptr<ISaveSystemData>>()>;
    using UploadList = std::vector<std::pair<std::string, std::string>>;

    // What the syncer reaches on first use (the container resolves them lazily).
    struct Services {
        std::function<std::shared_ptr<AccountManager::IManager>()> accountManager;
        // The device's loaded account record; none leaves its file as it is.
        std::function<std::shared_ptr<GameAccount>()> accountRecord;
        // The device clock; the system clock when null.
        std::shared_ptr<const Platform::Core::IClock> clock;
    };

    PlayFabSyncer(std::shared_ptr<Platform::Backend::IClient> client,
                  std::shared_ptr<Telemetry::IBackend> telemetry, std::shared_ptr<Saver> saver,
                  std::shared_ptr<SyncerLocalStateV1> localState, ObjectsSource saveObjects,
                  Services services);

    std::shared_ptr<UpSyncError> LastUpSyncError() const override;
    Platform::Event<>& OnUpSyncComplete() override { return onUpSyncComplete_; }
    void RequestUpSync() override;
    void RecordUpSyncError(std::shared_ptr<UpSyncError> error) override;
    // The error object's form: a backend error by its code name and report, anything else as
    // "Unknown" and its text.
    void RecordUpSyncError(const std::exception_ptr& error);
    static std::shared_ptr<UpSyncError> UpSyncErrorFor(const std::exception_ptr& error);
    // Throws InvalidOperationError while another down-sync runs. Adopting a custom id needs the
    // account record (refused without one).
    Platform::Async::Task<Result<>>
    DownSyncAndOverwriteLocalData(const DownSyncOptions& options = {}) override;
    Platform::Async::Task<Result<ISaveSystem::RemoteComparisonDetails>>
    GetSyncRemoteComparisonDetails() override;
    // From the player data included in a login result; none when it carries none. No request.
    std::optional<ISaveSystem::RemoteComparisonDetails>
    GetSyncRemoteComparisonDetails(const Platform::Backend::LoginResult& loginResult) const;

    // The summary of a backup's keys; each part absent when its key is missing or unreadable.
    ISaveSystem::RemoteComparisonDetails
    FillComparisonDetails(const std::map<std::string, Platform::Backend::UserDataRecord>& data) const;
    // The (key, text) pairs an up-sync sends, in order. Throws when a classic file cannot be
    // decrypted.
    UploadList BuildUploadList();

    // "LastSyncTime": written as ISO-8601 round-trip text of the local time with its offset; read
    // as that, else as "MM/dd/yyyy HH:mm:ss" (older backups); none otherwise.
    static std::string FormatLastSyncTime(const Platform::Core::DateTime& localTime);
    static std::optional<Platform::Core::DateTime> ParseLastSyncTime(std::string_view text);

    bool UpSyncInProgress() const { return upSyncInProgress_; }
    bool DownSyncInProgress() const { return downSyncInProgress_; }

private:
    using UserData = std::map<std::string, Platform::Backend::UserDataRecord>;
    struct RestorePlan;

    void SendUploads(const UploadList& list);
    void HandleUploadReply(const std::optional<Platform::Backend::Error>& error);
    void TryConcludeUpSync();
    void WriteLastSyncDate();
    Result<> ApplyDownload(const UserData& data, const DownSyncOptions& options);
    RestorePlan PlanRestore(const UserData& data, bool acceptEmpty);
    void StageAndCommit(const RestorePlan& plan, const DownSyncOptions& options);
    std::vector<std::shared_ptr<ISaveSystemData>> SyncedObjects();
    Platform::Core::DateTime LocalNow() const;
    void Breadcrumb(const std::string& message) const;
    std::shared_ptr<AccountManager::IManager> Accounts() const;

    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Saver> saver_;
    std::shared_ptr<SyncerLocalStateV1> localState_;
    ObjectsSource saveObjectsSource_;
    Services services_;

    bool upSyncInProgress_ = false;
    size_t outstandingUploads_ = 0;
    bool upSyncFailed_ = false;
    bool downSyncInProgress_ = false;
    // Held from a restore's commit on: the classic writes of this context stay refused.
    std::shared_ptr<void> classicFreeze_;
    Platform::Event<> onUpSyncComplete_;
};

} // namespace Orvane::Tessary::SaveSystem::Default
