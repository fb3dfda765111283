#pragma once
// RandomGeneration: random selections drawn from the engine's shared generator
// (Platform::Core::Random), so a seeded run repeats itself.

#include <cstdint>
#include <vector>

namespace Orvane::Tessary {

class RandomGeneration {
public:
    // Distinct values minNo + i * stepValue (i = 0, 1, ... while i <= (maxNo - minNo) / stepValue), each
    // clamped to [minNo, maxNo], in random order; `desiredNumberOfElements` of them, or all of them when it
    // is 0. Asking for more than there are writes a console error and gives an empty list.
    static std::vector<float> GenerateRandomSteppedList(float minNo, float maxNo, float stepValue,
                                                        int32_t desiredNumberOfElements);
    // 0 or 1 with equal chance, held within the given maxima.
    static int32_t SelectZeroOrOne(int32_t currentZeroCount, int32_t currentOneCount, int32_t maxZeros,
                                   int32_t maxOnes);
};

} // namespace Orvane::Tessary
