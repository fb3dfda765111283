#pragma once
// Default::Interface: the facade of the versioned save layer (ISaveSystem).
//
// Bootstrap loads every save object once: it refuses to load when a classic file is damaged,
// reads each object's metadata, loads objects whose data is current, keeps fresh data for objects
// that have none, migrates from classic files or older versions, writes all of those back at once
// and only then runs the migrations' clean-ups (which delete the migrated classic files). Saving
// requests go to the saver, backup requests to the syncer.

#include "game/SaveSystem/Classic/ILoader.h"
#include "game/SaveSystem/Default/ILoader.h"
#include "game/SaveSystem/Default/ISyncer.h"
#include "game/SaveSystem/Default/Saver.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Async/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Default {

class Interface final : public ISaveSystem {
public:
    using ObjectsSource = std::function<std::vector<std::shared_ptr<ISaveSystemData>>()>;
    static constexpr const char* TelemetryCategory = "SaveSystem.Default";

    // One class of a version chain: how to make one, and (for a class that migrates from an older
    // class) how it migrates from that class's object.
    struct ChainEntry {
        std::type_index type;
        std::string className;
        int version;
        std::function<std::shared_ptr<IVersioned>()> make;
        std::function<void(IVersioned& self, IVersioned& older)> migrateFrom;
    };
    using VersionChain = std::vector<ChainEntry>; // oldest first

    // `syncer` may be null (backup requests then fail or do nothing).
    Interface(std::shared_ptr<Saver> saver, std::shared_ptr<ISyncer> syncer, std::shared_ptr<ILoader> loader,
              std::shared_ptr<Classic::ILoader> classicLoader, ObjectsSource saveObjects,
              std::shared_ptr<Telemetry::IBackend> telemetry);

    LoadState LocalLoadState() const override { return loadState_; }
    void OnLocalLoadReadyOrNow(std::function<void()> callback) override;
    void OnLocalLoadFailedOrNow(std::function<void()> callback) override;
    SaveState LocalSaveState() const override { return saver_->LocalSaveState(); }
    Platform::Event<SaveState>& OnLocalSaveStateChanged() override { return onLocalSaveStateChanged_; }
    Platform::Async::Task<LoadState> Bootstrap() override;
    void SaveASAP() override { saver_->SaveASAP(); }
    std::shared_ptr<UpSyncError> LastUpSyncError() const override;
    Platform::Event<>& OnUpSyncComplete() override { return onUpSyncComplete_; }
    void RequestUpSync() override;
    void RecordUpSyncError(std::shared_ptr<UpSyncError> error) override;
    Platform::Async::Task<Result<>>
    DownSyncAndOverwriteLocalData(const DownSyncOptions& options = {}) override;
    Platform::Async::Task<Result<RemoteComparisonDetails>> GetSyncRemoteComparisonDetails() override;
    std::string LocalLoadFailure() const override { return loadFailure_; }
    std::string LocalSaveFailureCause() const override { return saver_->LastSaveFailureCause(); }

    // The version chain of an object's class, oldest first (the object's own class last).
    static VersionChain BuildVersionChain(const ISaveSystemData& object);

private:
    void InitialLoad();
    // A save object kept only on this device whose files do not read: they are set aside beside their
    // names and the object starts from its constructed values (written by the post-load save), with a
    // breadcrumb. False, nothing changed, for a synced object (a restore brings it back).
    bool StartFreshIfLocalOnly(ISaveSystemData& object, const std::exception_ptr& failure);
    bool LoadOrMigrate(ISaveSystemData& object, const VersionChain& chain);
    std::shared_ptr<IVersioned> Instantiate(const ChainEntry& entry);
    void QueueCleanUp(const std::string& className, std::shared_ptr<IVersioned> keepAlive,
                      std::function<void()> action);
    void HandleSaverStateChanged(SaveState state);
    void RunCleanUps();
    void Succeed();
    void Fail(std::string reason);

    std::shared_ptr<Saver> saver_;
    std::shared_ptr<ISyncer> syncer_;
    std::shared_ptr<ILoader> loader_;
    std::shared_ptr<Classic::ILoader> classicLoader_;
    ObjectsSource saveObjectsSource_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;

    LoadState loadState_ = LoadState::WaitingForLoad;
    std::string loadFailure_;
    std::vector<std::function<void()>> readyCallbacks_;
    std::vector<std::function<void()>> failedCallbacks_;
    std::optional<Platform::Async::CompletionSource<LoadState>> completion_;
    struct CleanUp {
        std::string className;
        std::shared_ptr<IVersioned> keepAlive;
        std::function<void()> action;
    };
    std::vector<CleanUp> cleanUps_;
    bool waitingForPostMigrationSave_ = false;
    bool postMigrationSaveBegan_ = false;
    std::map<std::type_index, VersionChain> versionChains_;
    Platform::Event<SaveState> onLocalSaveStateChanged_;
    Platform::Event<> onUpSyncComplete_;
    Platform::SubscriptionBag subscriptions_;
};

} // namespace Orvane::Tessary::SaveSystem::Default
