#pragma once
// Small signal-processing pieces of the clip synthesizer: seeded noise, fast waveforms, filters.

#include "engine/audio/ClipRecipe.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine::synth {

/// Samples between updates of slowly changing values (frequencies, envelopes, cutoffs).
inline constexpr size_t kBlock = 16;

/// Mixes two words into a well-spread seed.
inline uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t h = a ^ (b * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

/// Seeded xorshift generator; same seed, same sequence.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(Mix(seed, 0xA5A5A5A5u) | 1u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    /// In [0, 1).
    float Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }
    /// In [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
};

/// Random values `rate` times per second, smoothly joined; a pure function of the frame index.
struct SmoothNoise {
    uint32_t seed;
    double perFrame;
    SmoothNoise(uint32_t s, float rate, float sampleRate) : seed(s), perFrame(rate / sampleRate) {}
    float At(size_t frame) const {
        const double x = frame * perFrame;
        const double k = std::floor(x);
        const float u = static_cast<float>(x - k);
        const float a = Value(static_cast<uint32_t>(k)), b = Value(static_cast<uint32_t>(k) + 1);
        const float s = u * u * (3.0f - 2.0f * u);
        return a + (b - a) * s;
    }
    float Value(uint32_t k) const { return (Mix(seed, k) >> 8) * (2.0f / 16777216.0f) - 1.0f; }
};

inline float Wrap01(double x) { return static_cast<float>(x - std::floor(x)); }

/// sin(2 pi p) for p in [0, 1), within 0.001.
inline float FastSin01(float p) {
    const float x = p < 0.5f ? p : p - 1.0f;
    const float y = 8.0f * x - 16.0f * x * std::abs(x);
    return 0.225f * (y * std::abs(y) - y) + y;
}

/// Band-limiting correction at a waveform's jump (phase and step in cycles).
inline float PolyBlep(float phase, float dt) {
    if (dt <= 0.0f) return 0.0f;
    if (phase < dt) {
        const float t = phase / dt;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - dt) {
        const float t = (phase - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

/// tanh within 2.5 %, exact +-1 beyond +-3.
inline float FastTanh(float x) {
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

/// Runs a two-pole filter over `x` in place; cutoffs are scaled by `pitchScale`.
void RunFilter(const SynthFilter& filter, float pitchScale, float sampleRate, float* x, size_t n);

/// Adds a feedback echo to `x` in place.
void RunEcho(const SynthEcho& echo, float sampleRate, float* x, size_t n);

}  // namespace engine::synth
