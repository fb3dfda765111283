#pragma once
// PercentageHelper: the chance rule of actions and triggers. 0 never happens, 100 always happens,
// anything else happens when a random integer in [0, 100) is below the percentage.

#include <cstdint>
#include <string>

namespace Orvane::Tessary {

class PercentageHelper {
public:
    static bool DidSucceed(int32_t percentage);
    // The editor's help text for a percentage.
    static std::string InfoText(int32_t percentage);
};

} // namespace Orvane::Tessary
