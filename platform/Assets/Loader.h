#pragma once
// Loading packaged assets by key or by reference, completing on a later frame like a real loader.
//   Asset           what a load gives: the key, its kind, the file it came from, and its bytes
//   AssetReference  a reference to a catalogued asset (its key), as data assets hold them
//   AssetLoadError  a load failed: an unknown key, a kind that does not match, an unreadable file
//   Handle          one load: awaitable (Task), equal only to itself, Release once done with it
//   IProvider       where the bytes of a catalogued asset come from (files, or a test's hand)
//   FileProvider    reads the entry's file under the catalogue's folder
//   HeldProvider    for tests: each load waits until the test finishes or fails it
//   Loader          looks keys up in the catalogue, starts loads and counts loads and releases
//   DataObject      the base of the typed objects that data assets are read into
//   DataReadContext what a data reader may ask while it reads: other data assets, by key
//
// A data asset ("Kind": "Data") is read by the reader its entry names ("Type"), registered by the game.
// Each key is read once per Loader: every load of the key, every object that refers to it and
// ReadDataNow share one object. A reader's error fails the load with a message naming key and type.
//
// A handle completes through the frame driver's scheduler, never inside the call that started it,
// even when the provider answers at once.

#include "platform/Assets/Catalogue.h"
#include "platform/Async/Scheduler.h"
#include "platform/Async/Task.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Assets {

// A typed object read from a data asset; readers return their own subclasses.
class DataObject {
public:
    virtual ~DataObject() = default;
};

struct Asset {
    std::string Key;
    AssetKind Kind = AssetKind::Any;
    std::filesystem::path File;
    std::string Bytes;
    // The object of a data asset, shared with every other load of the key; null for other kinds.
    std::shared_ptr<const DataObject> Object;
    // The bytes of a text asset, as written.
    const std::string& Text() const { return Bytes; }
    // The data object as T, or null when it is none or another type.
    template <class T>
    std::shared_ptr<const T> As() const {
        return std::dynamic_pointer_cast<const T>(Object);
    }
};

struct AssetReference {
    std::string RuntimeKey;
    AssetKind Kind = AssetKind::Any; // the kind the holder expects; Any accepts every kind
    bool IsSet() const { return !RuntimeKey.empty(); }
};

class AssetLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {
struct Counters;
struct LoadState;
struct DataStore;
} // namespace Detail

class DataReadContext {
public:
    // Nested reads deeper than this fail: a data asset that refers to itself, however indirectly.
    static constexpr int MaxDepth = 8;

    DataReadContext(Detail::DataStore& store, std::string key, int depth)
        : store_(store), key_(std::move(key)), depth_(depth) {}
    // The key being read.
    const std::string& Key() const { return key_; }
    // Whether the catalogue holds the key (of any kind).
    bool Has(std::string_view key) const;
    // Another data asset, read now (or the object already read); throws AssetLoadError.
    std::shared_ptr<const DataObject> Read(std::string_view key);
    // As Read, and of type T; throws AssetLoadError for another type.
    template <class T>
    std::shared_ptr<const T> Read(std::string_view key) {
        auto object = std::dynamic_pointer_cast<const T>(Read(key));
        if (!object)
            throw AssetLoadError("The data asset '" + std::string(key) + "' is not of the type that '" +
                                 key_ + "' expects");
        return object;
    }

private:
    Detail::DataStore& store_;
    std::string key_;
    int depth_;
};

// Reads a data asset's bytes into its object; throws on damaged content.
using DataReader =
    std::function<std::shared_ptr<const DataObject>(const std::string& bytes, DataReadContext&)>;

class Handle {
public:
    enum class Status { None, Loading, Succeeded, Failed };

    Handle() = default;
    bool IsValid() const { return static_cast<bool>(state_); }
    Status GetStatus() const;
    bool IsDone() const;
    const std::string& Key() const;
    // Completes with the asset, or fails with AssetLoadError.
    Async::Task<std::shared_ptr<const Asset>> Task() const;
    // The asset once succeeded, else null.
    std::shared_ptr<const Asset> Result() const;
    // The error once failed, else null.
    std::exception_ptr Error() const;
    // Calls `callback` once when the load is done (on the frame it completes; at once when it is done
    // already). The load holds the callback only until then, so it must not capture this handle.
    void OnCompleted(std::function<void()> callback) const;
    // Gives the load back to the loader. Only the first call counts; a handle that was never a load
    // does nothing.
    void Release();
    bool IsReleased() const;

    friend bool operator==(const Handle& a, const Handle& b) { return a.state_ == b.state_; }

private:
    friend class Loader;
    explicit Handle(std::shared_ptr<Detail::LoadState> state) : state_(std::move(state)) {}
    std::shared_ptr<Detail::LoadState> state_;
};

class IProvider {
public:
    struct Outcome {
        std::string bytes;
        std::exception_ptr error; // set when the read failed
    };
    using Done = std::function<void(Outcome)>;
    virtual ~IProvider() = default;
    // Reads the entry's bytes and calls done once, now or later, on the main thread.
    virtual void Provide(const Catalogue& catalogue, const CatalogueEntry& entry, Done done) = 0;
};

class FileProvider final : public IProvider {
public:
    void Provide(const Catalogue& catalogue, const CatalogueEntry& entry, Done done) override;
};

class HeldProvider final : public IProvider {
public:
    void Provide(const Catalogue& catalogue, const CatalogueEntry& entry, Done done) override;

    // Keys of the loads waiting, oldest first.
    std::vector<std::string> Waiting() const;
    // Lets the oldest waiting load of the key finish with the bytes (false when none waits).
    bool Finish(std::string_view key, std::string bytes);
    // Fails the oldest waiting load of the key with the message.
    bool Fail(std::string_view key, const std::string& message);

private:
    struct Pending {
        std::string key;
        Done done;
    };
    std::vector<Pending> waiting_;
};

class Loader {
public:
    // The provider defaults to files; the scheduler to the running application's.
    explicit Loader(Catalogue catalogue, std::shared_ptr<IProvider> provider = nullptr,
                    Async::Scheduler* scheduler = nullptr);
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // A new load of the key. An unknown key, or a kind other than `expected` (unless Any), fails the
    // handle with an error that names the key.
    Handle LoadAssetAsync(std::string_view key, AssetKind expected = AssetKind::Any);
    Handle LoadAssetAsync(const AssetReference& reference);

    // Whether a template entry's builder exists (the application's templates). A template load
    // completes on a later frame with the builder's name as its text, or fails when the check says
    // the builder is not there. Without a check every builder counts as there.
    void SetTemplateCheck(std::function<bool(const std::string& builder)> exists) {
        templateExists_ = std::move(exists);
    }

    // The reader for data entries whose "Type" is `type`; a later registration replaces an earlier one.
    void RegisterDataReader(std::string type, DataReader reader);
    // The data asset's object now, read from its file when no load has read it yet. Throws
    // AssetLoadError for an unknown key, a key that is not data, a type without a reader, an unreadable
    // file or a reader's error.
    std::shared_ptr<const DataObject> ReadDataNow(std::string_view key);
    template <class T>
    std::shared_ptr<const T> ReadDataNow(std::string_view key) {
        auto object = std::dynamic_pointer_cast<const T>(ReadDataNow(key));
        if (!object)
            throw AssetLoadError("The data asset '" + std::string(key) + "' is not of the type asked for");
        return object;
    }

    const Catalogue& GetCatalogue() const { return catalogue_; }
    // Loads started, and handles released, since the loader was made.
    uint64_t LoadCount() const;
    uint64_t ReleaseCount() const;
    // Keys of the loads not yet released, in the order they started.
    std::vector<std::string> UnreleasedKeys() const;

private:
    Catalogue catalogue_;
    std::shared_ptr<IProvider> provider_;
    Async::Scheduler* scheduler_;
    std::shared_ptr<Detail::Counters> counters_;
    std::shared_ptr<Detail::DataStore> data_;
    uint64_t nextId_ = 0;
    std::function<bool(const std::string&)> templateExists_;
};

} // namespace Platform::Assets
