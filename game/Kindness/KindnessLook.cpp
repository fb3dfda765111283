/*
 * Loads the kindness screens' values on first use and keeps them for the rest of the run.
 */
#include "game/Kindness/KindnessLook.h"

#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"

namespace Kindness {

const Orvane::Tessary::UI::ScreenValues& Look() {
    using Orvane::Tessary::UI::ScreenValues;
    static const ScreenValues values = [] {
        try {
            // Only a ScreenValuesError leads to the default values; another exception would reach
            // the caller, and the next call would try again.
            return ScreenValues::Load(ScreenValues::DefaultFile().parent_path() / "Kindness.json");
        } catch (const Orvane::Tessary::UI::ScreenValuesError& e) {
            Log::Error(std::string("The kindness screens keep their own values: ") + e.what());
            return ScreenValues();
        }
    }();
    return values;
}

} // namespace Kindness
