#pragma once
// The one seeded random generator of the game. Same seed, same inputs, same run.
//
// Helpers that are not part of the game (the bot, tools) draw from a RandomStream of their own,
// so that whether they run or not never moves the game's numbers: a recorded battle replays
// the same without the bot that played it.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

/// A seeded generator (xoshiro256**): the same sequence on every platform.
class RandomStream {
public:
    RandomStream() = default;
    explicit RandomStream(uint64_t seed) { Seed(seed); }
    /// Restarts the sequence from `seed`.
    void Seed(uint64_t seed);
    /// Raw 64 random bits.
    uint64_t NextBits();
    /// An int in [a, b): b is excluded; a when a == b. With b < a the result is in (b, a].
    int Range(int a, int b);
    /// A float in [a, b]: both ends included.
    float Range(float a, float b);
    /// A float in [0, 1], both ends included.
    float value();
    /// A point inside (or on) the unit sphere.
    Vec3 insideUnitSphere();
    /// A point inside (or on) the unit circle.
    Vec2 insideUnitCircle();
    /// The generator's state, for state hashes; draws nothing.
    void CopyState(uint64_t out[4]) const {
        for (int i = 0; i < 4; ++i) out[i] = s_[i];
    }

private:
    uint64_t s_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                      0x2545F4914F6CDD1Dull};
};

/// The game's generator, seeded by the world.
class Random {
public:
    /// Reseeds the generator.
    static void InitState(uint64_t seed) { game_.Seed(seed); }
    /// An int in [a, b): b is excluded; a when a == b. With b < a the result is in (b, a].
    static int Range(int a, int b) { return game_.Range(a, b); }
    /// A float in [a, b]: both ends included.
    static float Range(float a, float b) { return game_.Range(a, b); }
    /// A float in [0, 1], both ends included.
    static float value() { return game_.value(); }
    /// A point inside (or on) the unit sphere.
    static Vec3 insideUnitSphere() { return game_.insideUnitSphere(); }
    /// A point inside (or on) the unit circle.
    static Vec2 insideUnitCircle() { return game_.insideUnitCircle(); }
    /// Raw 64 random bits.
    static uint64_t NextBits() { return game_.NextBits(); }
    /// The generator's state, for state hashes; draws nothing.
    static void CopyState(uint64_t out[4]) { game_.CopyState(out); }

private:
    static inline RandomStream game_{};
};

}  // namespace engine
