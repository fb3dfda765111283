#pragma once
// Storage::Metadata: the plain JSON companion of each versioned data file: the data version and how
// the data file is encrypted. Written compact, members in this order, absent values left out:
//   {"DataVersion":1,"EncryptionContext":{"Version":"aesRandomIV","Data":"<24 Base64 characters>"}}

#include "game/SaveSystem/Encryption/EncryptionContext.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Tessary::SaveSystem {
class IVersioned;
}

namespace Orvane::Tessary::SaveSystem::Storage {

struct Metadata {
    static constexpr int ClassicDataExistsVersion = -1;
    static constexpr int NoDataExistsVersion = -2;

    int DataVersion = 0;
    std::optional<Encryption::EncryptionContext> EncryptionContext;

    // Classic data exists and the object has no files of its own yet (also the context of every
    // classic file read through this layer).
    static Metadata ForClassicDataExists();
    // Neither a metadata file nor classic data.
    static Metadata ForNoDataExists();
    // The metadata uploaded with an object: its version, no encryption.
    static Metadata ForServerSyncedData(const IVersioned& data);

    std::string ToJsonText() const;
    // Throws nlohmann::json::exception for text that is not JSON of this shape.
    static Metadata FromJsonText(std::string_view text);
};

} // namespace Orvane::Tessary::SaveSystem::Storage
