#include "game/SaveSystem/Storage/FilePair.h"

#include "platform/Files/Files.h"

namespace Orvane::Tessary::SaveSystem::Storage::FilePair {

namespace Files = Platform::Files;

std::filesystem::path PendingPathFor(const std::filesystem::path& path) {
    auto pending = path;
    pending += ".new";
    return pending;
}

void Write(const std::filesystem::path& dataPath, const std::vector<uint8_t>& data,
           const std::filesystem::path& metadataPath, std::string_view metadataText) {
    auto pendingData = PendingPathFor(dataPath);
    auto pendingMetadata = PendingPathFor(metadataPath);
    // Settle what an earlier write left behind, so no stale half can pair with this one.
    Recover(dataPath, metadataPath);
    Files::WriteAllBytes(pendingData, data);
    try {
        Files::WriteAllText(pendingMetadata, metadataText);
    } catch (...) {
        Files::Delete(pendingData);
        throw;
    }
    // From here the new pair is complete on disk; Recover finishes it if we stop midway.
    Files::Replace(pendingData, dataPath);
    Files::Replace(pendingMetadata, metadataPath);
}

Recovery Recover(const std::filesystem::path& dataPath, const std::filesystem::path& metadataPath) {
    auto pendingData = PendingPathFor(dataPath);
    auto pendingMetadata = PendingPathFor(metadataPath);
    bool dataPending = Files::Exists(pendingData);
    if (Files::Exists(pendingMetadata)) {
        if (dataPending)
            Files::Replace(pendingData, dataPath);
        Files::Replace(pendingMetadata, metadataPath);
        return Recovery::Completed;
    }
    if (dataPending) {
        // Pending data without a data file beside the metadata: a deletion stopped midway (a write
        // never leaves that). Finish it, metadata first.
        if (!Files::Exists(dataPath))
            Files::Delete(metadataPath);
        Files::Delete(pendingData);
        return Recovery::Discarded;
    }
    return Recovery::Nothing;
}

void Delete(const std::filesystem::path& dataPath, const std::filesystem::path& metadataPath) {
    // Settle a write cut short first, so what is deleted below is one whole pair.
    Recover(dataPath, metadataPath);
    // The data file first moves to its pending name: Recover reads metadata beside pending data and
    // no data file as this deletion cut short. Each step leaves a state that Recover turns into "no
    // pair", never metadata without its data.
    auto pendingData = PendingPathFor(dataPath);
    if (Files::Exists(dataPath)) {
        try {
            Files::Replace(dataPath, pendingData);
        } catch (const Files::FileError&) {
            Files::Delete(metadataPath);
        }
    }
    Files::Delete(metadataPath);
    Files::Delete(pendingData);
    Files::Delete(dataPath);
    Files::Delete(PendingPathFor(metadataPath));
}

} // namespace Orvane::Tessary::SaveSystem::Storage::FilePair
