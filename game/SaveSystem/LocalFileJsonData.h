#pragma once
// The base classes of the versioned save objects.
//
// - IntermediateVersions::LocalFileJsonData: stored as "<FileKey>.json" plus "<FileKey>.json.meta"
//   in the data folder, serialized as general JSON; can stand in a version chain.
// - LocalFileJsonData<T>: a save object of class T managed by the save system: Set and MarkDirty
//   hand it to the saver, CloneTo copies it into a snapshot.
// The container supplies the loader and the saver through InjectDependencies.

#include "game/SaveSystem/Default/ILoader.h"
#include "game/SaveSystem/Default/ISaver.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "game/SaveSystem/Storage/IStoreInLocalFile.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace Orvane::Tessary::SaveSystem {

namespace IntermediateVersions {

class LocalFileJsonData : public Storage::IStoreInLocalFile,
                          public virtual Storage::IGeneralJsonSerializer,
                          public Storage::ILocalData,
                          public IIntermediateVersionData {
public:
    std::string FileName() const override { return FileKey() + ".json"; }
    std::string GetMetadataFileName() const override { return FileName() + ".meta"; }
    std::filesystem::path GetDataFilePath() const override;
    std::filesystem::path GetMetadataFilePath() const override;
    std::pair<std::filesystem::path, std::filesystem::path> GetFilePaths() const override;
    virtual std::string FileKey() const = 0;
    int Version() const override = 0;

    // Called by the container (and by the save system for the instances of a version chain).
    virtual void InjectDependencies(std::shared_ptr<Default::ILoader> loader,
                                    std::weak_ptr<Default::ISaver> saver) {
        loader_ = std::move(loader);
        (void)saver;
    }

protected:
    std::shared_ptr<Default::ILoader> loader_;
};

} // namespace IntermediateVersions

template <typename T>
class LocalFileJsonData : public IntermediateVersions::LocalFileJsonData, public virtual ISaveSystemData {
public:
    void CloneTo(ISaveSystemData& destination) const final {
        auto* typed = dynamic_cast<T*>(&destination);
        if (!typed)
            throw std::invalid_argument("dst must be this type!");
        CloneTo(*typed);
    }
    virtual void CloneTo(T& destination) const = 0;

    std::shared_ptr<ISaveSystemData> NewOfSameClass() const override { return std::make_shared<T>(); }

    void InjectDependencies(std::shared_ptr<Default::ILoader> loader,
                            std::weak_ptr<Default::ISaver> saver) override {
        IntermediateVersions::LocalFileJsonData::InjectDependencies(std::move(loader), saver);
        saver_ = std::move(saver);
    }

protected:
    // Hands this object to the saver (nothing happens before the saver is supplied).
    void MarkDirty() {
        if (auto saver = saver_.lock())
            saver->SetDirty(*this);
    }

    // When the field already equals the value, nothing happens; otherwise the field takes it, the
    // object is marked dirty and the callback (if any) gets the new value. Objects held by pointer
    // compare by reference.
    template <typename V>
    void Set(V& field, const V& value, const std::function<void(const V&)>& callback = nullptr) {
        if (field == value)
            return;
        field = value;
        MarkDirty();
        if (callback)
            callback(field);
    }

private:
    std::weak_ptr<Default::ISaver> saver_;
};

} // namespace Orvane::Tessary::SaveSystem
