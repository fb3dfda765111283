#pragma once
// Default::ILoader: reads a save object's metadata and data files.

#include "game/SaveSystem/Storage/Metadata.h"

#include <optional>

namespace Orvane::Tessary::SaveSystem {
class IVersioned;
}

namespace Orvane::Tessary::SaveSystem::Default {

class ILoader {
public:
    virtual ~ILoader() = default;
    // The object's metadata; synthesised when it has no metadata file. Throws std::invalid_argument
    // "Unknown load type!" for an object that is not stored as a file pair.
    virtual Storage::Metadata GetMetadata(IVersioned& object) = 0;
    // Reads the data file (plain text without a context or its version) into the object.
    virtual void Load(IVersioned& object, const std::optional<Encryption::EncryptionContext>& context) = 0;
};

} // namespace Orvane::Tessary::SaveSystem::Default
