#include "platform/Yarn/ScriptFolder.h"

#include "platform/Files/Files.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace Platform::Yarn {

std::vector<SourceFile> ReadScriptFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw std::runtime_error("Dialogue script folder " + folder.string() + " does not exist");
    std::vector<std::filesystem::path> paths;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".yarn")
            paths.push_back(it->path());
    std::sort(paths.begin(), paths.end());
    std::vector<SourceFile> files;
    for (const auto& path : paths) {
        auto text = Files::ReadAllText(path);
        if (!text)
            throw std::runtime_error("Cannot read dialogue script " + path.string());
        files.push_back(
            SourceFile{std::filesystem::relative(path, folder).generic_string(), std::move(*text)});
    }
    return files;
}

std::shared_ptr<const Program> CompileScriptFolder(const std::filesystem::path& folder) {
    return Compile(ReadScriptFolder(folder));
}

} // namespace Platform::Yarn
