/*
 * Keeps a mutex-guarded list of damaged file names and a pending flag for the account record.
 * Report adds the name once and then either calls the registered marker or leaves the flag for
 * TakePendingAccountMark. Each method of the class locks for itself, so none may be called with
 * the mutex held.
 */
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Orvane::Tessary::SaveSystem::Classic {

namespace {
struct State {
    std::mutex mutex;
    std::vector<std::string> files;
    bool pendingAccountMark = false;
    std::function<void()> accountMarker;
};
State& Shared() {
    static State s;
    return s;
}
} // namespace

void DamagedClassicFiles::Report(std::string_view fileName, bool marksAccount) {
    auto& s = Shared();
    // Copied under the lock and called after it, because a marker that comes back into this class
    // would deadlock on the non-recursive mutex.
    std::function<void()> marker;
    {
        std::lock_guard lock(s.mutex);
        if (std::find(s.files.begin(), s.files.end(), fileName) == s.files.end())
            s.files.emplace_back(fileName);
        // The assignment copies the marker and tests it at once: with none set, the mark is left
        // pending.
        if (marksAccount && !(marker = s.accountMarker))
            s.pendingAccountMark = true;
    }
    if (marker)
        marker(); // saves the account record: outside the lock
}

void DamagedClassicFiles::SetAccountMarker(std::function<void()> marker) {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    s.accountMarker = std::move(marker);
}

bool DamagedClassicFiles::Contains(std::string_view fileName) {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    return std::find(s.files.begin(), s.files.end(), fileName) != s.files.end();
}

bool DamagedClassicFiles::Any() {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    return !s.files.empty();
}

std::vector<std::string> DamagedClassicFiles::All() {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.files;
}

bool DamagedClassicFiles::TakePendingAccountMark() {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    // Read and reset under one lock, so that two callers cannot both take the same mark.
    return std::exchange(s.pendingAccountMark, false);
}

void DamagedClassicFiles::Forget(std::string_view fileName) {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    // A pending account mark stays, unlike in Clear.
    std::erase(s.files, std::string(fileName));
}

void DamagedClassicFiles::Clear() {
    auto& s = Shared();
    std::lock_guard lock(s.mutex);
    s.files.clear();
    s.pendingAccountMark = false;
}

} // namespace Orvane::Tessary::SaveSystem::Classic
