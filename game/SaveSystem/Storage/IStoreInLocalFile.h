#pragma once
// Storage capabilities of a save object.
//
// - IStoreInLocalFile: kept as a file pair in the data folder (data file, and its name + ".meta").
// - ILocalData: data that the loader can read.
// - IGeneralJsonSerializer: serialized as general JSON of the whole object (tested first).
// - IClassicLayoutSerializer: serialized in the classic store's JSON layout (tested second).
// - ICustomSerializer: its own byte form (tested last).
// - ISyncedData: uploaded to and restored from the backend.

#include "game/SaveSystem/ISaveSystemData.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Storage {

class IStoreInLocalFile {
public:
    virtual ~IStoreInLocalFile() = default;
    virtual std::string FileName() const = 0;
    virtual std::string GetMetadataFileName() const = 0;
    virtual std::filesystem::path GetDataFilePath() const = 0;
    virtual std::filesystem::path GetMetadataFilePath() const = 0;
    // The data path and the metadata path.
    virtual std::pair<std::filesystem::path, std::filesystem::path> GetFilePaths() const = 0;
};

class ILocalData {
public:
    virtual ~ILocalData() = default;
};

class IGeneralJsonSerializer {
public:
    virtual ~IGeneralJsonSerializer() = default;
    // The saved members under their names, absent values left out.
    virtual nlohmann::ordered_json ToJson() const = 0;
    // Fills the object from JSON; members the text lacks keep their current values.
    virtual void FillFromJson(const nlohmann::json& json) = 0;
};

class IClassicLayoutSerializer {
public:
    virtual ~IClassicLayoutSerializer() = default;
    virtual std::string ToClassicJson() const = 0;
    virtual void FillFromClassicJson(std::string_view text) = 0;
};

class ICustomSerializer {
public:
    virtual ~ICustomSerializer() = default;
    virtual std::vector<uint8_t> Serialize() const = 0;
    virtual void Deserialize(std::string_view text) = 0;
};

class ISyncedData : public virtual ISaveSystemData, public virtual IGeneralJsonSerializer {};

} // namespace Orvane::Tessary::SaveSystem::Storage
