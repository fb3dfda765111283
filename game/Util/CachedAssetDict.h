#pragma once
// CachedAssetDict: a keyed cache of assets loaded by reference. Each referenced asset is loaded
// once and shared by every caller that asks for its key, also while its load is still in flight.
//   IElement  one configuration entry handed to Setup: a key and the asset reference it names
//   Element   a plain IElement
//   Setup     replaces the contents (releases what is loaded; loads in flight store nothing)
//   Preload   starts a load in the background; Load awaits the asset (null when there is none)
//   Unload / UnloadAll release loaded assets; the key map stays
//
// Unknown keys and failed loads never throw: they are reported to telemetry at level Error and
// Load yields null. The state lives apart from the object, so coroutines still running when the
// cache is destroyed see that it is gone: a waiting Load ends with null, and a load that finishes
// afterwards releases its asset at once. The destructor releases every loaded asset.
// Main thread only; waiting callers poll once per frame.

#include "game/Telemetry/IBackend.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Async/Task.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ranges>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orvane::Tessary {

template <typename TKey, typename TAsset = Platform::Assets::Asset>
class CachedAssetDict {
public:
    using AssetReference = Platform::Assets::AssetReference;
    using AssetPtr = std::shared_ptr<const TAsset>;

    class IElement {
    public:
        virtual ~IElement() = default;
        virtual TKey Key() const = 0;
        virtual AssetReference AssetRef() const = 0;
    };

    struct Element final : IElement {
        TKey key;
        AssetReference assetRef;
        Element(TKey k, AssetReference r) : key(std::move(k)), assetRef(std::move(r)) {}
        TKey Key() const override { return key; }
        AssetReference AssetRef() const override { return assetRef; }
    };

    // The loader and the telemetry sink must outlive the calls made on the cache; loads still in
    // flight when the cache goes touch neither.
    CachedAssetDict(Telemetry::IBackend& telemetry, std::string name, Platform::Assets::Loader& loader)
        : data_(std::make_shared<Data>()) {
        data_->telemetry = &telemetry;
        data_->name = std::move(name);
        data_->loader = &loader;
    }
    ~CachedAssetDict() {
        ReleaseLoaded(*data_);
        ++data_->generation;
        data_->loadingList.clear();
        data_->pendingLoads.clear();
        data_->gone = true;
        data_->telemetry = nullptr;
        data_->loader = nullptr;
    }
    CachedAssetDict(const CachedAssetDict&) = delete;
    CachedAssetDict& operator=(const CachedAssetDict&) = delete;

    // Each item of `list` is an IElement (or derived from one).
    template <std::ranges::input_range List>
    void Setup(const List& list) {
        Data& d = *data_;
        ++d.generation;
        d.map.clear();
        ReleaseLoaded(d);
        d.loadingList.clear();
        d.pendingLoads.clear();
        for (const IElement& element : list) {
            TKey key = element.Key();
            if (d.map.contains(key)) {
                d.Report(d.name + " list contains multiple cgs with the same name: '" + KeyText(key) + "'");
                continue;
            }
            d.map.emplace(std::move(key), element.AssetRef());
        }
    }

    void Preload(const TKey& key) {
        Data& d = *data_;
        if (d.loaded.contains(key) || d.loadingList.contains(key))
            return;
        if (!d.map.contains(key)) {
            d.ReportUnknown(key);
            return;
        }
        LoadOne(data_, key).Forget();
    }

    // The asset of the key, or null when the key is unknown, its load failed, the contents were
    // replaced meanwhile or the cache is gone.
    Platform::Async::Task<AssetPtr> Load(const TKey& key) { return LoadFor(data_, key); }

    void Unload(const TKey& key) {
        auto it = data_->loaded.find(key);
        if (it == data_->loaded.end())
            return;
        it->second.handle.Release();
        data_->loaded.erase(it);
    }

    void UnloadAll() { ReleaseLoaded(*data_); }

    const std::string& Name() const { return data_->name; }
    bool IsLoaded(const TKey& key) const { return data_->loaded.contains(key); }
    bool IsLoading(const TKey& key) const { return data_->loadingList.contains(key); }
    size_t LoadedCount() const { return data_->loaded.size(); }
    size_t PendingLoadCount() const { return data_->pendingLoads.size(); }
    bool Knows(const TKey& key) const { return data_->map.contains(key); }
    // The reference stored for the key (an unset one when unknown).
    AssetReference ReferenceOf(const TKey& key) const {
        auto it = data_->map.find(key);
        return it == data_->map.end() ? AssetReference{} : it->second;
    }

private:
    struct LoadedAsset {
        Platform::Assets::Handle handle;
        AssetPtr asset;
    };

    struct Data {
        Telemetry::IBackend* telemetry = nullptr;
        std::string name;
        Platform::Assets::Loader* loader = nullptr;
        std::map<TKey, AssetReference> map;
        std::map<TKey, LoadedAsset> loaded;
        std::set<TKey> loadingList;
        std::vector<Platform::Assets::Handle> pendingLoads; // compared by handle identity
        bool gone = false;
        uint64_t generation = 0; // counts Setup calls: a wait that sees it change gets nothing

        void Report(const std::string& message) {
            if (telemetry)
                telemetry->LogMessage(message, Telemetry::LogLevel::Error);
        }
        void ReportUnknown(const TKey& key) { Report("Unknown " + name + ": '" + KeyText(key) + "'"); }
        bool IsPending(const Platform::Assets::Handle& handle) const {
            return std::find(pendingLoads.begin(), pendingLoads.end(), handle) != pendingLoads.end();
        }
    };

    static std::string KeyText(const TKey& key) {
        if constexpr (std::is_convertible_v<const TKey&, std::string>) {
            return std::string(key);
        } else {
            std::ostringstream out;
            out << key;
            return out.str();
        }
    }

    static AssetPtr Convert(std::shared_ptr<const Platform::Assets::Asset> raw) {
        if constexpr (std::is_same_v<TAsset, Platform::Assets::Asset>)
            return raw;
        else
            return raw ? std::make_shared<const TAsset>(*raw) : nullptr;
    }

    static void ReleaseLoaded(Data& d) {
        for (auto& [key, entry] : d.loaded)
            entry.handle.Release();
        d.loaded.clear();
    }

    // The load of one key, shared by Preload and Load. Holds the state, never the cache.
    static Platform::Async::Task<> LoadOne(std::shared_ptr<Data> data, TKey key) {
        data->loadingList.insert(key);
        Platform::Assets::Handle handle = data->loader->LoadAssetAsync(data->map.at(key));
        data->pendingLoads.push_back(handle);

        std::shared_ptr<const Platform::Assets::Asset> raw;
        bool failed = false;
        try {
            raw = co_await handle.Task();
        } catch (...) {
            failed = true;
        }

        const bool stillPending = data->IsPending(handle);
        if (failed) {
            data->Report("Could not load " + data->name + ": '" + KeyText(key) + "', see log for errors");
            handle.Release();
        } else if (stillPending) {
            data->loaded.insert_or_assign(key, LoadedAsset{handle, Convert(std::move(raw))});
        } else {
            // Setup replaced the contents, or the cache went, while this load ran.
            handle.Release();
        }
        if (stillPending) {
            std::erase(data->pendingLoads, handle);
            // Only this load's entry: after Setup the key may belong to a newer load.
            data->loadingList.erase(key);
        }
    }

    static Platform::Async::Task<AssetPtr> LoadFor(std::shared_ptr<Data> data, TKey key) {
        const uint64_t generation = data->generation;
        if (auto it = data->loaded.find(key); it != data->loaded.end())
            co_return it->second.asset;
        if (!data->loadingList.contains(key)) {
            if (!data->map.contains(key)) {
                data->ReportUnknown(key);
                co_return nullptr;
            }
            co_await LoadOne(data, key);
        } else {
            // A load started by someone else: look again each frame.
            while (data->generation == generation && data->loadingList.contains(key))
                co_await Platform::Async::NextFrame();
        }
        if (data->gone || data->generation != generation)
            co_return nullptr;
        auto it = data->loaded.find(key);
        co_return it == data->loaded.end() ? nullptr : it->second.asset;
    }

    std::shared_ptr<Data> data_;
};

// The same cache under the name the dialogue code uses.
template <typename TKey, typename TAsset = Platform::Assets::Asset>
using CachedAddressableDict = CachedAssetDict<TKey, TAsset>;

} // namespace Orvane::Tessary
