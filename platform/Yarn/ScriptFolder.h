#pragma once
// ReadScriptFolder: every ".yarn" file under a folder, in name order, named by its path relative
// to the folder. CompileScriptFolder: the same, compiled together.

#include "platform/Yarn/Compiler.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Platform::Yarn {

// Throws std::runtime_error when the folder is missing or a file cannot be read.
std::vector<SourceFile> ReadScriptFolder(const std::filesystem::path& folder);
std::shared_ptr<const Program> CompileScriptFolder(const std::filesystem::path& folder);

} // namespace Platform::Yarn
