/*
 * Draws distinct stepped values, and picks 0 or 1 under given maxima, both from the shared
 * generator. The list is built from step indices that are removed as they are drawn; bad requests
 * are refused with a console error before any draw, so they leave the generator where it was.
 */
#include "game/Util/RandomGeneration.h"

#include "platform/Core/Console.h"
#include "platform/Core/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Orvane::Tessary {

using Platform::Core::Console;
using Platform::Core::Random;

std::vector<float> RandomGeneration::GenerateRandomSteppedList(float minNo, float maxNo, float stepValue,
                                                               int32_t desiredNumberOfElements) {
    // From 0 to 1 by 0.4 this is 2.5, so the indices 0, 1 and 2 qualify. An empty range with a
    // zero step gives NaN, which fails every comparison below and leaves no candidates.
    const float steps = (maxNo - minNo) / stepValue;
    if (std::isinf(steps)) {
        // A zero step over a non-empty range would count candidates forever.
        Console::Error(fmt::format("Cannot generate random numbers with a step of {}", stepValue));
        return {};
    }
    // Candidates are counted with a 32-bit index: a range of 2^31 steps or more cannot be counted.
    if (steps >= 2147483648.0f) {
        Console::Error(fmt::format("Cannot generate random numbers over {} steps of {}: too many steps",
                                   steps, stepValue));
        return {};
    }
    std::vector<int32_t> candidates;
    for (int32_t i = 0; static_cast<float>(i) <= steps; ++i)
        candidates.push_back(i);

    // The 64-bit cast keeps the comparison signed.
    if (static_cast<int64_t>(candidates.size()) < desiredNumberOfElements) {
        Console::Error(
            "Can only generate " + std::to_string(candidates.size()) +
            " number of random numbers. Desired number is: " + std::to_string(desiredNumberOfElements));
        return {};
    }

    std::vector<float> result;
    while (!candidates.empty()) {
        const int index = Random::Range(0, static_cast<int>(candidates.size()));
        // Computed from the index rather than by repeated adding, so rounding errors do not pile
        // up; the clamp catches what remains at the ends.
        const float value = static_cast<float>(candidates[static_cast<size_t>(index)]) * stepValue + minNo;
        result.push_back(std::clamp(value, minNo, maxNo));
        // Removing the drawn index is what keeps the values distinct.
        candidates.erase(candidates.begin() + index);
        // The size is at least 1 here, so a desired count of 0 never matches and the loop runs
        // until every candidate is used.
        if (static_cast<int64_t>(result.size()) == desiredNumberOfElements)
            break;
    }
    return result;
}

int32_t RandomGeneration::SelectZeroOrOne(int32_t currentZeroCount, int32_t currentOneCount, int32_t maxZeros,
                                          int32_t maxOnes) {
    // Drawn before any check, so each call moves the generator on by one draw even when the answer
    // is fixed.
    const int32_t r = Random::Range(0, 2);
    // Tested first, so when both counts are at their maximum the answer is 1.
    if (currentZeroCount == maxZeros)
        return 1;
    if (currentOneCount < maxOnes && r == 1)
        return 1;
    if (currentOneCount == maxOnes || (r == 0 && currentZeroCount < maxZeros))
        return 0;
    // Reached only when the count for the drawn value is already past its maximum; the draw then
    // stands.
    return r;
}

} // namespace Orvane::Tessary
