/*
 * Derives numbers, ranges and points from one small state filled from a 64-bit seed. Draws all go
 * through NextBits, so adding or removing one shifts every later result of a seeded run.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// SplitMix advances x on each call, so the words differ even for seed 0 and the state is never all
// zero, which this generator could not leave.
void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& word : s_) word = SplitMix(x);
}

uint64_t RandomStream::NextBits() {
    // xoshiro256**: fast, small state and the same sequence on every platform.
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// Equal bounds use up no draw. The 64-bit subtraction keeps wide spans from overflowing. For a =
// 5, b = 2 the span is 3, giving 5, 4 or 3.
int RandomStream::Range(int a, int b) {
    if (a == b) return a;
    if (b > a) {
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(a + static_cast<int64_t>(NextBits() % span));
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(a) - b);
    return static_cast<int>(a - static_cast<int64_t>(NextBits() % span));
}

float RandomStream::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float RandomStream::Range(float a, float b) { return a + (b - a) * value(); }

// Rejects points outside the sphere to keep the spread even, so the number of draws used varies.
Vec3 RandomStream::insideUnitSphere() {
    for (;;) {
        const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 RandomStream::insideUnitCircle() {
    for (;;) {
        const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
