#pragma once
// Whole-file reads and writes. Writes go to a temporary file in the same folder, are flushed, then
// renamed over the target, so a crash mid-write leaves either the old file or the new one.

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Files {

using Bytes = std::vector<uint8_t>;

class FileError : public std::runtime_error {
public:
    // `cause` is what went wrong in the system's words ("No space left on device"); empty when the
    // message says it all.
    explicit FileError(const std::string& message, std::string cause = {})
        : std::runtime_error(message), cause_(std::move(cause)) {}
    // The cause, or the whole message when there is none.
    std::string Cause() const { return cause_.empty() ? what() : cause_; }

private:
    std::string cause_;
};

// Empty optional when the file does not exist or cannot be read.
std::optional<Bytes> ReadAllBytes(const std::filesystem::path& path);
std::optional<std::string> ReadAllText(const std::filesystem::path& path);

// Throws FileError when the file cannot be written; the old file, if any, is then unchanged. Something
// at the name that is not a plain file (Inspect) is never written over. Once renamed into place the
// folder is flushed too, so the rename itself survives a power cut.
void WriteAllBytes(const std::filesystem::path& path, const Bytes& bytes);
void WriteAllText(const std::filesystem::path& path, std::string_view text);
// Adds `text` at the end of the file, creating it when missing (a log, not a save: not flushed).
// Throws FileError when it cannot be written; something at the name that is not a plain file is left
// alone.
void AppendText(const std::filesystem::path& path, std::string_view text);

bool Exists(const std::filesystem::path& path);

// What stands at a save file's name. A plain file is a regular file that can be opened for reading,
// or a link to one in the same folder tree; anything else there (a folder, a fifo, a dangling link, a
// link leading out of the folder, a file that cannot be opened) is not one.
enum class Entry { Missing, PlainFile, NotAPlainFile };
Entry Inspect(const std::filesystem::path& path);
// True when a file was removed. Never throws: a delete that fails (or that the fault hook refuses)
// leaves the file and returns false.
bool Delete(const std::filesystem::path& path);
// Renames `from` over `to` in one step. Throws FileError on failure.
void Replace(const std::filesystem::path& from, const std::filesystem::path& to);
// Moves a file that cannot be read out of the way under "<name>.unreadable" (".unreadable.1", ...
// when taken), so it is kept and never written over; returns the new path. Throws FileError.
std::filesystem::path MoveAside(const std::filesystem::path& path);

// The name a whole-file write uses for its temporary file: ".name.pid.n.tmp" beside the file.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
// Deletes the temporary files that writes of other processes (killed before their rename) left in
// `folder`: only files named exactly as TemporaryPathFor names them, not in subfolders, and never
// those of this process. Returns how many were deleted. Never throws.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

// Test hook over every change the file layer makes: when set and it returns true for a change of a
// path, that change fails as the system would fail it with `error` (ENOSPC a full disk, EROFS a
// read-only folder, EACCES no write permission), before anything reaches the disk:
//   Write    a whole-file write or an append of the path (nothing reaches the target)
//   Rename   a rename from or to the path: Replace, MoveAside, and the last step of a whole-file
//            write (its temporary is written, then removed; the target is unchanged)
//   Delete   a Delete of the path (it returns false, the file stays)
// Throwing changes throw FileError with the error's text as its cause. Reset with nullptr.
enum class Change { Write, Rename, Delete };
void SetFaultForTesting(std::function<bool(Change, const std::filesystem::path&)> fault, int error = EIO);
// The same for every change of the paths `fault` accepts.
void SetWriteFaultForTesting(std::function<bool(const std::filesystem::path&)> fault, int error = EIO);

// True when `name` is a plain file name (no folder parts, not "." or ".."): what may come from
// outside and be joined to the data folder.
bool IsPlainFileName(std::string_view name);

} // namespace Platform::Files
