/*
 * Holds one process-wide set of aim settings and turns a zoom slider value into a look speed and a
 * field of view. Load replaces stored values that fail their range test, while the setters write
 * to the preference store at once. The two zoom functions read no shared state, so the caller
 * passes in the scale or view angle to use.
 */
#include "game/state/AimSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/Stores.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::platform::Stores;

namespace {
// A stored float outside its range (or not a number) falls back to the default, logged.
float LoadFloat(std::string_view key, float fallback, float lo, float hi) {
    const float v = Stores::Prefs().GetFloat(key, fallback);
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    engine::log::Warn("aim setting '{}' = {} is outside {}-{}; using {}", key, v, lo, hi, fallback);
    return fallback;
}

int LoadFlag(std::string_view key, int fallback) {
    const int v = Stores::Prefs().GetInt(key, fallback);
    if (v == 0 || v == 1) return v;
    engine::log::Warn("aim setting '{}' = {} is neither 0 nor 1; using {}", key, v, fallback);
    return fallback;
}

// The finite test comes first because std::clamp passes NaN through; an infinity also takes the
// fallback instead of the nearer limit.
float Cut(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
}  // namespace

AimSettings& AimSettings::Current() {
    static AimSettings settings;
    return settings;
}

void AimSettings::Load() {
    // A fresh object supplies the fallbacks, so a missing key gives the built-in default and not
    // the value now in memory.
    const AimSettings defaults;
    AimSettings& s = Current();
    s.ZoomLookScale = LoadFloat(aimkeys::ZoomLookScale, defaults.ZoomLookScale, kMinZoomLookScale, kMaxZoomLookScale);
    s.InvertLook = LoadFlag(aimkeys::InvertLook, defaults.InvertLook);
    s.FieldOfView = LoadFloat(aimkeys::FieldOfView, defaults.FieldOfView, kMinFieldOfView, kMaxFieldOfView);
    s.AimAssist = LoadFlag(aimkeys::AimAssist, defaults.AimAssist);
}

void AimSettings::SetZoomLookScale(float scale) {
    // A scale of 5 is kept as 2, while NaN leaves the present scale unchanged.
    Current().ZoomLookScale = Cut(scale, kMinZoomLookScale, kMaxZoomLookScale, Current().ZoomLookScale);
    Stores::Prefs().SetFloat(aimkeys::ZoomLookScale, Current().ZoomLookScale);
}

void AimSettings::SetInvertLook(bool on) {
    Current().InvertLook = on ? 1 : 0;
    Stores::Prefs().SetInt(aimkeys::InvertLook, Current().InvertLook);
}

void AimSettings::SetFieldOfView(float degrees) {
    Current().FieldOfView = Cut(degrees, kMinFieldOfView, kMaxFieldOfView, Current().FieldOfView);
    Stores::Prefs().SetFloat(aimkeys::FieldOfView, Current().FieldOfView);
}

void AimSettings::SetAimAssist(bool on) {
    Current().AimAssist = on ? 1 : 0;
    Stores::Prefs().SetInt(aimkeys::AimAssist, Current().AimAssist);
}

float AimSettings::ZoomedLookSetting(float zoom, float zoomLookScale) {
    const float z = std::isfinite(zoom) ? std::clamp(zoom, 0.0f, 1.0f) : 0.0f;
    const float scale = Cut(zoomLookScale, kMinZoomLookScale, kMaxZoomLookScale, 1.0f);
    // Full zoom still keeps 5% of the speed; at zoom 0.5 and scale 2 the result is (1 - 0.475) * 2
    // = 1.05.
    return (1.0f - 0.95f * z) * scale;
}

float AimSettings::ZoomedFieldOfView(float zoom, float hipDegrees) {
    const float z = std::isfinite(zoom) ? std::clamp(zoom, 0.0f, 1.0f) : 0.0f;
    const float hip = Cut(hipDegrees, kMinFieldOfView, kMaxFieldOfView, kMinFieldOfView);
    // Linear blend: from 60 degrees, zoom 0.5 gives 60 - 40 * 0.5 = 40.
    return hip - (hip - kFullZoomFieldOfView) * z;
}

}  // namespace game
