/*
 * Reads the icon table from JSON into one entry per decoration kind and looks entries up by kind
 * number. Parse throws on text it cannot use, while Shipped catches that, reports it and falls
 * back to an empty table, so its callers need no error handling. Both Parse and GetData go through
 * EntriesOf, which makes position in the list the link between name, member and kind.
 */
#include "game/Decoration/DecorationCategoryLookup.h"

#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// The order must match EntriesOf and the kind numbers: index 3 is floorData in both lists. A name
// out of place would load its icon into another kind.
constexpr std::array<const char*, DecorationCategoryLookup::KindCount> CategoryNames{
    "sceneItem",     "benchData",      "wallData",
    "floorData",     "windowsillData", "standsData",
    "wallpaperData", "flooringData",   "greenhousePlantBenchData",
    "petBedData"};

} // namespace

const CategoryData* DecorationCategoryLookup::GetData(DecorationItemType category) const {
    // Compared as a signed number, so negative values are refused as well as those from 10 up. The
    // pointer returned points into this lookup and lives no longer than it.
    const auto index = static_cast<int32_t>(category);
    if (index < 0 || index >= static_cast<int32_t>(KindCount))
        return nullptr;
    return EntriesOf(*this)[static_cast<size_t>(index)];
}

DecorationCategoryLookup DecorationCategoryLookup::Parse(std::string_view text) {
    nlohmann::json json;
    try {
        json = Platform::JsonInput::Parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the decoration category table is not JSON: ") + e.what());
    }
    if (!json.is_object())
        throw std::runtime_error("the decoration category table is not an object");
    DecorationCategoryLookup lookup;
    auto entries = EntriesOf(lookup);
    for (size_t i = 0; i < KindCount; ++i) {
        auto it = json.find(CategoryNames[i]);
        if (it == json.end() || !it->is_object())
            continue;
        auto icon = it->find("Icon");
        if (icon != it->end() && icon->is_string())
            entries[i]->Icon = icon->get<std::string>();
    }
    return lookup;
}

std::filesystem::path DecorationCategoryLookup::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "data" / "DecorationCategoryLookup.json";
}

const DecorationCategoryLookup& DecorationCategoryLookup::Shipped() {
    // Built on the first call and kept, including the empty result of a failed read, which is not
    // retried. Catching inside the initialiser matters: an exception leaving it would make the
    // next call start over.
    static const DecorationCategoryLookup shipped = [] {
        const auto text = Platform::Files::ReadAllText(DefaultFile());
        if (!text) {
            Platform::Core::Console::Error("Decoration: cannot read " + DefaultFile().string());
            return DecorationCategoryLookup{};
        }
        try {
            return Parse(*text);
        } catch (const std::exception& e) {
            Platform::Core::Console::Error("Decoration: " + DefaultFile().string() + ": " + e.what());
            return DecorationCategoryLookup{};
        }
    }();
    return shipped;
}
