/*
 * Mixes voices into interleaved stereo, steered by other threads through a command queue. Start,
 * Update, Stop and StopAll queue commands under the mutex; the next Mix or Advance takes the whole
 * queue and applies it in order. The voices belong to that side alone and have no lock, so Mix and
 * Advance must not run at the same time. Clips of ended voices go back through releasing_ and
 * released_ to CollectReleased, which keeps their freeing off the mixing thread.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The limiter holds peaks at -1 dBFS and lets go over about 150 ms.
constexpr float kLimiterThreshold = 0.891f;
constexpr float kLimiterReleaseSeconds = 0.15f;
}  // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(std::clamp(sampleRate, 8000, 192000)) {
    QX_ASSERT(sampleRate == sampleRate_, "mixer sample rate must be 8000-192000 Hz");
    // Reserved up front so that mixing seldom allocates. Swaps pass the buffers of a pair between
    // the two sides, so both get the same size.
    pending_.reserve(512);
    working_.reserve(512);
    released_.reserve(kMaxVoices * 2);
    releasing_.reserve(kMaxVoices * 2);
    collected_.reserve(kMaxVoices * 2);
    voices_.reserve(kMaxVoices);
    // Share of the gap to full gain closed per frame. At 48000 Hz this is 1 - exp(-1/7200), about
    // 0.000139, which leaves 37% of the gap after 7200 frames (0.15 s).
    releaseCoefficient_ = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * sampleRate_));
}

void AudioMixer::Push(Command&& command) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(command));
}

void AudioMixer::Start(uint32_t id, AudioClipPtr clip, double offsetSeconds, double delaySeconds,
                       const VoiceParams& params) {
    if (!QX_ASSERT(id != 0 && clip != nullptr, "a voice needs an id other than 0 and a clip")) return;
    Command c;
    c.kind = Command::Kind::Start;
    c.id = id;
    c.params = params;
    // The offset counts frames of the clip, the delay frames of the output: half a second is 22050
    // for a 44100 Hz clip but 24000 for a 48000 Hz mixer. The clip is moved last because its rate
    // is needed here.
    c.offset = std::max(0.0, offsetSeconds) * clip->frequency();
    c.delay = std::max(0.0, delaySeconds) * sampleRate_;
    c.clip = std::move(clip);
    Push(std::move(c));
}

void AudioMixer::Update(uint32_t id, const VoiceParams& params) {
    Command c;
    c.kind = Command::Kind::Update;
    c.id = id;
    c.params = params;
    Push(std::move(c));
}

void AudioMixer::Stop(uint32_t id) {
    Command c;
    c.kind = Command::Kind::Stop;
    c.id = id;
    Push(std::move(c));
}

void AudioMixer::StopAll() {
    Command c;
    c.kind = Command::Kind::StopAll;
    Push(std::move(c));
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    // The finite test comes first because clamp lets NaN through.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioMixer::CollectReleased() {
    {
        std::lock_guard lock(mutex_);
        // collected_ is empty at this point, so the mixing side gets back an empty buffer that
        // keeps its capacity.
        std::swap(released_, collected_);
    }
    collected_.clear();  // the last reference to a clip may go here, on the main thread
}

AudioMixer::Voice* AudioMixer::Find(uint32_t id) {
    for (Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

// The last voice fills the gap, so order is not kept and a loop over voices_ must visit the same
// index again after a release.
void AudioMixer::Release(size_t index) {
    releasing_.push_back(std::move(voices_[index].clip));
    if (index + 1 != voices_.size()) voices_[index] = std::move(voices_.back());
    voices_.pop_back();
}

void AudioMixer::Apply(Command& c) {
    switch (c.kind) {
        case Command::Kind::Start: {
            // A Start for an id still playing is dropped, not restarted; a Stop queued before it
            // frees the id in time. The refused clip also leaves through releasing_, so it is not
            // freed here.
            if (Find(c.id) || voices_.size() >= static_cast<size_t>(kMaxVoices)) {
                dropped_.fetch_add(1, std::memory_order_relaxed);
                releasing_.push_back(std::move(c.clip));
                return;
            }
            Voice& v = voices_.emplace_back();
            v.id = c.id;
            v.position = c.offset;
            v.delay = c.delay;
            v.target = c.params;
            v.clip = std::move(c.clip);
            return;
        }
        case Command::Kind::Update:
            // An unknown id is ignored: the voice may have ended before the command arrived.
            if (Voice* v = Find(c.id)) v->target = c.params;
            return;
        case Command::Kind::Stop:
            for (size_t i = 0; i < voices_.size(); ++i) {
                if (voices_[i].id == c.id) {
                    Release(i);
                    return;
                }
            }
            return;
        case Command::Kind::StopAll:
            while (!voices_.empty()) Release(voices_.size() - 1);
            return;
    }
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames, bool& finished) {
    const AudioClip& clip = *v.clip;
    const size_t length = clip.frames();
    const VoiceParams& t = v.target;
    // A fresh voice begins at its target gains; later changes glide over one call.
    if (v.fresh) {
        v.gainLeft = t.gainLeft, v.gainRight = t.gainRight;
        v.fresh = false;
    }
    // Clip frames per output frame: a 44100 Hz clip in a 48000 Hz mix at pitch 1 moves 0.91875
    // each time.
    const double step = std::clamp(t.pitch, 0.0f, 3.0f) * double(clip.frequency()) / sampleRate_;
    const bool loop = t.loop;
    // Ending an empty clip here also keeps a zero length out of the fmod below.
    if (length == 0 || (!loop && v.position >= double(length))) {
        finished = true;
        return;
    }
    // Paused or held still: silent, and the glide is skipped.
    if (t.paused || step <= 0.0) {
        v.gainLeft = t.gainLeft, v.gainRight = t.gainRight;
        return;
    }
    int i = 0;
    // A delay of 100.5 in calls of 64 frames waits 64, leaves 36.5, then waits 37 and starts at
    // frame 37 of the second call. A paused voice has returned above, so its delay stands still.
    if (v.delay > 0.0) {
        const int wait = static_cast<int>(std::min<double>(frames, std::ceil(v.delay)));
        v.delay = std::max(0.0, v.delay - wait);
        i = wait;
    }
    float gl = v.gainLeft, gr = v.gainRight;
    // The glide covers only the frames left after the delay; the minimum of 1 avoids dividing by
    // zero when the delay fills the call.
    const float n = float(std::max(1, frames - i));
    const float dgl = (t.gainLeft - gl) / n, dgr = (t.gainRight - gr) / n;
    const float* data = clip.data();
    const int channels = clip.channels();
    for (; i < frames; ++i) {
        const size_t k = static_cast<size_t>(v.position);
        const float frac = static_cast<float>(v.position - double(k));
        // The last frame blends into the first when looping, otherwise into index length, which
        // reads as silence.
        const size_t next = k + 1 < length ? k + 1 : (loop ? 0 : length);
        auto at = [&](size_t frame, int c) { return frame < length ? data[frame * channels + c] : 0.0f; };
        const float l0 = at(k, 0), l1 = at(next, 0);
        const float left = l0 + (l1 - l0) * frac;
        float right = left;
        if (channels == 2) {
            const float r0 = at(k, 1), r1 = at(next, 1);
            right = r0 + (r1 - r0) * frac;
        }
        out[2 * i] += gl * left;
        out[2 * i + 1] += gr * right;
        gl += dgl, gr += dgr;
        v.position += step;
        if (v.position >= double(length)) {
            if (!loop) {
                finished = true;
                break;
            }
            // Keeps the overshoot so the loop stays in time: 100.4 in a clip of 100 frames becomes
            // 0.4. fmod also copes with a step longer than the clip.
            v.position = std::fmod(v.position, double(length));
        }
    }
    v.gainLeft = t.gainLeft, v.gainRight = t.gainRight;
}

void AudioMixer::AdvanceVoice(Voice& v, int frames, bool& finished) {
    // The same steps as MixVoice, a whole call at a time.
    const size_t length = v.clip->frames();
    const VoiceParams& t = v.target;
    v.fresh = false;
    v.gainLeft = t.gainLeft, v.gainRight = t.gainRight;
    const double step = std::clamp(t.pitch, 0.0f, 3.0f) * double(v.clip->frequency()) / sampleRate_;
    if (length == 0 || (!t.loop && v.position >= double(length))) {
        finished = true;
        return;
    }
    if (t.paused || step <= 0.0) return;
    int i = 0;
    if (v.delay > 0.0) {
        const int wait = static_cast<int>(std::min<double>(frames, std::ceil(v.delay)));
        v.delay = std::max(0.0, v.delay - wait);
        i = wait;
    }
    // One product stands for all the single steps, and fmod folds several passes of a loop at
    // once.
    v.position += step * double(frames - i);
    if (v.position >= double(length)) {
        if (t.loop) {
            v.position = std::fmod(v.position, double(length));
        } else {
            finished = true;
        }
    }
}

float AudioMixer::TakeCommands() {
    float master;
    {
        std::lock_guard lock(mutex_);
        std::swap(pending_, working_);
        master = masterVolume_;
        // Clips released during the previous call are handed over under this same lock, so they
        // wait for one more call before CollectReleased can see them.
        for (AudioClipPtr& clip : releasing_) released_.push_back(std::move(clip));
    }
    releasing_.clear();
    // Applied after the lock is gone, so callers of Push wait only for the swap and the handover.
    for (Command& c : working_) Apply(c);
    working_.clear();
    return master;
}

void AudioMixer::Advance(int frames) {
    if (frames <= 0) return;
    TakeCommands();
    for (size_t i = 0; i < voices_.size();) {
        bool finished = false;
        AdvanceVoice(voices_[i], frames, finished);
        if (finished) {
            Release(i);
        } else {
            ++i;
        }
    }
    activeCount_.store(static_cast<int>(voices_.size()), std::memory_order_relaxed);
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const float master = TakeCommands();

    // Voices add to the buffer, so it must start at zero.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    for (size_t i = 0; i < voices_.size();) {
        bool finished = false;
        MixVoice(voices_[i], out, frames, finished);
        if (finished) {
            Release(i);
        } else {
            ++i;
        }
    }
    float g = limiterGain_;
    for (int i = 0; i < frames; ++i) {
        float l = out[2 * i] * master, r = out[2 * i + 1] * master;
        // An infinite peak would push the gain to 0, and infinity times 0 is NaN, so such samples
        // are silenced before the limiter.
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        g += (1.0f - g) * releaseCoefficient_;
        const float peak = std::max(std::abs(l), std::abs(r));
        // The gain drops at once but recovers slowly: a peak of 1.782 gives 0.5 in the same frame.
        // It is kept between calls so that it does not jump at a buffer's edge.
        if (peak * g > kLimiterThreshold) g = kLimiterThreshold / peak;
        out[2 * i] = l * g;
        out[2 * i + 1] = r * g;
    }
    limiterGain_ = g;
    activeCount_.store(static_cast<int>(voices_.size()), std::memory_order_relaxed);
}

}  // namespace engine
