#include "platform/Files/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Files {
namespace {

std::mutex faultMutex;
std::function<bool(Change, const std::filesystem::path&)> fault;
std::atomic<uint64_t> temporaryCounter{0};

int faultError = EIO;

// The error an injected fault stands for, or 0 when the change of `path` may go ahead.
int FaultFor(Change change, const std::filesystem::path& path) {
    std::lock_guard lock(faultMutex);
    return fault && fault(change, path) ? faultError : 0;
}

// Throws the FileError of an injected fault of the change, if any.
void ThrowOnFault(Change change, const std::filesystem::path& path, std::string_view what) {
    if (int error = FaultFor(change, path))
        throw FileError(std::string(what) + " failed (injected): " + path.string() + ": " +
                            std::strerror(error),
                        std::strerror(error));
}

[[noreturn]] void ThrowSystemError(const std::string& what, int error) {
    throw FileError(what + ": " + std::strerror(error), std::strerror(error));
}

} // namespace

std::optional<Bytes> ReadAllBytes(const std::filesystem::path& path) {
    // Plain descriptors rather than a stream: a stream reading a folder throws from inside its buffer.
    // Opened without blocking, so a fifo at the name is refused below instead of waiting for a writer
    // (a regular file reads as it would otherwise).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReadAllText(const std::filesystem::path& path) {
    auto bytes = ReadAllBytes(path);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    auto name = path.filename().string();
    return path.parent_path() / ("." + name + "." + std::to_string(::getpid()) + "." +
                                 std::to_string(temporaryCounter++) + ".tmp");
}

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id of a name of the form ".name.pid.n.tmp", or none.
std::optional<std::string_view> TemporaryNamePid(std::string_view name) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= suffix.size() + 1 || name.front() != '.' || !name.ends_with(suffix))
        return std::nullopt;
    name.remove_suffix(suffix.size());
    auto counterDot = name.rfind('.');
    if (counterDot == std::string_view::npos || !AllDigits(name.substr(counterDot + 1)))
        return std::nullopt;
    name = name.substr(0, counterDot);
    auto pidDot = name.rfind('.');
    if (pidDot == std::string_view::npos || pidDot < 2 || !AllDigits(name.substr(pidDot + 1)))
        return std::nullopt;
    return name.substr(pidDot + 1);
}

} // namespace

size_t RemoveStaleTemporaries(const std::filesystem::path& folder) {
    const std::string ownPid = std::to_string(::getpid());
    size_t removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        const std::string name = it->path().filename().string();
        auto pid = TemporaryNamePid(name);
        if (!pid || *pid == ownPid)
            continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError))
            ++removed;
    }
    return removed;
}

namespace {

// Flushes the folder's entries, so a rename into it is on the disk. A folder that cannot be opened
// or flushed (some file systems refuse) leaves the rename as the system keeps it.
void SyncFolder(const std::filesystem::path& file) {
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// Writes all of `size` bytes at `data` to `fd`: 0, or the error that stopped it.
int WriteFully(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace

Entry Inspect(const std::filesystem::path& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0)
        return errno == ENOENT ? Entry::Missing : Entry::NotAPlainFile;
    if (S_ISLNK(link.st_mode)) {
        std::error_code ec;
        const auto target = std::filesystem::canonical(path, ec);
        const auto folder = std::filesystem::canonical(
            path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), ec);
        if (ec)
            return Entry::NotAPlainFile; // dangling, or a loop
        if (std::mismatch(folder.begin(), folder.end(), target.begin(), target.end()).first != folder.end())
            return Entry::NotAPlainFile; // leads out of the folder
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Entry::NotAPlainFile;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Entry::NotAPlainFile;
    ::close(fd);
    return Entry::PlainFile;
}

namespace {
// Throws for a write that the fault hook refuses or that would land on something that is not a plain
// file.
void RefuseUnwritable(const std::filesystem::path& path, std::string_view what) {
    ThrowOnFault(Change::Write, path, what);
    if (Inspect(path) == Entry::NotAPlainFile)
        throw FileError("not a plain file, left as it is: " + path.string(), "not a plain file");
}
} // namespace

void WriteAllBytes(const std::filesystem::path& path, const Bytes& bytes) {
    RefuseUnwritable(path, "write");
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = TemporaryPathFor(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        ThrowSystemError("cannot create " + tmp.string(), errno);
    if (int err = WriteFully(fd, bytes.data(), bytes.size())) {
        ::close(fd);
        ::unlink(tmp.c_str());
        ThrowSystemError("cannot write " + tmp.string(), err);
    }
    int flushError = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && flushError == 0)
        flushError = errno;
    if (flushError != 0) {
        ::unlink(tmp.c_str());
        ThrowSystemError("cannot flush " + tmp.string(), flushError);
    }
    int renameError = FaultFor(Change::Rename, path);
    if (renameError == 0 && ::rename(tmp.c_str(), path.c_str()) != 0)
        renameError = errno;
    if (renameError != 0) {
        ::unlink(tmp.c_str());
        ThrowSystemError("cannot replace " + path.string(), renameError);
    }
    SyncFolder(path);
}

void WriteAllText(const std::filesystem::path& path, std::string_view text) {
    WriteAllBytes(path, Bytes(text.begin(), text.end()));
}

void AppendText(const std::filesystem::path& path, std::string_view text) {
    RefuseUnwritable(path, "append");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        ThrowSystemError("cannot open " + path.string(), errno);
    if (int err = WriteFully(fd, text.data(), text.size())) {
        ::close(fd);
        ThrowSystemError("cannot append to " + path.string(), err);
    }
    if (::close(fd) != 0)
        ThrowSystemError("cannot append to " + path.string(), errno);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool Delete(const std::filesystem::path& path) {
    if (FaultFor(Change::Delete, path))
        return false;
    std::error_code ec;
    // Files only: an empty folder of the same name is left alone.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)))
        return false;
    return std::filesystem::remove(path, ec);
}

void Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    int error = FaultFor(Change::Rename, from);
    if (error == 0)
        error = FaultFor(Change::Rename, to);
    if (error == 0 && ::rename(from.c_str(), to.c_str()) != 0)
        error = errno;
    if (error != 0)
        ThrowSystemError("cannot rename " + from.string() + " to " + to.string(), error);
    SyncFolder(to);
    if (from.parent_path() != to.parent_path())
        SyncFolder(from);
}

std::filesystem::path MoveAside(const std::filesystem::path& path) {
    std::error_code ec;
    auto aside = path;
    aside += ".unreadable";
    for (int n = 1;
         std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n) {
        aside = path;
        aside += ".unreadable." + std::to_string(n);
    }
    Replace(path, aside);
    return aside;
}

void SetFaultForTesting(std::function<bool(Change, const std::filesystem::path&)> hook, int error) {
    std::lock_guard lock(faultMutex);
    fault = std::move(hook);
    faultError = error;
}

void SetWriteFaultForTesting(std::function<bool(const std::filesystem::path&)> hook, int error) {
    if (!hook) {
        SetFaultForTesting(nullptr, error);
        return;
    }
    SetFaultForTesting(
        [hook = std::move(hook)](Change, const std::filesystem::path& path) { return hook(path); }, error);
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

} // namespace Platform::Files
