#pragma once
// The one seeded random generator of the game. Same seed, same inputs, same run.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Random {
public:
    /// Reseeds the generator.
    static void InitState(uint64_t seed);
    /// An int in [a, b): b is excluded; a when a == b. With b < a the result is in (b, a].
    static int Range(int a, int b);
    /// A float in [a, b]: both ends included.
    static float Range(float a, float b);
    /// A float in [0, 1], both ends included.
    static float value();
    /// A point inside (or on) the unit sphere.
    static Vec3 insideUnitSphere();
    /// A point inside (or on) the unit circle.
    static Vec2 insideUnitCircle();
    /// Raw 64 random bits.
    static uint64_t NextBits();
    /// The generator's state, for state hashes; draws nothing.
    static void CopyState(uint64_t out[4]) {
        for (int i = 0; i < 4; ++i) out[i] = s_[i];
    }

private:
    static inline uint64_t s_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull,
                                    0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
};

}  // namespace engine
