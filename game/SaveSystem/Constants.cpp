#include "game/SaveSystem/Constants.h"

#include "game/SaveSystem/Errors.h"

#include <mutex>
#include <optional>

namespace Orvane::Tessary::SaveSystem::Constants {

namespace {
std::mutex pathMutex;
std::optional<std::filesystem::path> cachedPath;
} // namespace

void Init(const std::filesystem::path& persistentDataPath) {
    std::lock_guard lock(pathMutex);
    cachedPath = persistentDataPath;
}

std::filesystem::path PersistentDataPath() {
    std::lock_guard lock(pathMutex);
    if (!cachedPath)
        throw InvalidOperationError("The save system's data folder was not set up.");
    return *cachedPath;
}

} // namespace Orvane::Tessary::SaveSystem::Constants
