#pragma once
// Layers: the named object layers (0 to 31, for culling masks and queries) and the ordered sorting
// layers (drawn bottom first), read from "settings/Layers.json" in the assets folder:
//   { "objectLayers": ["Default", "UI", ...],   index = layer number, "" for an unnamed layer
//     "sortingLayers": ["Default", ..., "UI"] } bottom to top; "Default" must be among them
// The settings are read on first use. A file that cannot be read or is malformed is reported and the
// built-in set (object layer "Default" 0, sorting layer "Default") is used.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace Platform::Engine {

class Layers {
public:
    static constexpr int Count = 32;

    // The layer number of a name, or -1.
    static int NameToLayer(const std::string& name);
    // The name of a layer number ("" when unnamed or out of range).
    static std::string LayerToName(int layer);
    // The mask with the bit of each named layer (unknown names add nothing).
    static uint32_t GetMask(std::initializer_list<std::string> names);

    // Sorting layers, bottom to top.
    static const std::vector<std::string>& SortingLayerNames();
    // Position of a sorting layer from the bottom; an unknown name sorts as "Default".
    static int SortingLayerOrder(const std::string& name);

    // Reads the settings from `file` instead (tests); throws std::runtime_error for a damaged file.
    static void Load(const std::filesystem::path& file);
    // The file read on first use.
    static std::filesystem::path DefaultFile();
};

} // namespace Platform::Engine
