/*
 * Keeps track, by the real-time clock, of where each sound of a source stands: one main voice and
 * a limited list of one-shots. Advance() moves them on by the time since lastRealtime_. Calls that
 * start, pause or seek run it first, so that time already passed is counted under the old state.
 * isPlaying() and time() step copies instead and change nothing. The mixer is only told here to
 * stop voices that are cut.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

ORLO_DEFINE_COMPONENT(AudioSource)

namespace {
// One-shots a single source keeps at once; the oldest is cut to make room.
constexpr size_t kMaxOneShots = 32;

std::vector<AudioSource*> g_live;
uint32_t g_lastVoiceId = 0;

uint32_t NextVoiceId() {
    // An id of 0 marks an empty voice, so when the counter wraps round after 4294967295 it skips
    // to 1.
    if (++g_lastVoiceId == 0) ++g_lastVoiceId;
    return g_lastVoiceId;
}

double Now() { return Time::realtimeSinceStartup(); }
}  // namespace

double AudioSource::SinceAdvance() const {
    // While the listener is paused no time passes for a sound.
    return AudioListener::pause() ? 0.0 : std::max(0.0, Now() - lastRealtime_);
}

const std::vector<AudioSource*>& AudioSource::Live() { return g_live; }

AudioSource::~AudioSource() { Unlist(); }

void AudioSource::Awake() {
    lastRealtime_ = Now();
    oneShots_.reserve(kMaxOneShots);  // one-shots never grow the list while a game runs
}

void AudioSource::OnEnable() {
    // SIZE_MAX means not listed; the check keeps a source from entering the list twice.
    if (liveSlot_ == SIZE_MAX) {
        liveSlot_ = g_live.size();
        g_live.push_back(this);
    }
    lastRealtime_ = Now();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unlist();
}

void AudioSource::Update() { Advance(); }

void AudioSource::Unlist() {
    // Removes in constant time by moving the last source into the freed slot and correcting its
    // liveSlot_, so the order of the list is not kept. It also works when this source is the last
    // one.
    if (liveSlot_ < g_live.size() && g_live[liveSlot_] == this) {
        AudioSource* last = g_live.back();
        g_live[liveSlot_] = last;
        last->liveSlot_ = liveSlot_;
        g_live.pop_back();
    }
    liveSlot_ = SIZE_MAX;
}

// Moves a voice on and returns false once it has ended. With a delay of 0.5 s, a step of 0.8 s at
// pitch 2 waits 0.5 s and moves the position by 0.3 * 2 = 0.6 s; a looping clip of 0.4 s then
// stands at 0.2 s.
bool AudioSource::Step(Voice& v, double seconds) const {
    if (v.delay > 0.0) {
        const double wait = std::min(v.delay, seconds);
        v.delay -= wait;
        seconds -= wait;
    }
    const float rate = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f;
    v.position += seconds * rate;
    const double length = v.clip ? v.clip->length() : 0.0;
    if (v.position < length) return true;
    if (v.loops && length > 0.0) {
        v.position = std::fmod(v.position, length);
        return true;
    }
    return false;
}

void AudioSource::Advance() {
    const double dt = SinceAdvance();
    // Updated even when the source is paused, so that paused time is dropped and not made up for
    // later.
    lastRealtime_ = Now();
    main_.loops = loop;
    if (paused_) return;
    // A sound that ended by itself is left to finish in the mixer: only cuts are sent there.
    if (main_.id && !Step(main_, dt)) main_ = Voice{};
    // Closes the gaps in place and keeps the order, so the front of the list stays the oldest
    // one-shot.
    size_t kept = 0;
    for (size_t i = 0; i < oneShots_.size(); ++i) {
        if (Step(oneShots_[i], dt)) {
            if (kept != i) oneShots_[kept] = std::move(oneShots_[i]);
            ++kept;
        }
    }
    oneShots_.resize(kept);
}

void AudioSource::Cut(Voice& v) {
    if (v.id) {
        if (AudioSystem* system = AudioSystem::Find()) system->mixer().Stop(v.id);
    }
    v = Voice{};
}

void AudioSource::Play(float delaySeconds) {
    if (!isActiveAndEnabled()) {
        log::Warn("{}: cannot play an audio source that is disabled or on an inactive object", name());
        return;
    }
    if (!clip) return;
    // Brings lastRealtime_ up to now, so that the new voice is not moved on by time from before it
    // started.
    Advance();
    Cut(main_);
    main_.id = NextVoiceId();
    main_.clip = clip;
    main_.delay = std::isfinite(delaySeconds) ? std::max(0.0f, delaySeconds) : 0.0f;
    main_.loops = loop;
    // The flag covers the whole source, so paused one-shots go on as well.
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
    if (!oneShotClip) return;
    if (!isActiveAndEnabled()) {
        log::Warn("{}: cannot play a one-shot on an audio source that is disabled or on an inactive object",
                  name());
        return;
    }
    Advance();
    if (oneShots_.size() >= kMaxOneShots) {
        Cut(oneShots_.front());
        oneShots_.erase(oneShots_.begin());
    }
    Voice v;
    v.id = NextVoiceId();
    v.clip = oneShotClip;
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    oneShots_.push_back(std::move(v));
}

void AudioSource::Stop() {
    Cut(main_);
    for (Voice& v : oneShots_) Cut(v);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    // Must run before the flag is set, since Advance() moves nothing while paused_ is true.
    Advance();
    if (main_.id || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    Advance();  // the paused stretch does not count
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    const double dt = SinceAdvance();
    if (main_.id) {
        Voice v = main_;
        // The loop field may have changed since the last Advance(), so its present value is used.
        v.loops = loop;
        if (Step(v, dt)) return true;
    }
    for (const Voice& shot : oneShots_) {
        Voice v = shot;
        if (Step(v, dt)) return true;
    }
    return false;
}

float AudioSource::time() const {
    if (!main_.id) return 0.0f;
    Voice v = main_;
    v.loops = loop;
    // While paused, the stored position is returned without stepping.
    if (!paused_ && !Step(v, SinceAdvance())) return 0.0f;
    return static_cast<float>(v.position);
}

void AudioSource::SetTime(float seconds) {
    if (!main_.id || !std::isfinite(seconds)) return;
    Advance();
    // Advance() may just have found that the main sound ended, which leaves nothing to seek in.
    if (!main_.id) return;
    // Cut() clears main_, so the clip and settings are kept in a copy and put back afterwards.
    Voice v = main_;
    Cut(main_);
    main_ = std::move(v);
    main_.id = NextVoiceId();  // the mixer starts the clip again at the new place
    main_.position = std::clamp<double>(seconds, 0.0, main_.clip->length());
    main_.delay = 0.0;
}

}  // namespace engine
