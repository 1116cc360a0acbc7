/*
 * Renders a recipe's tree of nodes into interleaved float samples. SynthesizeClip measures the
 * tree with Body and Span, allocates a planar buffer and calls Render, which plays each repeat
 * through RenderOnce. That fills a buffer for the node, from an oscillator or by calling Render on
 * its children, then applies amplitude and effects and mixes the result into the parent's buffer.
 * Pitch, note and seed pass down in a Context copied at each level, while one sample budget is
 * shared through a pointer. Loop folding, fading and level scaling come last, on the whole clip.
 */
#include "engine/audio/ClipSynth.h"

#include "engine/audio/SynthDsp.h"
#include "engine/core/Log.h"
#include "engine/core/ParallelFor.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using namespace synth;

// Planar sample buffer of one node.
struct Buffer {
    int channels = 1;
    size_t frames = 0;
    // The constructor fills the first `channels` vectors and leaves the rest empty, so the count
    // must not exceed 2.
    std::vector<float> ch[2];

    Buffer(int c, size_t n) : channels(c), frames(n) {
        for (int i = 0; i < c; ++i) ch[i].assign(n, 0.0f);
    }
};

// Samples one clip may render in all its nodes together: far above what a real recipe needs
// (the longest loops take a few million), low enough that nested repeats cannot stall start-up.
constexpr int64_t kSampleBudget = 40'000'000;

// What a node inherits from where it is played.
struct Context {
    float rate = 44100.0f;
    int channels = 1;
    float pitchScale = 1.0f;   // recipe pitch and repeat jitter: oscillators and filters
    float noteHz = 1.0f;       // inside a sequence voice, the note's frequency
    float noteLength = -1.0f;  // inside a sequence voice, how long the note sounds
    uint32_t seed = 0;
    int64_t* budget = nullptr;  // samples left for the whole clip
};

float Span(const SynthNode& node, const Context& ctx);

// Seconds one pass of the node sounds, without echo tail and repeats.
float Body(const SynthNode& node, const Context& ctx) {
    // A set duration overrides the natural length, so it can cut off layers or notes that would
    // run longer.
    if (node.duration > 0.0f) return node.duration;
    switch (node.kind) {
        case SynthNode::Kind::Oscillator:
            // In a sequence voice the note decides the length, ahead of the envelope's own.
            if (ctx.noteLength > 0.0f) return ctx.noteLength;
            return node.env.enabled ? node.env.Length() : 0.0f;
        case SynthNode::Kind::Group: {
            float end = 0.0f;
            // A child starting at 0.5 s with a span of 1.2 s, echoes and repeats included, makes
            // the group at least 1.7 s long.
            for (const SynthNode& child : node.layers) end = std::max(end, child.start + Span(child, ctx));
            return end;
        }
        case SynthNode::Kind::Sequence:
            return node.stepCount * node.step;
    }
    return 0.0f;
}

// Seconds from the node's start to the end of its last repeat's echo.
float Span(const SynthNode& node, const Context& ctx) {
    const SynthRepeat& r = node.repeat;
    // The largest possible time jitter is added once, as it delays each repeat separately. A body
    // of 0.5 s without echo, played 3 times every 0.25 s with 0.1 s of jitter, spans 0.5 + 0.5 +
    // 0.1 = 1.1 s.
    return Body(node, ctx) + node.echo.Tail() + (r.count - 1) * r.every + r.timeJitter;
}

// Rounds up and turns negative times into 0: 0.001 s at 44100 Hz is 44.1, giving 45 frames.
size_t Frames(float seconds, float rate) { return static_cast<size_t>(std::ceil(std::max(seconds, 0.0f) * rate)); }

// Frequency is worked out at block edges and ramped linearly between them, which spares evaluating
// the curve and vibrato for each sample. The phase runs from 0 to 1 and carries over from block to
// block, so the waveform does not jump where they meet.
void Generate(const SynthNode& node, const Context& ctx, float* out, size_t n) {
    const float fs = ctx.rate;
    // Keeps the phase step below half a cycle, however far pitch, note and vibrato raise the
    // frequency.
    const float nyquist = 0.49f * fs;
    Rng noise(Mix(ctx.seed, 0x6E6F6973u));
    SmoothNoise vibNoise(Mix(ctx.seed, 0x76696272u), node.vibrato.rate, fs);
    double lfoPhase = 0.0;
    float phase = 0.0f, held = noise.Bipolar();
    const float freqScale = ctx.pitchScale * ctx.noteHz;
    auto freqAt = [&](size_t i) {
        float f = node.hasFreq ? node.freq.Eval(i / fs) * freqScale : 0.0f;
        if (node.vibrato.Active()) {
            const float lfo = node.vibrato.random ? vibNoise.At(i) : FastSin01(Wrap01(lfoPhase));
            // Depth is in semitones: 12 at an LFO value of 1 doubles the frequency.
            f *= std::exp2(node.vibrato.depth * lfo / 12.0f);
        }
        return std::clamp(f, 0.0f, nyquist);
    };
    float f0 = freqAt(0);
    for (size_t block = 0; block < n; block += kBlock) {
        const size_t end = std::min(block + kBlock, n);
        // freqAt reads lfoPhase by reference, so the phase must reach the block's end before the
        // frequency there is asked for.
        lfoPhase += node.vibrato.rate * double(end - block) / fs;
        const float f1 = freqAt(end);
        const float df = (f1 - f0) / float(end - block);
        float f = f0;
        for (size_t i = block; i < end; ++i, f += df) {
            const float dt = f / fs;
            float y = 0.0f;
            switch (node.wave) {
                case SynthWave::Sine: y = FastSin01(phase); break;
                case SynthWave::Square: {
                    y = phase < node.duty ? 1.0f : -1.0f;
                    // Softens both edges: the rise at phase 0 and the fall at `duty`. The shift
                    // puts the fall at 0 for PolyBlep: with duty 0.25, phase 0.25 becomes 1.0,
                    // which wraps to 0.
                    y += PolyBlep(phase, dt) - PolyBlep(Wrap01(phase + 1.0f - node.duty), dt);
                    break;
                }
                case SynthWave::Saw: y = 2.0f * phase - 1.0f - PolyBlep(phase, dt); break;
                case SynthWave::Triangle: y = 1.0f - 4.0f * std::abs(phase - 0.5f); break;
                case SynthWave::Noise:
                    if (!node.hasFreq) {
                        y = noise.Bipolar();
                    } else {
                        // Sample and hold: a new random level is drawn once per cycle, just before
                        // the phase wraps, so the frequency sets how fast the noise changes.
                        y = held;
                        if (phase + dt >= 1.0f) held = noise.Bipolar();
                    }
                    break;
            }
            out[i] = y;
            phase += dt;
            if (phase >= 1.0f) phase -= std::floor(phase);
        }
        f0 = f1;
    }
}

// Envelope and tremolo over the first `body` seconds; silence after.
void ApplyAmplitude(const SynthNode& node, const Context& ctx, float body, Buffer& buf) {
    const float fs = ctx.rate;
    const size_t bodyFrames = std::min(buf.frames, Frames(body, fs));
    SmoothNoise tremNoise(Mix(ctx.seed, 0x7472656Du), node.tremolo.rate, fs);
    const bool tremolo = node.tremolo.Active();
    // An oscillator without an envelope would start and stop abruptly; ramps of 2 ms at both ends,
    // about 88 frames at 44100 Hz, soften that.
    const bool declick = !node.env.enabled && node.kind == SynthNode::Kind::Oscillator;
    const float declickFrames = 0.002f * fs;
    auto levelAt = [&](size_t i) {
        float level = node.env.Eval(i / fs, body);
        if (tremolo) {
            const float lfo = node.tremolo.random ? tremNoise.At(i) : FastSin01(Wrap01(node.tremolo.rate * i / fs));
            // A sine tremolo lowers the level and does not raise it: depth 0.4 swings the factor
            // between 1 and 0.6.
            level *= 1.0f - node.tremolo.depth * (0.5f + 0.5f * lfo);
        }
        if (declick) level *= std::min({1.0f, i / declickFrames, (bodyFrames - float(i)) / declickFrames});
        return level;
    };
    if (node.env.enabled || tremolo || declick) {
        float l0 = levelAt(0);
        for (size_t block = 0; block < bodyFrames; block += kBlock) {
            const size_t end = std::min(block + kBlock, bodyFrames);
            const float l1 = levelAt(end);
            const float dl = (l1 - l0) / float(end - block);
            for (int c = 0; c < buf.channels; ++c) {
                float l = l0;
                for (size_t i = block; i < end; ++i, l += dl) buf.ch[c][i] *= l;
            }
            l0 = l1;
        }
    }
    // Cuts whatever ran past the body, such as long layers, and leaves silence there for the echo
    // tail.
    for (int c = 0; c < buf.channels; ++c) std::fill(buf.ch[c].begin() + bodyFrames, buf.ch[c].end(), 0.0f);
}

// The order shapes the sound: distortion acts on the filtered signal, and the echo comes last so
// that it repeats the finished sound.
void ApplyEffects(const SynthNode& node, const Context& ctx, Buffer& buf) {
    for (int c = 0; c < buf.channels; ++c) {
        float* x = buf.ch[c].data();
        for (const SynthFilter& f : node.filters) RunFilter(f, ctx.pitchScale, ctx.rate, x, buf.frames);
        if (node.drive >= 1.0f) {
            // Scales the curve so that an input of 1 still comes out as 1, whatever the drive.
            const float norm = 1.0f / FastTanh(node.drive);
            for (size_t i = 0; i < buf.frames; ++i) x[i] = FastTanh(node.drive * x[i]) * norm;
        }
        if (node.clip > 0.0f) {
            // Brings the clipped level back to full scale: with clip 0.5, an input of 0.3 gives
            // 0.6 and 0.8 gives 1.
            const float inv = 1.0f / node.clip;
            for (size_t i = 0; i < buf.frames; ++i) x[i] = std::clamp(x[i], -node.clip, node.clip) * inv;
        }
        if (node.echo.delay > 0.0f) RunEcho(node.echo, ctx.rate, x, buf.frames);
    }
}

void Render(const SynthNode& node, const Context& ctx, Buffer& out, float at);

// One pass of the node added into `out` from `at` seconds.
void RenderOnce(const SynthNode& node, const Context& ctx, float gain, Buffer& out, float at) {
    const size_t offset = Frames(at, ctx.rate);
    // Also keeps the unsigned subtraction below from wrapping around.
    if (offset >= out.frames) return;
    const float body = Body(node, ctx);
    const size_t frames = std::min(Frames(body + node.echo.Tail(), ctx.rate), out.frames - offset);
    if (frames == 0) return;
    // Each node pays for its own buffer, so nested groups are charged at every level. An
    // oscillator renders one channel even in a stereo clip.
    const int64_t cost = int64_t(frames) * (node.kind == SynthNode::Kind::Oscillator ? 1 : ctx.channels);
    // The negative mark ends the loops in Render and triggers the warning in SynthesizeClip; a
    // budget of exactly 0 has still covered everything so far.
    if (*ctx.budget < cost) {
        *ctx.budget = -1;  // spent: the rest of the recipe is left out
        return;
    }
    *ctx.budget -= cost;
    Buffer buf(node.kind == SynthNode::Kind::Oscillator ? 1 : ctx.channels, frames);
    switch (node.kind) {
        case SynthNode::Kind::Oscillator:
            // The frames after the body stay zero for the echo to fill.
            Generate(node, ctx, buf.ch[0].data(), std::min(frames, Frames(body, ctx.rate)));
            break;
        case SynthNode::Kind::Group:
            for (size_t i = 0; i < node.layers.size(); ++i) {
                Context child = ctx;
                // Seeds follow the layer's position, so reordering layers changes their random
                // parts.
                child.seed = Mix(ctx.seed, uint32_t(i + 1));
                Render(node.layers[i], child, buf, 0.0f);
            }
            break;
        case SynthNode::Kind::Sequence:
            for (size_t n = 0; n < node.notes.size(); ++n) {
                const SynthNote& note = node.notes[n];
                Context voice = ctx;
                // Two steps of 0.25 s at legato 0.8 sound for 0.4 s.
                voice.noteLength = note.steps * node.step * node.legato;
                // An "x" step has no pitches but still plays the voice once, at the inherited note
                // frequency.
                const size_t count = std::max<size_t>(1, note.hz.size());
                for (size_t k = 0; k < count; ++k) {
                    // The note multiplies the voice's own frequency, so a voice oscillator with
                    // freq 1 plays the note and one with freq 2 the octave above.
                    voice.noteHz = note.hz.empty() ? ctx.noteHz : ctx.noteHz * note.hz[k];
                    // Eight seed numbers per note keep the tones of a chord apart: tone 7 of note
                    // 0 uses 8, tone 0 of note 1 uses 9.
                    voice.seed = Mix(ctx.seed, uint32_t(n * 8 + k + 1));
                    Render(node.voice[0], voice, buf, note.step * node.step);
                }
            }
            break;
    }
    // Must run before the effects, as it silences everything after the body and would wipe out the
    // echo.
    ApplyAmplitude(node, ctx, body, buf);
    ApplyEffects(node, ctx, buf);
    // Balance: the far side fades out, the near side keeps its level.
    const float gains[2] = {gain * std::min(1.0f, 1.0f - node.pan), gain * std::min(1.0f, 1.0f + node.pan)};
    // Pan 0.5 at gain 1 gives 0.5 on channel 0 and 1 on channel 1. Mono output ignores pan, and a
    // one-channel buffer feeds both sides.
    for (int c = 0; c < out.channels; ++c) {
        const float g = out.channels == 2 ? gains[c] : gain;
        const float* src = buf.ch[buf.channels == 2 ? c : 0].data();
        float* dst = out.ch[c].data() + offset;
        for (size_t i = 0; i < frames; ++i) dst[i] += g * src[i];
    }
}

// Every repeat of the node, added into `out` from `at` seconds (plus the node's own start).
void Render(const SynthNode& node, const Context& ctx, Buffer& out, float at) {
    const SynthRepeat& r = node.repeat;
    // A node seed of 0 means none is set: the parent's seed is used as it is.
    const uint32_t seed = node.seed ? Mix(ctx.seed, node.seed) : ctx.seed;
    Rng jitter(Mix(seed, 0x6A697474u));
    for (int i = 0; i < r.count && *ctx.budget >= 0; ++i) {
        Context pass = ctx;
        pass.seed = i == 0 ? seed : Mix(seed, uint32_t(0x10000 + i));
        // Repeats are counted from the first start, so time jitter does not add up from one to the
        // next.
        float start = at + node.start + i * r.every;
        if (r.timeJitter > 0.0f) start += jitter.Uniform() * r.timeJitter;
        if (r.pitchJitter > 0.0f) pass.pitchScale *= std::exp2(jitter.Bipolar() * r.pitchJitter / 12.0f);
        // Gain jitter makes a repeat quieter, not louder: 0.3 gives factors between 0.7 and 1.
        const float gain = node.gain * (r.gainJitter > 0.0f ? 1.0f - r.gainJitter * jitter.Uniform() : 1.0f);
        RenderOnce(node, pass, gain, out, start);
    }
}

Context RecipeContext(const ClipRecipe& recipe) {
    // The budget stays null here, which suffices for measuring; rendering dereferences it, so
    // SynthesizeClip sets it first.
    Context ctx;
    ctx.rate = static_cast<float>(recipe.sampleRate);
    ctx.channels = recipe.channels;
    ctx.pitchScale = recipe.pitch;
    ctx.seed = recipe.seed;
    return ctx;
}

// Seconds the recipe's layers sound, tails included.
float ContentSeconds(const ClipRecipe& recipe, const Context& ctx) {
    // Span leaves out the node's own start, hence the addition.
    return std::min(Span(recipe.root, ctx) + recipe.root.start, kMaxClipSeconds);
}

size_t ClipFrames(const ClipRecipe& recipe, float content, float rate) {
    // A length set in the recipe wins over the content. The lower limit gives even an empty recipe
    // a frame, which the modulo in the loop folding needs.
    const float length = std::clamp(recipe.length > 0.0f ? recipe.length : content, 0.001f, kMaxClipSeconds);
    return Frames(length, rate);
}

}  // namespace

size_t ClipFrames(const ClipRecipe& recipe) {
    const Context ctx = RecipeContext(recipe);
    return ClipFrames(recipe, ContentSeconds(recipe, ctx), ctx.rate);
}

AudioClipPtr SynthesizeClip(const ClipRecipe& recipe) {
    Context ctx = RecipeContext(recipe);
    int64_t budget = kSampleBudget;
    ctx.budget = &budget;

    const float content = ContentSeconds(recipe, ctx);
    const size_t frames = ClipFrames(recipe, content, ctx.rate);
    // A loop renders its tails too and folds them back onto its start.
    Buffer buf(ctx.channels, recipe.loop ? std::max(frames, Frames(content, ctx.rate)) : frames);
    Render(recipe.root, ctx, buf, 0.0f);
    if (budget < 0) log::Warn("audio: clip \"{}\" asks for too much work; parts of it were left out", recipe.name);

    // One peak for all channels, so that scaling keeps the balance between them.
    float peak = 0.0f;
    for (int c = 0; c < ctx.channels; ++c) {
        std::vector<float>& x = buf.ch[c];
        // With 100 frames, sample 230 is added to sample 30. Without a loop the buffer has no
        // extra samples and this does nothing.
        for (size_t i = frames; i < x.size(); ++i) x[i % frames] += x[i];
        x.resize(frames);
        if (!recipe.loop) {
            // The clip may cut a sound short: fade the last 3 ms so that it does not end in a click.
            const size_t fade = std::min(frames, Frames(0.003f, ctx.rate));
            for (size_t i = 0; i < fade; ++i) x[frames - 1 - i] *= float(i) / float(fade);
        }
        for (float& s : x) {
            // One NaN or infinity would otherwise spoil the peak and with it the scaling of the
            // whole clip.
            if (!std::isfinite(s)) s = 0.0f;
            peak = std::max(peak, std::abs(s));
        }
    }
    float scale = 1.0f;
    // A requested peak scales up or down; without one, only clips above 0.999 are turned down.
    // Silence keeps scale 1, avoiding a division by zero.
    if (recipe.peak > 0.0f && peak > 0.0f) {
        scale = recipe.peak / peak;
    } else if (peak > 0.999f) {
        scale = 0.999f / peak;
    }
    std::vector<float> samples(frames * ctx.channels);
    for (int c = 0; c < ctx.channels; ++c) {
        for (size_t i = 0; i < frames; ++i) samples[i * ctx.channels + c] = buf.ch[c][i] * scale;
    }
    return std::make_shared<const AudioClip>(recipe.name, ctx.channels, recipe.sampleRate, std::move(samples));
}

std::vector<AudioClipPtr> SynthesizeClips(const std::vector<ClipRecipe>& recipes, unsigned threads) {
    std::vector<AudioClipPtr> clips(recipes.size());
    // The vector has its full size beforehand and each task writes just its own slot, so no lock
    // is needed.
    ParallelFor(recipes.size(), [&](size_t i) { clips[i] = SynthesizeClip(recipes[i]); }, threads);
    return clips;
}

}  // namespace engine
