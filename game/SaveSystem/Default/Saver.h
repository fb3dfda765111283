#pragma once
// Default::Saver: the background saver of the versioned save objects.
//
// A changed object only marks itself dirty. At most once every 5 seconds (at once after SaveASAP:
// focus change, quit request) the tick copies the dirty objects into per-class snapshot buffers on
// the main thread and writes the snapshots on the thread pool, each as its encrypted data file and
// plain metadata file changed together (Storage::FilePair). The result reaches the main thread
// through the "just finished" flag, read by the next tick. A failed save stops saving for the
// rest of the run ("Failed"); ShutDown stops it until the game restarts.
//
// Lifetime: make it with std::make_shared (a save in flight keeps it alive). Main thread only,
// except the pool writes, which share nothing with it but the snapshots, the cipher and the
// guarded save error.

#include "game/Network/AccountManager/IManager.h"
#include "game/SaveSystem/Default/Dependencies.h"
#include "game/SaveSystem/Default/ISaver.h"
#include "game/SaveSystem/Encryption/ICipher.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "game/SaveSystem/Storage/Metadata.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Core/Clock.h"
#include "platform/Core/TimeSpan.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Default {

class Saver final : public ISaver, public std::enable_shared_from_this<Saver> {
public:
    using ObjectsSource = std::function<std::vector<std::shared_ptr<ISaveSystemData>>()>;
    static constexpr const char* TelemetryCategory = "SaveSystem.Default";
    static Platform::Core::TimeSpan CheckInterval() { return Platform::Core::TimeSpan::FromSeconds(5); }

    // `applicationEvents` and `accountEvents` may be null (nothing is subscribed then).
    Saver(std::shared_ptr<Telemetry::IBackend> telemetry,
          std::shared_ptr<Encryption::ICipherFactory> cipherFactory,
          std::shared_ptr<Platform::Core::IClock> clock, ObjectsSource saveObjects,
          std::shared_ptr<IApplicationEvents> applicationEvents = nullptr,
          std::shared_ptr<Network::AccountManager::IManager> accountEvents = nullptr);

    // Once, after the container is built: snapshot buffers, load-ready hook, focus, quit and
    // account-deletion subscriptions.
    void Initialize(const std::shared_ptr<ISaveSystem>& saveSystem);

    ISaveSystem::SaveState LocalSaveState() const override { return state_; }
    Platform::Event<ISaveSystem::SaveState>& OnLocalSaveStateChanged() override {
        return onLocalSaveStateChanged_;
    }
    void SetDirty(ISaveSystemData& object) override;
    void SaveASAP() override;

    // Every frame, on the main thread.
    void Tick();
    // Begins a save of the dirty objects now (the post-migration save).
    void ForceBeginSave();
    // Stops saving until the game restarts (before a restore overwrites the local files).
    void ShutDown();
    void DeleteAllSaveData();

    // Names this saver's cipher in the metadata (a fresh context, the vector still to come).
    void AttachEncryptionContextToMetadata(Storage::Metadata& metadata) const;
    // Encrypts the bytes as the metadata's context says (plain without one) and writes the data
    // file and the metadata file as one change. Safe on pool threads.
    void HandleWriteLocalFile(const std::filesystem::path& dataPath,
                              const std::filesystem::path& metadataPath, Storage::Metadata& metadata,
                              const Encryption::Bytes& bytes) const;

    bool IsDirty(const ISaveSystemData& object) const;

private:
    // The error of a failed snapshot write, shared with pool threads.
    class SaveErrorSlot {
    public:
        void Record(std::exception_ptr error);
        std::exception_ptr Take();

    private:
        std::mutex mutex_;
        std::exception_ptr error_;
    };

    static Platform::Async::Task<void> RunWriteJob(std::shared_ptr<Saver> self,
                                                   std::vector<std::shared_ptr<ISaveSystemData>> snapshots);
    static void WriteSnapshot(const ISaveSystemData& snapshot,
                              const std::shared_ptr<Encryption::ICipher>& cipher,
                              const std::string& cipherVersion, SaveErrorSlot& errors);
    static void WriteFiles(const std::filesystem::path& dataPath, const std::filesystem::path& metadataPath,
                           Storage::Metadata& metadata, const Encryption::Bytes& bytes,
                           const std::shared_ptr<Encryption::ICipher>& cipher);

    void SetState(ISaveSystem::SaveState state, bool raise = true);
    void ConcludeSave();
    void HandleLoadReady();
    std::shared_ptr<ISaveSystemData>& BufferFor(const ISaveSystemData& object);
    const std::vector<std::shared_ptr<ISaveSystemData>>& SaveObjects();

    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Encryption::ICipherFactory> cipherFactory_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    ObjectsSource saveObjectsSource_;
    std::shared_ptr<IApplicationEvents> applicationEvents_;
    std::shared_ptr<Network::AccountManager::IManager> accountEvents_;
    std::weak_ptr<ISaveSystem> saveSystem_;

    std::shared_ptr<Encryption::ICipher> cipher_;
    std::string cipherVersion_;
    std::optional<std::vector<std::shared_ptr<ISaveSystemData>>> saveObjects_;

    ISaveSystem::SaveState state_ = ISaveSystem::SaveState::Idle;
    Platform::Event<ISaveSystem::SaveState> onLocalSaveStateChanged_;
    std::vector<ISaveSystemData*> dirty_;
    std::map<std::type_index, std::shared_ptr<ISaveSystemData>> buffers_;
    Platform::Core::DateTime nextCheck_;
    bool justFinished_ = false;
    std::shared_ptr<SaveErrorSlot> saveError_ = std::make_shared<SaveErrorSlot>();
    Platform::SubscriptionBag subscriptions_;
};

} // namespace Orvane::Tessary::SaveSystem::Default
