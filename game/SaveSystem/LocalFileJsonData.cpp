/*
 * Builds the paths of a save object's data and metadata files in the data folder from the names
 * its class supplies.
 */
#include "game/SaveSystem/LocalFileJsonData.h"

#include "game/SaveSystem/Constants.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tessary::SaveSystem::IntermediateVersions {

std::filesystem::path LocalFileJsonData::GetDataFilePath() const {
    return Constants::PersistentDataPath() / FileName();
}

std::filesystem::path LocalFileJsonData::GetMetadataFilePath() const {
    return Constants::PersistentDataPath() / GetMetadataFileName();
}

std::pair<std::filesystem::path, std::filesystem::path> LocalFileJsonData::GetFilePaths() const {
    auto data = GetDataFilePath();
    // Appending with += extends the file name, where / would add a path level: "A.json" becomes
    // "A.json.meta".
    auto metadata = data;
    metadata += ".meta";
    return {data, metadata};
}

} // namespace Orvane::Tessary::SaveSystem::IntermediateVersions
