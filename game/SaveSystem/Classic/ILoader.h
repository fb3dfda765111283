#pragma once
#include <string>

// ILoader: the classic side of the newer save layer's start-up load.
namespace Orvane::Tessary::SaveSystem::Storage {
class ILocalData; // a save object the newer layer's loader can read
} // namespace Orvane::Tessary::SaveSystem::Storage

namespace Orvane::Tessary::SaveSystem::Classic {

class ILoader {
public:
    virtual ~ILoader() = default;
    // Fills a versioned save object from its classic file: the newer layer's reader with the classic
    // encryption context (version "classic", no data).
    virtual void Load(Storage::ILocalData& localData) = 0;
    // True when a damaged classic file was found.
    virtual bool CheckClassicFilesForCorruption() = 0;
    // The name of the damaged file the last check found, when the loader knows it.
    virtual std::string DamagedFileFound() const { return {}; }
};

} // namespace Orvane::Tessary::SaveSystem::Classic
