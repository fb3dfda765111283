// decoration_assets: the decoration kinds' icon table as a damaged or hand-edited asset reaches it.
// It either reads or is refused with its error; every kind 0 to 9 then has an entry, others none.
#include "fuzz/FuzzTarget.h"

#include "game/Decoration/DecorationCategoryLookup.h"

#include <stdexcept>

namespace {
constexpr const char* Name = "decoration_assets";
} // namespace

TESSARY_FUZZ_TARGET(DecorationAssets) {
    TessaryFuzz::Input in(data, size);
    DecorationCategoryLookup lookup;
    try {
        lookup = DecorationCategoryLookup::Parse(in.RestText());
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (int kind = 0; kind < 10; ++kind)
        TessaryFuzz::Check(lookup.GetData(static_cast<DecorationItemType>(kind)) != nullptr, Name,
                           "a kind without its entry");
    TessaryFuzz::Check(lookup.GetData(static_cast<DecorationItemType>(10)) == nullptr, Name,
                       "an entry for a kind that does not exist");
    return 0;
}
