#pragma once
// Storage::FilePair: writes a data file and its metadata file as one change.
//
// A data file written with a new random vector cannot be read with the old metadata, so the two
// must change together. Both new files are first written in full beside the old ones (data, then
// metadata, each under its name + ".new"); only then is each renamed over its old file. The old
// pair stays readable until the new pair is complete on disk. A write cut short (the process
// killed) is finished or undone by Recover before the pair is next read:
//   - metadata ".new" present: the new pair is complete; rename what is still pending;
//   - only data ".new" present: the new pair never completed; drop it, the old pair stands;
//   - data ".new" and metadata present but no data file: a deletion stopped midway; finish it.
// The files' own formats are unchanged.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Storage::FilePair {

enum class Recovery { Nothing, Completed, Discarded };

std::filesystem::path PendingPathFor(const std::filesystem::path& path);

// Throws Platform::Files::FileError on failure; the old pair is then still readable.
void Write(const std::filesystem::path& dataPath, const std::vector<uint8_t>& data,
           const std::filesystem::path& metadataPath, std::string_view metadataText);

Recovery Recover(const std::filesystem::path& dataPath, const std::filesystem::path& metadataPath);

// Deletes both files and any pending halves; missing files are fine. A deletion cut short (the
// process killed) never leaves metadata without its data: Recover finishes it.
void Delete(const std::filesystem::path& dataPath, const std::filesystem::path& metadataPath);

} // namespace Orvane::Tessary::SaveSystem::Storage::FilePair
