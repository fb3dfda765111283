/*
 * Turns a percentage into a yes/no draw or a help text, settling the ends 0 and 100 before
 * anything else.
 */
#include "game/Util/PercentageHelper.h"

#include "platform/Core/Random.h"

namespace Orvane::Tessary {

bool PercentageHelper::DidSucceed(int32_t percentage) {
    if (percentage == 0)
        return false;
    if (percentage == 100)
        return true;
    // Only this path uses up a random number. Range yields 0 to 99, so 1 succeeds on a draw of 0
    // alone.
    return Platform::Core::Random::Range(0, 100) < percentage;
}

std::string PercentageHelper::InfoText(int32_t percentage) {
    if (percentage == 0)
        return "This action will <b>never</b> happen, even when triggered.";
    if (percentage == 100)
        return "This action will <b>always</b> happen when it's being triggered.";
    return "This action will only happen <b>sometimes</b>, even when triggered.";
}

} // namespace Orvane::Tessary
