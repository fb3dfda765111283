/*
 * Runs the single load of the save objects, then passes requests on to the saver and the syncer.
 * Bootstrap subscribes to both and InitialLoad reads or migrates the objects along their version
 * chains; those that need writing go to the saver as one forced save. Control comes back through
 * HandleSaverStateChanged, which waits until that save has begun and ended and then runs the
 * queued clean-ups and Succeed, or calls Fail. Two flags join these halves, and the clean-ups wait
 * for the save because they may delete the older copy of the data.
 */
#include "game/SaveSystem/Default/Interface.h"

#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Errors.h"
#include "game/SaveSystem/LocalFileJsonData.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"
#include "game/SaveSystem/TypeName.h"
#include "platform/Files/Files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Orvane::Tessary::SaveSystem::Default {

using Telemetry::LogLevel;

namespace {

// Failure texts leave the load: they name files by their place in the data folder, never by an
// absolute path (it holds the user's home folder).
std::string RelativeToDataFolder(std::string text) {
    // The prefix with the slash goes first: with the folder "/u/save", "/u/save/Notes.json"
    // becomes "Notes.json". In the other order "/Notes.json" would be left. The second pass
    // catches texts that name the folder itself.
    const std::string folder = Constants::PersistentDataPath().string();
    // With an empty folder the prefixes would be "/" and "": the first would strip every slash,
    // and the second matches everywhere while erasing nothing, so the loop would not end.
    if (folder.empty())
        return text;
    for (const std::string& prefix : {folder + "/", folder}) {
        for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
            text.erase(at, prefix.size());
    }
    return text;
}

std::string Describe(const std::exception_ptr& error) {
    return RelativeToDataFolder(Platform::Async::DescribeException(error));
}

} // namespace

// The syncer, the classic loader and the object source may be empty and are checked before use;
// the saver, the loader and the telemetry are used unchecked and must be set. Nothing is
// subscribed yet, so saver events before Bootstrap are not passed on.
Interface::Interface(std::shared_ptr<Saver> saver, std::shared_ptr<ISyncer> syncer,
                     std::shared_ptr<ILoader> loader, std::shared_ptr<Classic::ILoader> classicLoader,
                     ObjectsSource saveObjects, std::shared_ptr<Telemetry::IBackend> telemetry)
    : saver_(std::move(saver)), syncer_(std::move(syncer)), loader_(std::move(loader)),
      classicLoader_(std::move(classicLoader)), saveObjectsSource_(std::move(saveObjects)),
      telemetry_(std::move(telemetry)) {}

// The callback runs at most once. Before the end of the load it is stored; after a failed load it
// is stored too but does not run, since the load is not repeated.
void Interface::OnLocalLoadReadyOrNow(std::function<void()> callback) {
    if (loadState_ == LoadState::Ready)
        callback();
    else
        readyCallbacks_.push_back(std::move(callback));
}

void Interface::OnLocalLoadFailedOrNow(std::function<void()> callback) {
    if (loadState_ == LoadState::Failed)
        callback();
    else
        failedCallbacks_.push_back(std::move(callback));
}

Platform::Async::Task<ISaveSystem::LoadState> Interface::Bootstrap() {
    // No path sets the state back to WaitingForLoad, so this refuses a second call both during the
    // load and after it has ended.
    if (loadState_ != LoadState::WaitingForLoad)
        throw InvalidOperationError("Trying to bootstrap save system more than once!");
    // Must come before InitialLoad: the forced save can report Saving while that call is still
    // running. If that event were missed, postMigrationSaveBegan_ would stay false and the load
    // would not end.
    subscriptions_ +=
        saver_->OnLocalSaveStateChanged().Add([this](SaveState state) { HandleSaverStateChanged(state); });
    if (syncer_)
        subscriptions_ += syncer_->OnUpSyncComplete().Add([this] { onUpSyncComplete_.Invoke(); });
    // Made before InitialLoad, which can reach Succeed or Fail before it returns; the task handed
    // back is then already complete.
    completion_.emplace();
    auto task = completion_->Task();
    InitialLoad();
    return task;
}

void Interface::InitialLoad() {
    loadState_ = LoadState::Loading;
    try {
        // Checked before an object is read or marked dirty, so a damaged classic file leaves the
        // load with nothing to write.
        if (classicLoader_ && classicLoader_->CheckClassicFilesForCorruption()) {
            telemetry_->LogMessage("Found data corruption in classic files, aborting load!", LogLevel::Fatal);
            auto file = classicLoader_->DamagedFileFound();
            Fail(file.empty() ? "a classic save file is damaged"
                              : "the classic save file " + file + " is damaged");
            return;
        }
    } catch (...) {
        telemetry_->LogException(std::current_exception());
        Fail("the check of the classic save files failed: " + Describe(std::current_exception()));
        return;
    }

    std::vector<std::shared_ptr<ISaveSystemData>> collected;
    try {
        auto objects =
            saveObjectsSource_ ? saveObjectsSource_() : std::vector<std::shared_ptr<ISaveSystemData>>{};
        for (const auto& object : objects) {
            const ISaveSystemData& instance = *object; // typeid of a plain reference (clang warns on *ptr)
            auto& chain = versionChains_[std::type_index(typeid(instance))];
            // Outside the inner try on purpose of scope: a looping chain goes to the outer handler
            // and fails the load, even for an object that could otherwise start fresh.
            chain = BuildVersionChain(*object);
            bool mustWrite = false;
            // An object that cannot be read and cannot start fresh rethrows to the outer handler.
            // The objects after it then stay unread, and those already collected are not marked
            // dirty, so no first save begins.
            try {
                mustWrite = LoadOrMigrate(*object, chain);
            } catch (...) {
                // A backup brings back every synced object; a local-only one has no other copy.
                if (!StartFreshIfLocalOnly(*object, std::current_exception()))
                    throw;
                mustWrite = true;
            }
            if (mustWrite)
                collected.push_back(object);
        }
    } catch (...) {
        telemetry_->AddBreadCrumb("Failed reflect, load and migrate process!", std::string(TelemetryCategory),
                                  LogLevel::Info);
        telemetry_->LogException(std::current_exception());
        Fail("reading the save data failed: " + Describe(std::current_exception()));
        return;
    }

    // With nothing to write there is no save to wait for, and the load ends inside Bootstrap.
    if (collected.empty()) {
        Succeed();
        return;
    }
    // Both flags are set before SetDirty and ForceBeginSave, because these raise saver events that
    // HandleSaverStateChanged judges by them.
    waitingForPostMigrationSave_ = true;
    postMigrationSaveBegan_ = false;
    for (const auto& object : collected)
        saver_->SetDirty(*object);
    try {
        saver_->ForceBeginSave();
    } catch (...) {
        telemetry_->LogException(std::current_exception());
        // Cleared before Fail, so that a later saver event cannot settle the load a second time.
        waitingForPostMigrationSave_ = false;
        Fail("the first save could not begin: " + Describe(std::current_exception()));
    }
}

// Both refusals come before the first change to files or object, so a false return lets the caller
// rethrow with everything as it was. After a true return the caller must have the object written.
bool Interface::StartFreshIfLocalOnly(ISaveSystemData& object, const std::exception_ptr& failure) {
    if (dynamic_cast<const Storage::ISyncedData*>(&object))
        return false;
    auto* store = dynamic_cast<const Storage::IStoreInLocalFile*>(&object);
    if (!store)
        return false;
    const auto folder = Constants::PersistentDataPath();
    // Data and metadata are moved as a pair, since neither can be read without the other being
    // right.
    for (const auto& name : {store->FileName(), store->GetMetadataFileName()}) {
        // Whatever stands there (a folder, a fifo, a link) is moved aside as it is.
        if (Platform::Files::Inspect(folder / name) == Platform::Files::Entry::Missing)
            continue;
        try {
            Platform::Files::MoveAside(folder / name);
        } catch (...) {
            // Left where it is: the fresh object is written over it by the first save.
            telemetry_->LogException(std::current_exception());
        }
    }
    // Resets the object in place, because others hold this same instance; it also wipes whatever a
    // half-finished load had already filled in.
    object.NewOfSameClass()->CloneTo(object);
    telemetry_->AddBreadCrumb("Local save object " + store->FileName() +
                                  " did not read; it was set aside and starts fresh",
                              std::string(TelemetryCategory), LogLevel::Warning);
    telemetry_->LogException(failure);
    return true;
}

// Collects the classes from newest to oldest and reverses them at the end. For a version 1 class
// that migrates from a version 0 class it gathers 1, 0 and returns 0, 1, so that a higher index
// means newer data.
Interface::VersionChain Interface::BuildVersionChain(const ISaveSystemData& object) {
    VersionChain chain;
    // Gives an empty function for a class that does not migrate from an older one; LoadOrMigrate
    // checks for that before calling it.
    auto ownMigration = [](const IVersioned& v) -> std::function<void(IVersioned&, IVersioned&)> {
        if (auto* older = dynamic_cast<const IMigratesFromOlderVersion*>(&v))
            return older->OlderVersion().migrateFrom;
        return nullptr;
    };
    // The factory below holds this instance and not the argument, so the chain stays usable after
    // the object passed in is gone.
    std::shared_ptr<ISaveSystemData> self = object.NewOfSameClass();
    chain.push_back(
        ChainEntry{typeid(object), TypeNameOf(typeid(object)), object.Version(),
                   [self] { return std::static_pointer_cast<IVersioned>(self->NewOfSameClass()); },
                   ownMigration(object)});
    // A class that migrates from classic data stands alone.
    if (dynamic_cast<const IMigratesFromClassicData*>(&object))
        return chain;

    std::shared_ptr<IVersioned> current = self;
    while (auto* link = dynamic_cast<const IMigratesFromOlderVersion*>(current.get())) {
        auto step = link->OlderVersion();
        auto older = step.makeOlder();
        // A class met twice would keep the outer loop running without end. The chain is not
        // reversed yet, so chain[0] is still the object's own class and the message names it.
        for (const auto& entry : chain)
            if (entry.type == step.olderClass)
                throw std::invalid_argument("Version chain of " + chain[0].className + " loops!");
        const auto& olderInstance = *older;
        chain.push_back(ChainEntry{step.olderClass, TypeNameOf(typeid(olderInstance)), older->Version(),
                                   step.makeOlder, ownMigration(*older)});
        current = older;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Older-version instances are made here and do not come from the object source, so they get their
// loader and saver here.
std::shared_ptr<IVersioned> Interface::Instantiate(const ChainEntry& entry) {
    auto instance = entry.make();
    if (auto* stored = dynamic_cast<IntermediateVersions::LocalFileJsonData*>(instance.get()))
        stored->InjectDependencies(loader_, saver_);
    return instance;
}

// The actions hold raw pointers. keepAlive owns an intermediate instance until its clean-up has
// run; it is null for the save object itself, which its owner must keep alive.
void Interface::QueueCleanUp(const std::string& className, std::shared_ptr<IVersioned> keepAlive,
                             std::function<void()> action) {
    cleanUps_.push_back(CleanUp{className, std::move(keepAlive), std::move(action)});
}

// Returns true when the object now holds data that is not yet in its own files and must be
// written; false means it was loaded as it stands.
bool Interface::LoadOrMigrate(ISaveSystemData& object, const VersionChain& chain) {
    auto metadata = loader_->GetMetadata(object);
    const int version = metadata.DataVersion;
    const std::string className = TypeNameOf(typeid(object));
    if (version == object.Version()) {
        loader_->Load(object, metadata.EncryptionContext);
        return false;
    }
    // The object keeps the values it was constructed with, and the true return gets them written.
    if (version == Storage::Metadata::NoDataExistsVersion)
        return true;

    // Walks from the instance standing for chain entry `from` up to the object itself.
    auto walk = [&](size_t from, std::shared_ptr<IVersioned> current) {
        // With three entries and `from` 0, step 1 fills a temporary instance and step 2 fills the
        // save object.
        for (size_t i = from + 1; i < chain.size(); ++i) {
            const auto& entry = chain[i];
            // For the last entry the pointer below is built with no owner, so letting go of it
            // does not delete the caller's object.
            bool isObject = i + 1 == chain.size();
            std::shared_ptr<IVersioned> next =
                isObject ? std::shared_ptr<IVersioned>(std::shared_ptr<IVersioned>{}, &object)
                         : Instantiate(entry);
            if (!entry.migrateFrom)
                throw std::invalid_argument(
                    fmt::format("{0} cannot migrate from older data!", entry.className));
            // Runs before the clean-up is queued, so a step that throws leaves no clean-up of its
            // own behind.
            entry.migrateFrom(*next, *current);
            if (auto* migrates = dynamic_cast<IMigratesFrom*>(next.get()))
                QueueCleanUp(entry.className, isObject ? nullptr : next,
                             [migrates] { migrates->CleanUpPostMigration(); });
            current = next;
        }
    };

    if (version == Storage::Metadata::ClassicDataExistsVersion) {
        if (chain.size() == 1) {
            auto* classic = dynamic_cast<IMigratesFromClassicData*>(&object);
            if (!classic)
                throw std::invalid_argument(
                    fmt::format("Unknown data version {0} for type {1}!", version, className));
            classic->MigrateFromClassicData();
            QueueCleanUp(className, nullptr, [classic] { classic->CleanUpPostMigration(); });
            return true;
        }
        // Classic data goes into the oldest class of the chain, and the walk then carries it up to
        // the object.
        auto first = Instantiate(chain.front());
        auto* classic = dynamic_cast<IMigratesFromClassicData*>(first.get());
        if (!classic)
            throw std::invalid_argument(
                fmt::format("Unknown data version {0} for type {1}!", version, className));
        classic->MigrateFromClassicData();
        QueueCleanUp(chain.front().className, first, [classic] { classic->CleanUpPostMigration(); });
        walk(0, first);
        return true;
    }

    // An older version: the chain entry of that version, loaded and walked up from.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        // The loop leaves out the last entry, whose version was compared above. Stored version 0
        // in a chain 0, 1 matches index 0: that class reads the data and one step of the walk
        // fills the object.
        if (chain[i].version != version)
            continue;
        auto older = Instantiate(chain[i]);
        loader_->Load(*older, metadata.EncryptionContext);
        walk(i, older);
        return true;
    }
    // Also reached when the data is newer than the class, such as stored version 7 for a class at
    // version 1.
    throw std::invalid_argument(fmt::format("Unknown data version {0} for type {1}!", version, className));
}

void Interface::HandleSaverStateChanged(SaveState state) {
    // Re-raise first, so listeners see the saver's changes in order even when finishing the load
    // below changes the state again.
    onLocalSaveStateChanged_.Invoke(state);
    // After the load has been settled, saver changes are passed on and do nothing else here. On a
    // first start the sequence is WaitingForSave from SetDirty, which is ignored, then Saving,
    // then Idle, which ends the load.
    if (!waitingForPostMigrationSave_)
        return;
    switch (state) {
    case SaveState::Saving:
        postMigrationSaveBegan_ = true;
        break;
    case SaveState::Failed:
    case SaveState::ShutDown:
        // The queued clean-ups are not run on this path, so the older files they would delete stay
        // on disk.
        waitingForPostMigrationSave_ = false;
        Fail(state == SaveState::ShutDown
                 ? std::string("the saver shut down before the first save ended")
                 : "the first save failed: " + RelativeToDataFolder(saver_->LastSaveError()));
        break;
    case SaveState::Idle:
    case SaveState::WaitingForSave:
        // After the post-migration save has run, both mean its snapshots are on disk;
        // WaitingForSave only says that something changed meanwhile, which the regular saves
        // write once the load is ready.
        if (!postMigrationSaveBegan_)
            break;
        // Cleared first, because clean-ups and ready callbacks may change objects and so bring the
        // saver's next event back into this method. The clean-ups come before Succeed, so ready
        // callbacks find them done.
        waitingForPostMigrationSave_ = false;
        RunCleanUps();
        Succeed();
        break;
    }
}

// The list is moved out before it is walked, so an action cannot change it underneath the loop. A
// failing action is logged and the rest still run; the migrated data is already written by now.
void Interface::RunCleanUps() {
    auto cleanUps = std::move(cleanUps_);
    cleanUps_.clear();
    for (auto& cleanUp : cleanUps) {
        try {
            cleanUp.action();
        } catch (...) {
            telemetry_->AddBreadCrumb(
                fmt::format("Error occurred during cleanup from {0}", cleanUp.className),
                std::string(TelemetryCategory), LogLevel::Info);
            telemetry_->LogException(std::current_exception());
        }
    }
}

// The state is set before the callbacks run, so one that registers another ready callback has it
// called at once. The list is moved out first for the same reason, and the task completes last,
// after the callbacks.
void Interface::Succeed() {
    loadState_ = LoadState::Ready;
    auto callbacks = std::move(readyCallbacks_);
    readyCallbacks_.clear();
    failedCallbacks_.clear();
    for (auto& callback : callbacks)
        callback();
    if (completion_)
        completion_->TrySetResult(LoadState::Ready);
}

void Interface::Fail(std::string reason) {
    loadState_ = LoadState::Failed;
    // Stored before the callbacks run, so that they can already read LocalLoadFailure().
    loadFailure_ = std::move(reason);
    auto callbacks = std::move(failedCallbacks_);
    failedCallbacks_.clear();
    readyCallbacks_.clear();
    for (auto& callback : callbacks)
        callback();
    if (completion_)
        completion_->TrySetResult(LoadState::Failed);
}

// Null can mean that there is no syncer as well as what the syncer itself reports.
std::shared_ptr<UpSyncError> Interface::LastUpSyncError() const {
    return syncer_ ? syncer_->LastUpSyncError() : nullptr;
}

void Interface::RequestUpSync() {
    if (syncer_)
        syncer_->RequestUpSync();
}

void Interface::RecordUpSyncError(std::shared_ptr<UpSyncError> error) {
    if (syncer_)
        syncer_->RecordUpSyncError(std::move(error));
}

Platform::Async::Task<Result<>> Interface::DownSyncAndOverwriteLocalData(const DownSyncOptions& options) {
    // Without a syncer the caller gets a completed task with a failed result, not an exception.
    if (!syncer_)
        return Platform::Async::Task<Result<>>::FromResult(
            Result<>::Fail(InvalidOperationError("No syncer is bound.")));
    return syncer_->DownSyncAndOverwriteLocalData(options);
}

Platform::Async::Task<Result<ISaveSystem::RemoteComparisonDetails>>
Interface::GetSyncRemoteComparisonDetails() {
    if (!syncer_)
        return Platform::Async::Task<Result<RemoteComparisonDetails>>::FromResult(
            Result<RemoteComparisonDetails>::Fail(InvalidOperationError("No syncer is bound.")));
    return syncer_->GetSyncRemoteComparisonDetails();
}

} // namespace Orvane::Tessary::SaveSystem::Default
