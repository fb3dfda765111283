#pragma once
// Reading the media tables: JSON of bounded depth, numbers checked before they are converted.

#include "platform/Media/MediaCatalogue.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Media::Detail {

// Throws CatalogueError (prefixed with `what`) on a syntax error or nesting deeper than maxDepth.
nlohmann::json ParseTable(std::string_view text, int maxDepth, const std::string& what);
// A finite number in [min, max]; throws CatalogueError naming `where` otherwise.
double NumberIn(const nlohmann::json& value, double min, double max, const std::string& where);
// The object at `value`; throws CatalogueError naming `where` when it is not one.
const nlohmann::json& ObjectAt(const nlohmann::json& value, const std::string& where);

// The text of a table file; throws CatalogueError naming the file when it cannot be read.
std::string ReadTableFile(const std::filesystem::path& file, const std::string& what);
// Reports a table that could not be read, on the console.
void ReportTableFault(const CatalogueError& e);

// A table of the game's assets, read on first use. A damaged or missing file is reported once and
// reads as an empty table.
template <typename Table>
class DefaultTable {
public:
    explicit DefaultTable(const char* relativePath) : path_(relativePath) {}
    const Table& Get() {
        std::lock_guard lock(mutex_);
        if (!table_) {
            try {
                table_ = Table::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / path_);
            } catch (const CatalogueError& e) {
                ReportTableFault(e);
                table_ = Table{};
            }
        }
        return *table_;
    }
    void Set(std::optional<Table> table) {
        std::lock_guard lock(mutex_);
        table_ = std::move(table);
    }

private:
    const char* path_;
    std::mutex mutex_;
    std::optional<Table> table_;
};

// Load for a table type with a static Parse: the file's text parsed, faults prefixed with its path.
template <typename Table>
Table LoadTable(const std::filesystem::path& file, const std::string& what) {
    std::string text = ReadTableFile(file, what);
    try {
        return Table::Parse(text);
    } catch (const CatalogueError& e) {
        throw CatalogueError(file.string() + ": " + e.what());
    }
}

} // namespace Platform::Media::Detail
