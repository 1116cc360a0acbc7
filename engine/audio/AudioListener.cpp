/*
 * Keeps the enabled listeners in one shared list, newest last, so that Active() falls back to the
 * one enabled before when the newest is disabled or destroyed.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

ORLO_DEFINE_COMPONENT(AudioListener)

namespace {
// Enabled listeners, oldest first.
std::vector<AudioListener*> g_listeners;
}  // namespace

AudioListener* AudioListener::Active() { return g_listeners.empty() ? nullptr : g_listeners.back(); }

AudioListener::~AudioListener() { Unlist(); }

void AudioListener::OnEnable() {
    // Keeps a listener from being listed twice and moves it to the newest place.
    Unlist();
    g_listeners.push_back(this);
}

void AudioListener::OnDisable() { Unlist(); }

void AudioListener::Unlist() { std::erase(g_listeners, this); }

}  // namespace engine
