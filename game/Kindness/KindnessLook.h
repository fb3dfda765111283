#pragma once
// The kindness screens' values (colours, sizes, durations) from assets/ui/Kindness.json, read once; a
// damaged file is reported once and every value keeps the builder's own. The screens' texts are in
// the string table "Kindness".

namespace Orvane::Tessary::UI {
class ScreenValues;
}

namespace Kindness {

inline constexpr const char* StringTable = "Kindness";

const Orvane::Tessary::UI::ScreenValues& Look();

} // namespace Kindness
