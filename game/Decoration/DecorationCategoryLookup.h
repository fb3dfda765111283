#pragma once
// DecorationCategoryLookup: the icon of each decoration kind (the shop shows them), a data asset:
// assets/data/DecorationCategoryLookup.json holds one {"Icon": sprite key} per kind under the names
// sceneItem, benchData, wallData, floorData, windowsillData, standsData, wallpaperData, flooringData,
// greenhousePlantBenchData and petBedData. A missing or damaged entry leaves that kind without an icon.

#include "game/Item/ItemType.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

struct CategoryData {
    std::string Icon; // sprite key
};

class DecorationCategoryLookup {
public:
    static constexpr size_t KindCount = 10;

    CategoryData sceneItem, benchData, wallData, floorData, windowsillData, standsData, wallpaperData,
        flooringData, greenhousePlantBenchData, petBedData;

    // The entry of kinds 0 to 9 in order; null for any other value.
    const CategoryData* GetData(DecorationItemType category) const;

    // Throws std::runtime_error for text that is not a JSON object (or nests too deep).
    static DecorationCategoryLookup Parse(std::string_view text);
    // The shipped table, read once; a damaged file is reported and reads empty.
    static const DecorationCategoryLookup& Shipped();
    static std::filesystem::path DefaultFile();

private:
    // The entries in kind order (const or not, as the lookup is).
    template <typename Self>
    static auto EntriesOf(Self& self) {
        return std::array{&self.sceneItem,     &self.benchData,      &self.wallData,
                          &self.floorData,     &self.windowsillData, &self.standsData,
                          &self.wallpaperData, &self.flooringData,   &self.greenhousePlantBenchData,
                          &self.petBedData};
    }
};
