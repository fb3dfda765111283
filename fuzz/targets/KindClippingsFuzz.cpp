// kind_clippings: the referral event's authored file, as KindClippingsContent::Read reads it. A file
// is read or refused with KindClippingsContentError; what is read holds a ratio from 0 to 1 and a
// maximum of visitors that is not negative.
#include "fuzz/FuzzTarget.h"

#include "game/SpecialEvents/KindClippings/KindClippingsContent.h"

namespace {
constexpr const char* Name = "kind_clippings";
using Orvane::Tessary::SpecialEvents::KindClippings::KindClippingsContent;
using Orvane::Tessary::SpecialEvents::KindClippings::KindClippingsContentError;
} // namespace

TESSARY_FUZZ_TARGET(KindClippings) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const KindClippingsContent content = KindClippingsContent::Read(text);
        TessaryFuzz::Check(content.groundToAirRatio >= 0.0f && content.groundToAirRatio <= 1.0f, Name,
                           "a ratio outside 0 to 1 was read");
        TessaryFuzz::Check(content.maxSpawns >= 0, Name, "a negative maximum was read");
    } catch (const KindClippingsContentError&) {
        // Refused, naming the field.
    }
    return 0;
}
