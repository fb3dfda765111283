/*
 * Writes changed save objects to disk in the background, driven by a tick each frame. SetDirty
 * lists an object; once a timed check falls due and local loading is ready, the listed objects are
 * cloned into buffers, which pool threads serialize, encrypt and write as pairs of data and
 * metadata files. A shared job counts those writes, and a later tick sees the count reach zero and
 * settles the outcome. The state, the dirty list and the buffer map have no lock, so the saver's
 * own calls belong on one thread, and Initialize must come before a tick can start a save.
 */
#include "game/SaveSystem/Default/Saver.h"

#include "game/SaveSystem/Errors.h"
#include "game/SaveSystem/Storage/FilePair.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "game/SaveSystem/Storage/Serialization.h"
#include "platform/Async/Scheduler.h"
#include "platform/Files/Files.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane::Tessary::SaveSystem::Default {

using SaveState = ISaveSystem::SaveState;
using Telemetry::LogLevel;

void Saver::WriteJob::Record(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    error_ = std::move(error); // a later failure of the same save replaces an earlier one
}

// The main thread may see zero and drop its job as soon as the lock is released. The pool task's
// own pointer keeps the job alive for the notify that follows.
void Saver::WriteJob::FinishOne() {
    {
        std::lock_guard lock(mutex_);
        --remaining_;
    }
    finished_.notify_all();
}

bool Saver::WriteJob::Finished() {
    std::lock_guard lock(mutex_);
    return remaining_ == 0;
}

// Returns false only when time ran out with writes still left. A negative time counts as zero,
// which makes this a plain check.
bool Saver::WriteJob::WaitFor(double seconds) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, std::chrono::duration<double>(std::max(seconds, 0.0)),
                              [this] { return remaining_ == 0; });
}

// Empties the slot, so each error is handed out once.
std::exception_ptr Saver::WriteJob::TakeError() {
    std::lock_guard lock(mutex_);
    return std::exchange(error_, nullptr);
}

Saver::Saver(std::shared_ptr<Telemetry::IBackend> telemetry,
             std::shared_ptr<Encryption::ICipherFactory> cipherFactory, FrameTimeSource frameTime,
             ObjectsSource saveObjects, std::shared_ptr<IApplicationEvents> applicationEvents,
             std::shared_ptr<Network::AccountManager::IManager> accountEvents)
    : telemetry_(std::move(telemetry)), cipherFactory_(std::move(cipherFactory)),
      frameTime_(std::move(frameTime)), saveObjectsSource_(std::move(saveObjects)),
      applicationEvents_(std::move(applicationEvents)), accountEvents_(std::move(accountEvents)) {
    cipher_ = cipherFactory_->LatestCipher();
    cipherVersion_ = cipherFactory_->VersionForCipher(*cipher_).value_or("");
    nextCheck_ = Now() + CheckInterval().TotalSeconds();
}

double Saver::Now() const {
    if (frameTime_)
        return frameTime_();
    // With neither a frame time source nor a scheduler, time stands at 0, and only SaveASAP can
    // then bring a check forward.
    auto* scheduler = Platform::Async::Scheduler::TryCurrent();
    return scheduler ? scheduler->UnscaledTime() : 0.0;
}

// The source is asked once, at first use, and its answer is kept, so the list must be complete by
// Initialize.
const std::vector<std::shared_ptr<ISaveSystemData>>& Saver::SaveObjects() {
    if (!saveObjects_)
        saveObjects_ =
            saveObjectsSource_ ? saveObjectsSource_() : std::vector<std::shared_ptr<ISaveSystemData>>{};
    return *saveObjects_;
}

void Saver::Initialize(const std::shared_ptr<ISaveSystem>& saveSystem) {
    for (const auto& object : SaveObjects())
        BufferFor(*object);
    saveSystem_ = saveSystem;
    if (saveSystem) {
        // The callback may outlive the saver, so it holds a weak pointer and does nothing once the
        // saver is gone.
        std::weak_ptr<Saver> weak = weak_from_this();
        saveSystem->OnLocalLoadReadyOrNow([weak] {
            if (auto self = weak.lock())
                self->HandleLoadReady();
        });
    }
    if (applicationEvents_) {
        // Gaining and losing focus both save. Calling Tick here starts the save at once, without
        // waiting for another frame.
        subscriptions_ += applicationEvents_->FocusChanged().Add([this](bool) {
            SaveASAP();
            Tick();
        });
        subscriptions_ += applicationEvents_->Quitting().Add([this] {
            SaveASAP();
            Tick();
            FinishSavesBeforeExit(quitWaitSeconds_);
        });
    }
    if (accountEvents_)
        subscriptions_ += accountEvents_->OnNetworkAccountDeleted().Add([this] { DeleteAllSaveData(); });
}

std::shared_ptr<ISaveSystemData>& Saver::BufferFor(const ISaveSystemData& object) {
    // The key is the object's runtime class, so there may be only one save object per class: two
    // would share a buffer, and the later clone would replace the earlier one.
    auto& buffer = buffers_[std::type_index(typeid(object))];
    if (!buffer)
        buffer = object.NewOfSameClass();
    return buffer;
}

void Saver::SetState(SaveState state, bool raise) {
    state_ = state;
    if (raise)
        onLocalSaveStateChanged_.Invoke(state);
}

bool Saver::IsDirty(const ISaveSystemData& object) const {
    // Compares addresses, so an equal copy of a dirty object is not itself dirty.
    return std::find(dirty_.begin(), dirty_.end(), &object) != dirty_.end();
}

void Saver::SetDirty(ISaveSystemData& object) {
    if (state_ == SaveState::ShutDown)
        return;
    if (!IsDirty(object))
        dirty_.push_back(&object);
    // During a save the object is only listed; ConcludeSave finds it there and moves on to
    // WaitingForSave.
    if (state_ == SaveState::Idle)
        SetState(SaveState::WaitingForSave);
}

void Saver::SaveASAP() {
    // No time is below minus infinity, so the next Tick treats the check as due. Nothing is saved
    // by this call alone.
    nextCheck_ = -std::numeric_limits<double>::infinity();
}

void Saver::Tick() {
    if (state_ == SaveState::ShutDown)
        return;
    // Concluding first frees the state, so this same tick can start the next save.
    if (job_ && job_->Finished())
        ConcludeSave();
    auto now = Now();
    if (now < nextCheck_)
        return;
    // A check that falls due during a save stays due: what it would save starts right after.
    if (state_ == SaveState::Saving)
        return;
    // Counted from now and not from the missed time, so a long frame causes one check, not
    // several: with an interval of 10, a check due at 10 but reached at 37 is next due at 47.
    nextCheck_ = now + CheckInterval().TotalSeconds();
    auto saveSystem = saveSystem_.lock();
    // Before loading is ready the objects may not hold the stored values yet, and saving them
    // could overwrite good files.
    if (saveSystem && saveSystem->LocalLoadState() == ISaveSystem::LoadState::Ready &&
        state_ == SaveState::WaitingForSave)
        ForceBeginSave();
}

void Saver::ForceBeginSave() {
    if (state_ == SaveState::ShutDown)
        throw InvalidOperationError("Cannot force save because the saver has been shut down!");
    if (dirty_.empty()) {
        telemetry_->LogMessage("Tried to save with no dirty data 🤔 Ignoring...", LogLevel::Warning);
        return;
    }
    if (state_ == SaveState::Saving) {
        telemetry_->LogMessage("Saving is already happening...", LogLevel::Warning);
        return;
    }
    telemetry_->AddBreadCrumb("Saving data!", std::string(TelemetryCategory), LogLevel::Info);
    // Listeners run before the dirty list is read, so a change they make still joins this save.
    SetState(SaveState::Saving);

    std::vector<std::shared_ptr<ISaveSystemData>> snapshots;
    snapshots.reserve(dirty_.size());
    for (auto* object : dirty_) {
        // The buffer can be reused because the check above turns away a call made during a save,
        // when the pool may still be reading it.
        auto& buffer = BufferFor(*object);
        object->CloneTo(*buffer);
        snapshots.push_back(buffer);
    }
    // Cleared before the writes start, so a change made meanwhile is listed anew: if a count is
    // cloned as 5 and then set to 6, this save writes 5 and the next one 6.
    dirty_.clear();
    // The full count is set before any task starts; counting up task by task could show zero too
    // early.
    job_ = std::make_shared<WriteJob>(snapshots.size());
    for (auto& snapshot : snapshots) {
        // The pool work holds only what it writes with, never the saver itself. Its end is counted
        // by the job, which the main thread can also wait for when the app quits.
        Platform::Async::RunOnThreadPool([snapshot, cipher = cipher_, version = cipherVersion_, job = job_] {
            // Any error is recorded before FinishOne, so it is already in place when the count
            // reaches zero.
            WriteSnapshot(*snapshot, cipher, version, *job);
            job->FinishOne();
        }).Forget();
    }
}

void Saver::FinishSavesBeforeExit(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(seconds, 0.0)));
    // All rounds share one deadline: if 3 seconds are allowed and the first save takes 2, the
    // second has 1 left.
    auto left = [&] { return std::chrono::duration<double>(deadline - Clock::now()).count(); };
    // The running save, then the one that the changes made during it start (at most these two).
    for (int round = 0; round < 3 && state_ == SaveState::Saving && job_; ++round) {
        if (!job_->WaitFor(left())) {
            telemetry_->LogMessage("Quitting with the save cut short: its writes did not end within " +
                                       std::to_string(seconds) + " s",
                                   LogLevel::Warning);
            return;
        }
        // Makes the check due, so that Tick concludes the finished save and also starts one for
        // changes made during it.
        SaveASAP();
        Tick();
    }
}

void Saver::WriteSnapshot(const ISaveSystemData& snapshot, const std::shared_ptr<Encryption::ICipher>& cipher,
                          const std::string& cipherVersion, WriteJob& job) {
    try {
        Storage::Metadata metadata{snapshot.Version(),
                                   Encryption::EncryptionContext{cipherVersion, std::nullopt}};
        auto bytes = Storage::SerializeForSave(snapshot);
        auto* store = dynamic_cast<const Storage::IStoreInLocalFile*>(&snapshot);
        if (!store)
            throw std::invalid_argument("Unknown save type!");
        auto [dataPath, metadataPath] = store->GetFilePaths();
        WriteFiles(dataPath, metadataPath, metadata, bytes, cipher);
    } catch (...) {
        // Nothing may escape to the pool: the task must still reach FinishOne, or the save would
        // never end.
        job.Record(std::current_exception());
    }
}

void Saver::AttachEncryptionContextToMetadata(Storage::Metadata& metadata) const {
    metadata.EncryptionContext = Encryption::EncryptionContext{cipherVersion_, std::nullopt};
}

void Saver::HandleWriteLocalFile(const std::filesystem::path& dataPath,
                                 const std::filesystem::path& metadataPath, Storage::Metadata& metadata,
                                 const Encryption::Bytes& bytes) const {
    // Runs on the caller's thread, so a failure is thrown straight to the caller and no job is
    // involved.
    WriteFiles(dataPath, metadataPath, metadata, bytes, cipher_);
}

void Saver::WriteFiles(const std::filesystem::path& dataPath, const std::filesystem::path& metadataPath,
                       Storage::Metadata& metadata, const Encryption::Bytes& bytes,
                       const std::shared_ptr<Encryption::ICipher>& cipher) {
    // Bytes stay unencrypted when the metadata names no cipher version. The metadata becomes text
    // only after Encrypt has received its context, so a value set there would reach the file.
    Encryption::Bytes fileBytes = metadata.EncryptionContext && metadata.EncryptionContext->Version
                                      ? cipher->Encrypt(bytes, *metadata.EncryptionContext)
                                      : bytes;
    Storage::FilePair::Write(dataPath, fileBytes, metadataPath, metadata.ToJsonText());
}

void Saver::ConcludeSave() {
    // job_ is emptied before any listener runs, so a listener that starts a new save does not have
    // its job overwritten.
    auto job = std::exchange(job_, nullptr);
    telemetry_->AddBreadCrumb("Save complete!", std::string(TelemetryCategory), LogLevel::Info);
    if (std::exchange(deleteAfterSave_, false))
        DeleteFilePairs();
    if (auto error = job->TakeError()) {
        lastSaveError_ = Platform::Async::DescribeException(error);
        lastSaveFailureCause_.clear();
        // Rethrowing is the way to learn the stored exception's type; for anything but a FileError
        // the cause stays cleared.
        try {
            std::rethrow_exception(error);
        } catch (const Platform::Files::FileError& e) {
            lastSaveFailureCause_ = e.Cause();
        } catch (...) {
        }
        // Set silently, so that the error details and telemetry are in place before listeners hear
        // of the failure.
        SetState(SaveState::Failed, false);
        telemetry_->AddBreadCrumb("Last save operation failed on background threads!",
                                  std::string(TelemetryCategory), LogLevel::Info);
        telemetry_->LogException(error);
        onLocalSaveStateChanged_.Invoke(state_);
        return;
    }
    SetState(dirty_.empty() ? SaveState::Idle : SaveState::WaitingForSave);
}

void Saver::HandleLoadReady() {
    if (state_ == SaveState::ShutDown)
        return;
    // Objects marked before loading was ready still count, and the next due check can save them.
    SetState(dirty_.empty() ? SaveState::Idle : SaveState::WaitingForSave);
}

void Saver::ShutDown() {
    if (state_ == SaveState::ShutDown)
        return;
    if (state_ == SaveState::Saving)
        throw InvalidOperationError("Cannot shut down saver in the middle of saving!");
    telemetry_->LogMessage("Saver has been shut down", LogLevel::Info);
    // From here SetDirty and Tick do nothing, so changes still listed are not written. Listeners
    // are not told.
    SetState(SaveState::ShutDown, false);
}

void Saver::DeleteAllSaveData() {
    // What was changed before the deletion belongs to the deleted account: it is never written.
    dirty_.clear();
    if (state_ == SaveState::WaitingForSave)
        SetState(SaveState::Idle);
    // The pool is writing and renaming pairs now: deleting under it would fail that save and could
    // leave files behind. The save's files are deleted as soon as it has ended.
    if (state_ == SaveState::Saving) {
        // ConcludeSave reads and resets this flag, deleting before it announces the new state.
        deleteAfterSave_ = true;
        return;
    }
    DeleteFilePairs();
}

void Saver::DeleteFilePairs() {
    // Covers every known object, not just changed ones, and removes files only: the values in
    // memory stay as they are.
    for (const auto& object : SaveObjects()) {
        auto* store = dynamic_cast<const Storage::IStoreInLocalFile*>(object.get());
        if (!store)
            throw std::invalid_argument("Unknown save type!");
        auto [dataPath, metadataPath] = store->GetFilePaths();
        Storage::FilePair::Delete(dataPath, metadataPath);
    }
}

} // namespace Orvane::Tessary::SaveSystem::Default
