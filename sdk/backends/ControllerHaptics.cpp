/*
 * Turns each haptic kind into one controller rumble from a fixed table, and holds the process-wide
 * client that callers reach through HapticsClient::Current.
 */
#include "sdk/backends/ControllerHaptics.h"

#include "engine/platform/Input.h"


namespace OrloSDK {

namespace {

void Play(const ControllerHaptics::Rumble& r) { engine::Input::Rumble(r.low, r.high, r.seconds); }

// A function-local static is built on first use, so it is ready even when called while other
// statics are still being set up.
std::shared_ptr<HapticsClient>& Installed() {
    static std::shared_ptr<HapticsClient> client;
    return client;
}

}  // namespace

ControllerHaptics::Rumble ControllerHaptics::PatternOf(HapticType type) {
    // Short and light for taps, longer and heavier as the kind grows in weight.
    switch (type) {
        case HapticType::Selection: return {0.0f, 0.25f, 0.03f};
        case HapticType::Success: return {0.2f, 0.5f, 0.12f};
        case HapticType::Warning: return {0.4f, 0.6f, 0.2f};
        case HapticType::Failure: return {0.7f, 0.7f, 0.3f};
        case HapticType::LightImpact: return {0.15f, 0.3f, 0.05f};
        case HapticType::MediumImpact: return {0.4f, 0.5f, 0.08f};
        case HapticType::HeavyImpact: return {0.9f, 0.9f, 0.12f};
    }
    // Reached only for a value outside the listed kinds; gives a rumble of zero strength and
    // length.
    return {};
}

// The OrloSDK:: prefix picks the free function above; a plain Play here would find the member,
// which takes a HapticType.
void ControllerHaptics::Vibrate() { OrloSDK::Play(kVibrate); }
void ControllerHaptics::DefaultVibration() { OrloSDK::Play(kVibrate); }
void ControllerHaptics::Play(HapticType type) { OrloSDK::Play(PatternOf(type)); }

HapticsClient& HapticsClient::Current() {
    static ControllerHaptics fallback;
    // Looked up on each call, so installing null brings the fallback back.
    HapticsClient* c = Installed().get();
    return c ? *c : fallback;
}

void HapticsClient::Install(std::shared_ptr<HapticsClient> client) { Installed() = std::move(client); }

}  // namespace OrloSDK
