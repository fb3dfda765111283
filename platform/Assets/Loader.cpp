/*
 * Starts loads, completes them through the scheduler and keeps the objects read from data assets.
 * A load gets a shared LoadState and looks its key up; the provider is asked for bytes unless the
 * load fails early, is a template or finds its data object stored. The outcome is posted, and the
 * posted step sets the status, settles the task and runs the callbacks. Loads and immediate reads
 * meet in DataStore, which holds one object per key. Handles and pending loads may outlive the
 * Loader, so they refer to its counters and store weakly.
 */
#include "platform/Assets/Loader.h"

#include "platform/Files/Files.h"

#include <algorithm>
#include <optional>

namespace Platform::Assets {

namespace Detail {

struct Counters {
    uint64_t loads = 0;
    uint64_t releases = 0;
    // Ids only grow, so the map's order is the order in which the loads started.
    std::map<uint64_t, std::string> open; // id -> key of loads not released
};

// Shared by the copies of a handle and by the pending completion, so a load still finishes when
// its handles have been dropped.
struct LoadState {
    uint64_t id = 0;
    std::string key;
    Handle::Status status = Handle::Status::Loading;
    bool released = false;
    // Made when someone asks for the task, so a failed load nobody awaits is no unhandled fault.
    std::optional<Async::CompletionSource<std::shared_ptr<const Asset>>> completion;
    std::shared_ptr<const Asset> result;
    std::exception_ptr error;
    std::vector<std::function<void()>> onCompleted;
    // Weak, so releasing a handle after its loader is gone only marks the handle.
    std::weak_ptr<Counters> counters;
};

struct DataStore {
    // Points at the owning Loader's member; the Loader cannot be copied or moved, so the address
    // holds for its lifetime.
    const Catalogue* catalogue = nullptr;
    std::map<std::string, DataReader, std::less<>> readers;
    // Only finished objects enter. A failed read leaves nothing behind, so the next read of the
    // key tries again.
    std::map<std::string, std::shared_ptr<const DataObject>, std::less<>> objects;

    std::shared_ptr<const DataObject> Cached(std::string_view key) const {
        auto it = objects.find(key);
        return it == objects.end() ? nullptr : it->second;
    }

    // The entry's object from its bytes, kept for every later load (a read that finished first wins).
    std::shared_ptr<const DataObject> Read(const CatalogueEntry& entry, const std::string& bytes, int depth) {
        // Two loads of one key can wait at the provider together: the second to arrive gets the
        // first one's object and its own bytes are not parsed.
        if (auto cached = Cached(entry.Key))
            return cached;
        auto reader = readers.find(entry.Type);
        if (reader == readers.end())
            throw AssetLoadError("The data asset '" + entry.Key + "' names the type '" + entry.Type +
                                 "', which has no reader");
        std::shared_ptr<const DataObject> object;
        try {
            // Lives only for this call and refers to the store, so a reader must not keep it.
            DataReadContext context(*this, entry.Key, depth);
            object = reader->second(bytes, context);
        } catch (const std::exception& e) {
            // Each level puts its own key in front, so a failure in a nested asset reads as a
            // chain from the outer asset down to the one that failed.
            throw AssetLoadError("The data asset '" + entry.Key + "' of type '" + entry.Type +
                                 "' cannot be read: " + e.what());
        }
        if (!object)
            throw AssetLoadError("The data asset '" + entry.Key + "' of type '" + entry.Type +
                                 "' cannot be read: its reader gave nothing");
        // If a reader refers to its own key and swallows the depth error, the innermost read
        // stores its object first. The outer reads must return that one, or holders of the key
        // would end up with different objects.
        if (auto cached = Cached(entry.Key)) // read meanwhile by a nested read of its own
            return cached;
        objects.emplace(entry.Key, object);
        return object;
    }

    std::shared_ptr<const DataObject> ReadNow(std::string_view key, int depth) {
        // Checked before the depth, so a reference to an object already stored succeeds at any
        // depth.
        if (auto cached = Cached(key))
            return cached;
        // The outermost read has depth 0 and each reference adds 1. An asset naming itself is read
        // at depths 0 to 8, and the next attempt, 9 > 8, throws and unwinds them all.
        if (depth > DataReadContext::MaxDepth)
            throw AssetLoadError("The data asset '" + std::string(key) + "' is referred to " +
                                 std::to_string(DataReadContext::MaxDepth) + " levels deep, or by itself");
        const CatalogueEntry* entry = catalogue->Find(key);
        if (!entry)
            throw AssetLoadError("No asset with the key '" + std::string(key) + "' in the catalogue");
        if (entry->Kind != AssetKind::Data)
            throw AssetLoadError("The asset '" + entry->Key + "' is a " + std::string(NameOf(entry->Kind)) +
                                 " asset, not Data");
        const auto path = catalogue->PathOf(*entry);
        // Reads the file directly, not through the loader's provider: references inside a data
        // asset come from the folder even when a HeldProvider supplied the outer bytes.
        auto text = Files::ReadAllText(path);
        if (!text)
            throw AssetLoadError("The asset '" + entry->Key + "' could not be read from " + path.string());
        return Read(*entry, *text, depth);
    }
};

} // namespace Detail

std::shared_ptr<const DataObject> DataReadContext::Read(std::string_view key) {
    return store_.ReadNow(key, depth_ + 1);
}

// Looks in the catalogue only. A text asset's key gives true as well, though Read would throw for
// it.
bool DataReadContext::Has(std::string_view key) const {
    return store_.catalogue && store_.catalogue->Find(key);
}

namespace {
// Key returns a reference, so the empty string needs static storage; a temporary would dangle.
const std::string& EmptyKey() {
    static const std::string empty;
    return empty;
}
} // namespace

Handle::Status Handle::GetStatus() const {
    return state_ ? state_->status : Status::None;
}

// A handle that was never a load is not done, so code that waits for IsDone must check IsValid
// first.
bool Handle::IsDone() const {
    return state_ && (state_->status == Status::Succeeded || state_->status == Status::Failed);
}

const std::string& Handle::Key() const {
    return state_ ? state_->key : EmptyKey();
}

Async::Task<std::shared_ptr<const Asset>> Handle::Task() const {
    if (!state_)
        throw std::logic_error("Task of an asset handle that is not a load");
    // The first call makes the source and later calls share it. If the load is already done, the
    // source is settled here, since the posted step has run and will not come back to it.
    if (!state_->completion) {
        state_->completion.emplace();
        if (state_->status == Status::Failed)
            state_->completion->TrySetException(state_->error);
        else if (state_->status == Status::Succeeded)
            state_->completion->TrySetResult(state_->result);
    }
    return state_->completion->Task();
}

std::shared_ptr<const Asset> Handle::Result() const {
    return state_ ? state_->result : nullptr;
}

std::exception_ptr Handle::Error() const {
    return state_ ? state_->error : nullptr;
}

void Handle::OnCompleted(std::function<void()> callback) const {
    if (!state_ || !callback)
        return;
    if (IsDone()) {
        callback();
        return;
    }
    state_->onCompleted.push_back(std::move(callback));
}

// Copies of a handle share the flag, so releasing one releases them all and counts once. The load
// is not cancelled, and its result stays readable through the handle.
void Handle::Release() {
    if (!state_ || state_->released)
        return;
    state_->released = true;
    if (auto counters = state_->counters.lock()) {
        ++counters->releases;
        counters->open.erase(state_->id);
    }
}

bool Handle::IsReleased() const {
    return state_ && state_->released;
}

void FileProvider::Provide(const Catalogue& catalogue, const CatalogueEntry& entry, Done done) {
    Outcome outcome;
    // A sprite without a file is drawn from its catalogue size, a clip without one plays for its
    // listed length: either loads with no bytes.
    if (MayLeaveFileOut(entry.Kind) && entry.File.empty()) {
        done(std::move(outcome));
        return;
    }
    const auto path = catalogue.PathOf(entry);
    auto text = Files::ReadAllText(path);
    if (text)
        outcome.bytes = std::move(*text);
    else
        outcome.error = std::make_exception_ptr(
            AssetLoadError("The asset '" + entry.Key + "' could not be read from " + path.string()));
    // Runs inside the Provide call; the delay to a later frame comes from the loader, not from
    // here.
    done(std::move(outcome));
}

void HeldProvider::Provide(const Catalogue&, const CatalogueEntry& entry, Done done) {
    waiting_.push_back({entry.Key, std::move(done)});
}

std::vector<std::string> HeldProvider::Waiting() const {
    std::vector<std::string> keys;
    for (const auto& p : waiting_)
        keys.push_back(p.key);
    return keys;
}

bool HeldProvider::Finish(std::string_view key, std::string bytes) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Pending& p) { return p.key == key; });
    if (it == waiting_.end())
        return false;
    // Taken out and erased before the call: done may run a reader that starts another load, and
    // the push into waiting_ would invalidate the iterator.
    Done done = std::move(it->done);
    waiting_.erase(it);
    done({std::move(bytes), nullptr});
    return true;
}

bool HeldProvider::Fail(std::string_view key, const std::string& message) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Pending& p) { return p.key == key; });
    if (it == waiting_.end())
        return false;
    Done done = std::move(it->done);
    waiting_.erase(it);
    done({{}, std::make_exception_ptr(AssetLoadError(message))});
    return true;
}

Loader::Loader(Catalogue catalogue, std::shared_ptr<IProvider> provider, Async::Scheduler* scheduler)
    : catalogue_(std::move(catalogue)), provider_(std::move(provider)),
      scheduler_(scheduler ? scheduler : &Async::Scheduler::Current()),
      counters_(std::make_shared<Detail::Counters>()), data_(std::make_shared<Detail::DataStore>()) {
    // The store finds references through this pointer, so it must be set before the first data
    // read.
    data_->catalogue = &catalogue_;
    if (!provider_)
        provider_ = std::make_shared<FileProvider>();
}

Loader::~Loader() = default;

Handle Loader::LoadAssetAsync(const AssetReference& reference) {
    return LoadAssetAsync(reference.RuntimeKey, reference.Kind);
}

// Does not throw for a failed load: unknown keys, wrong kinds and read errors arrive through the
// handle. The load is counted before the lookup, so a failed one also stays listed until it is
// released.
Handle Loader::LoadAssetAsync(std::string_view key, AssetKind expected) {
    auto state = std::make_shared<Detail::LoadState>();
    state->id = ++nextId_;
    state->key = std::string(key);
    state->counters = counters_;
    ++counters_->loads;
    counters_->open.emplace(state->id, state->key);

    // Every outcome reaches the handle through the scheduler: on a later frame, on the main thread.
    Async::Scheduler* scheduler = scheduler_;
    // Holds the state and the scheduler but not the loader, so it can still run once the loader is
    // gone; the scheduler must outlive pending loads. Call it once per load.
    auto complete = [scheduler, state](std::shared_ptr<const Asset> asset, std::exception_ptr error) {
        scheduler->Post([state, asset = std::move(asset), error] {
            if (error) {
                state->status = Handle::Status::Failed;
                state->error = error;
                if (state->completion)
                    state->completion->TrySetException(error);
            } else {
                state->status = Handle::Status::Succeeded;
                state->result = asset;
                if (state->completion)
                    state->completion->TrySetResult(asset);
            }
            // Moved out first, with the status already final: a callback that calls OnCompleted on
            // this load is then run at once and does not grow the list being walked.
            auto callbacks = std::move(state->onCompleted);
            state->onCompleted.clear();
            for (auto& callback : callbacks)
                callback();
        });
    };

    const CatalogueEntry* entry = catalogue_.Find(key);
    if (!entry) {
        complete(nullptr, std::make_exception_ptr(
                              AssetLoadError("No asset with the key '" + state->key + "' in the catalogue")));
        return Handle(state);
    }
    // Refused before any file is read. For example, a text key asked for as Data fails here, while
    // Any lets it pass.
    if (expected != AssetKind::Any && entry->Kind != expected) {
        complete(nullptr, std::make_exception_ptr(AssetLoadError(
                              "The asset '" + state->key + "' is a " + std::string(NameOf(entry->Kind)) +
                              " asset, not " + std::string(NameOf(expected)))));
        return Handle(state);
    }
    // Copied because the provider may answer after the loader, and the catalogue entry with it, is
    // gone.
    CatalogueEntry copy = *entry;
    auto makeAsset = [copy](std::string bytes) {
        auto asset = std::make_shared<Asset>();
        asset->Key = copy.Key;
        asset->Kind = copy.Kind;
        asset->File = copy.File;
        asset->Bytes = std::move(bytes);
        return asset;
    };
    // Templates never reach the provider: the asset's bytes are the builder's name, taken from the
    // entry's Type.
    if (copy.Kind == AssetKind::Template) {
        if (templateExists_ && !templateExists_(copy.Type))
            complete(nullptr, std::make_exception_ptr(AssetLoadError("The template asset '" + copy.Key +
                                                                     "' names the builder '" + copy.Type +
                                                                     "', which is not registered")));
        else
            complete(makeAsset(copy.Type), nullptr);
        return Handle(state);
    }
    if (copy.Kind == AssetKind::Data) {
        if (auto cached = data_->Cached(copy.Key)) {
            // Bytes stay empty here, unlike in the load that read the file, so users of a data
            // asset should rely on Object.
            auto asset = makeAsset({});
            asset->Object = std::move(cached);
            complete(std::move(asset), nullptr);
            return Handle(state);
        }
    }
    // Weak, so a pending load does not keep the store alive past its loader, when the store's
    // catalogue pointer would dangle.
    std::weak_ptr<Detail::DataStore> data = data_;
    provider_->Provide(catalogue_, *entry, [complete, copy, makeAsset, data](IProvider::Outcome outcome) {
        if (outcome.error) {
            complete(nullptr, outcome.error);
            return;
        }
        auto asset = makeAsset(std::move(outcome.bytes));
        if (copy.Kind == AssetKind::Data) {
            auto store = data.lock();
            if (!store) {
                complete(nullptr, std::make_exception_ptr(AssetLoadError(
                                      "The asset '" + copy.Key + "' finished after its loader was gone")));
                return;
            }
            // Catches everything, including a reader's throw that is not a std::exception and so
            // passes DataStore::Read unwrapped; it must not escape into the provider.
            try {
                asset->Object = store->Read(copy, asset->Bytes, 0);
            } catch (...) {
                complete(nullptr, std::current_exception());
                return;
            }
        }
        complete(std::move(asset), nullptr);
    });
    return Handle(state);
}

// Affects later reads only: objects already stored are not read again with the new reader.
void Loader::RegisterDataReader(std::string type, DataReader reader) {
    data_->readers[std::move(type)] = std::move(reader);
}

// Makes no handle and changes no counts, and the object it stores serves later loads of the key.
std::shared_ptr<const DataObject> Loader::ReadDataNow(std::string_view key) {
    return data_->ReadNow(key, 0);
}

uint64_t Loader::LoadCount() const {
    return counters_->loads;
}

uint64_t Loader::ReleaseCount() const {
    return counters_->releases;
}

// A key appears once for each of its open loads, so two unreleased loads of one key list it twice.
std::vector<std::string> Loader::UnreleasedKeys() const {
    std::vector<std::string> keys;
    for (const auto& [id, key] : counters_->open)
        keys.push_back(key);
    return keys;
}

} // namespace Platform::Assets
