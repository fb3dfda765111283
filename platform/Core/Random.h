#pragma once
// Random: the engine's shared random generator (main thread only). Deterministic once seeded.
//   Range(int a, int b): uniform in [a, b); returns a when b <= a.
//   Range(float a, float b): uniform in [a, b], either end possible.

#include <cstdint>
#include <random>

namespace Platform::Core {

class Random {
public:
    static void InitState(uint64_t seed) { Engine().seed(seed); }
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive)
            return minInclusive;
        std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
        return d(Engine());
    }
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive)
            return minInclusive;
        // Draw on a grid that includes both ends.
        uint32_t r = static_cast<uint32_t>(Engine()() & 0xFFFFFFu); // 24 bits
        float t = static_cast<float>(r) / static_cast<float>(0xFFFFFFu);
        return minInclusive + (maxInclusive - minInclusive) * t;
    }
    // Uniform in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{std::random_device{}()};
        return engine;
    }
};

} // namespace Platform::Core
