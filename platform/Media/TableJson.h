#pragma once
// Reading the media tables: JSON of bounded depth, numbers checked before they are converted.

#include "platform/Media/MediaCatalogue.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Platform::Media::Detail {

// Throws CatalogueError (prefixed with `what`) on a syntax error or nesting deeper than maxDepth.
nlohmann::json ParseTable(std::string_view text, int maxDepth, const std::string& what);
// A finite number in [min, max]; throws CatalogueError naming `where` otherwise.
double NumberIn(const nlohmann::json& value, double min, double max, const std::string& where);
// The object at `value`; throws CatalogueError naming `where` when it is not one.
const nlohmann::json& ObjectAt(const nlohmann::json& value, const std::string& where);

} // namespace Platform::Media::Detail
