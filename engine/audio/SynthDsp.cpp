/*
 * Filters and echoes whole sample buffers in place. RunFilter keeps its filter memory in a Biquad
 * that lives for one call, so a sound split over two calls would start the second from silence.
 * RunEcho likewise knows no earlier buffer, and its tail stops at the end of the one given.
 */
#include "engine/audio/SynthDsp.h"

#include <algorithm>
#include <vector>

namespace engine::synth {

namespace {

struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;

    void Set(SynthFilter::Type type, float hz, float q, float sampleRate) {
        // At 48000 Hz a cutoff of 30000 is held to 21600, below half the sample rate, where the
        // formulas break down.
        hz = std::clamp(hz, 10.0f, 0.45f * sampleRate);
        const float w = 2.0f * 3.14159265f * hz / sampleRate;
        const float cs = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        switch (type) {
            case SynthFilter::Type::Lowpass:
                b0 = (1.0f - cs) * 0.5f, b1 = 1.0f - cs, b2 = b0;
                break;
            case SynthFilter::Type::Highpass:
                b0 = (1.0f + cs) * 0.5f, b1 = -(1.0f + cs), b2 = b0;
                break;
            case SynthFilter::Type::Bandpass:  // 0 dB at the centre
                b0 = alpha, b1 = 0.0f, b2 = -alpha;
                break;
        }
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2.0f * cs / a0;
        a2 = (1.0f - alpha) / a0;
    }

    // z1 and z2 carry the influence of past samples, and Set leaves them alone, so the cutoff can
    // move mid-sound without a restart.
    float Run(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

}  // namespace

void RunFilter(const SynthFilter& filter, float pitchScale, float sampleRate, float* x, size_t n) {
    Biquad bq;
    bq.Set(filter.type, filter.freq.Eval(0.0f) * pitchScale, filter.q, sampleRate);
    // A moving cutoff is followed every 32 samples: smooth enough, and cheap.
    constexpr size_t kUpdate = 32;
    const bool moving = !filter.freq.IsConstant();
    for (size_t i = 0; i < n; ++i) {
        if (moving && i % kUpdate == 0 && i > 0)
            bq.Set(filter.type, filter.freq.Eval(i / sampleRate) * pitchScale, filter.q, sampleRate);
        float y = bq.Run(x[i]);
        // A filter pushed unstable by extreme settings must not poison the rest of the clip.
        if (!(std::abs(y) < 1e6f)) y = 0.0f, bq.z1 = bq.z2 = 0.0f;
        x[i] = y;
    }
}

void RunEcho(const SynthEcho& echo, float sampleRate, float* x, size_t n) {
    const size_t d = std::max<size_t>(1, static_cast<size_t>(echo.delay * sampleRate));
    if (d >= n) return;
    // wet[i] = dry[i - d] + feedback * wet[i - d]
    std::vector<float> wet(n, 0.0f);
    for (size_t i = d; i < n; ++i) wet[i] = x[i - d] + echo.feedback * wet[i - d];
    // Mixing waits for a second loop because the first reads dry samples from x; in one pass,
    // echoes would enter wet twice.
    for (size_t i = d; i < n; ++i) x[i] += echo.mix * wet[i];
}

}  // namespace engine::synth
