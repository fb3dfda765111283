#pragma once
// SaveSystem::Constants: the app's data folder, cached once at start-up before the first scene
// loads. Every path of the versioned save layer is built from it, on the main thread and on the
// thread pool alike, so it must not change while a save runs.

#include <filesystem>

namespace Orvane::Tessary::SaveSystem::Constants {

void Init(const std::filesystem::path& persistentDataPath);
// The cached folder; throws InvalidOperationError before Init.
std::filesystem::path PersistentDataPath();

} // namespace Orvane::Tessary::SaveSystem::Constants
