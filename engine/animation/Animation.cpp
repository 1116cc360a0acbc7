/*
 * Plays one named clip at a time, held as an index into clips plus a running time. Play sets both,
 * Update advances the time and sends the events it crossed, and the getters fold the time into the
 * clip on request. Play, Stop and AddClip raise a serial number, by which Update notices that an
 * event handler changed the playback.
 */
#include "engine/animation/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

ORLO_DEFINE_COMPONENT(Animation)

namespace {
const std::string kNone;
}  // namespace

// With duplicate names the first clip wins; -1 means none.
int Animation::Find(std::string_view clipName) const {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == clipName) return static_cast<int>(i);
    }
    return -1;
}

// The clip's own mode wins, then the component's; when both are Default the result is Once, so
// callers never see Default.
WrapMode Animation::EffectiveWrap(const AnimationClip& c) const {
    const WrapMode w = c.wrapMode == WrapMode::Default ? wrapMode : c.wrapMode;
    return w == WrapMode::Default ? WrapMode::Once : w;
}

void Animation::OnFieldsLoaded() {
    for (AnimationClip& c : clips) c.Prepare(gameObject().name());
    if (!clip.empty() && Find(clip) < 0) {
        log::Warn("animation on '{}': default clip '{}' is not among its clips", gameObject().name(), clip);
    }
}

void Animation::AddClip(AnimationClip newClip) {
    newClip.Prepare(gameObject().name());
    const int i = Find(newClip.name);
    // A copy, because playingClipName returns a reference into clips, which is changed below.
    const std::string playingName = playingClipName();
    if (i >= 0) {
        clips[i] = std::move(newClip);
    } else {
        clips.push_back(std::move(newClip));
    }
    // The vector may have moved; find what was playing again by name.
    if (playing_ >= 0) playing_ = Find(playingName);
    ++serial_;
}

void Animation::OnEnable() {
    // Clips edited in code since loading are put in order here too (cheap when already sorted).
    for (AnimationClip& c : clips) c.Prepare(gameObject().name());
    if (playAutomatically && !clip.empty()) Play();
}

void Animation::OnDisable() { Stop(); }

bool Animation::Play() {
    if (clip.empty()) return false;
    return Play(clip);
}

bool Animation::Play(std::string_view clipName) {
    const int i = Find(clipName);
    if (i < 0) {
        log::Warn("animation on '{}': no clip '{}' to play", gameObject().name(), clipName);
        return false;
    }
    playing_ = i;
    time_ = 0.0;
    // Makes the first Update include events at time 0, which a stretch open at its start would
    // miss.
    fresh_ = true;
    ++serial_;
    return true;
}

void Animation::Stop() {
    playing_ = -1;
    time_ = 0.0;
    ++serial_;
}

void Animation::Stop(std::string_view clipName) {
    if (IsPlaying(clipName)) Stop();
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return playing_ >= 0 && clips[playing_].name == clipName;
}

const AnimationClip* Animation::GetClip(std::string_view clipName) const {
    const int i = Find(clipName);
    return i >= 0 ? &clips[i] : nullptr;
}

float Animation::GetClipLength(std::string_view clipName) const {
    const AnimationClip* c = GetClip(clipName);
    return c ? c->length : 0.0f;
}

const std::string& Animation::playingClipName() const { return playing_ >= 0 ? clips[playing_].name : kNone; }

// With length 2.1 and 5.0 seconds run, a looping clip gives 0.8 and a ClampForever one 2.1.
float Animation::playingClipTime() const {
    if (playing_ < 0) return 0.0f;
    const AnimationClip& c = clips[playing_];
    if (EffectiveWrap(c) == WrapMode::Loop) return static_cast<float>(std::fmod(time_, static_cast<double>(c.length)));
    return static_cast<float>(std::min(time_, static_cast<double>(c.length)));
}

float Animation::playingPhase() const {
    if (playing_ < 0) return 0.0f;
    return std::clamp(playingClipTime() / clips[playing_].length, 0.0f, 1.0f);
}

void Animation::Update() {
    if (playing_ < 0) return;
    const float dt = Time::deltaTime();
    // While no time passes fresh_ stays set, so events at 0 wait for the first frame that
    // advances.
    if (!(dt > 0.0f)) return;
    const AnimationClip& c = clips[playing_];
    const WrapMode wrap = EffectiveWrap(c);
    const double from = time_;
    const bool includeFrom = fresh_;
    // Time and fresh_ are written before the handlers run, so a Play from one of them is not
    // overwritten.
    time_ = from + dt;
    fresh_ = false;
    const uint32_t serial = serial_;
    const bool whole = c.ForEachEventIn(from, time_, wrap == WrapMode::Loop, includeFrom, [&](const AnimationEvent& e) {
        detail::DispatchAnimationEvent(gameObject(), e);
        // Play, Stop, AddClip or a deactivation from a handler ends this pass.
        return serial_ == serial && isActiveAndEnabled();
    });
    // Returning here also avoids reading c after a handler's AddClip may have moved the clips.
    if (!whole) return;
    // A Once clip of length 0.8 stepping from 0.79 to 0.81 first sends an event at 0.8, then
    // stops.
    if (wrap == WrapMode::Once && time_ >= c.length) Stop();
}

}  // namespace engine
