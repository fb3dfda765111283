#pragma once
// The capabilities a save object declares; the loader, saver and syncer test for them.
//
// - IVersioned: the data version of the object's class.
// - ISaveSystemData: an object managed by the save system (snapshots through CloneTo).
// - IMigratesFromClassicData: fills itself from a classic file when it has no files of its own.
// - IMigratesFrom: clean-up after a migration from an older version.
// - IMigratesFromOlder<TOld>: builds this version from the previous version's object.
// - IntermediateVersions::IIntermediateVersionData: a class that can stand in a version chain.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Orvane::Tessary::SaveSystem {

class IVersioned {
public:
    virtual ~IVersioned() = default;
    virtual int Version() const = 0;
};

class ISaveSystemData : public virtual IVersioned {
public:
    // Copies every saved field into `destination`, another instance of the same class.
    virtual void CloneTo(ISaveSystemData& destination) const = 0;
    // A new instance of the same class with its constructor's values (snapshot buffers).
    virtual std::shared_ptr<ISaveSystemData> NewOfSameClass() const = 0;
};

class IMigratesFromClassicData {
public:
    virtual ~IMigratesFromClassicData() = default;
    virtual bool DoesClassicDataExist() = 0;
    virtual void MigrateFromClassicData() = 0;
    // Removes the classic file; called only once this object's own data is on disk.
    virtual void CleanUpPostMigration() = 0;
};

class IMigratesFrom {
public:
    virtual ~IMigratesFrom() = default;
    virtual void CleanUpPostMigration() = 0;
};

// One step down a version chain: the older class, how to make one, and how this class migrates
// from it.
struct OlderVersionLink {
    std::type_index olderClass;
    std::function<std::shared_ptr<IVersioned>()> makeOlder;
    std::function<void(IVersioned& self, IVersioned& older)> migrateFrom;
};

// Non-generic face of IMigratesFromOlder, for walking a chain.
class IMigratesFromOlderVersion {
public:
    virtual ~IMigratesFromOlderVersion() = default;
    virtual OlderVersionLink OlderVersion() const = 0;
};

template <typename TOld>
class IMigratesFromOlder : public IMigratesFrom, public IMigratesFromOlderVersion, public virtual IVersioned {
public:
    virtual void MigrateFrom(TOld& old) = 0;

    OlderVersionLink OlderVersion() const final {
        return OlderVersionLink{
            typeid(TOld), [] { return std::static_pointer_cast<IVersioned>(std::make_shared<TOld>()); },
            [](IVersioned& self, IVersioned& older) {
                dynamic_cast<IMigratesFromOlder&>(self).MigrateFrom(dynamic_cast<TOld&>(older));
            }};
    }
};

namespace IntermediateVersions {
class IIntermediateVersionData : public virtual IVersioned {};
} // namespace IntermediateVersions

} // namespace Orvane::Tessary::SaveSystem
