/*
 * Keeps one process-wide UI scale and touch layout, backed by two preference keys. Load checks the
 * two separately, so a bad scale does not cost the player a good layout. A new scale is snapped
 * and then kept, but a new layout must pass its check before memory or store is touched.
 */
#include "game/state/HudSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/Stores.h"

namespace game {

using engine::platform::Stores;

HudSettings& HudSettings::Current() {
    static HudSettings settings;
    return settings;
}

void HudSettings::Load() {
    const HudSettings defaults;
    HudSettings& s = Current();
    const int scale = Stores::Prefs().GetInt(hudkeys::UiScale, defaults.UiScale);
    // A scale of 103 lies within the range but is not on a step, so it snaps to another value and
    // is rejected.
    if (scale >= TouchLayout::kMinUiScale && scale <= TouchLayout::kMaxUiScale &&
        TouchLayout::SnapUiScale(scale) == scale) {
        s.UiScale = scale;
    } else {
        s.UiScale = defaults.UiScale;
        engine::log::Warn("setting '{}' = {} is not a UI scale of {}-{} in steps of {}; using {}", hudkeys::UiScale, scale,
                          TouchLayout::kMinUiScale, TouchLayout::kMaxUiScale, TouchLayout::kUiScaleStep,
                          defaults.UiScale);
    }
    const std::string stored = Stores::Prefs().GetString(hudkeys::TouchLayout);
    if (stored.empty()) {
        // An absent layout is not an error: the default is restored without a warning.
        s.Layout = defaults.Layout;
        return;
    }
    std::string repairs;
    s.Layout = TouchLayout::FromJson(stored, &repairs);
    if (!repairs.empty()) engine::log::Warn("setting '{}': {}", hudkeys::TouchLayout, repairs);
}

int HudSettings::SetUiScale(int percent) {
    Current().UiScale = TouchLayout::SnapUiScale(percent);
    Stores::Prefs().SetInt(hudkeys::UiScale, Current().UiScale);
    return Current().UiScale;
}

bool HudSettings::SetLayout(const TouchLayout& layout) {
    HudControl culprit = HudControl::Fire;
    if (const LayoutFault fault = layout.Check(&culprit); fault != LayoutFault::None) {
        engine::log::Warn("touch layout refused: {} {}", HudControlName(culprit), ToString(fault));
        return false;
    }
    Current().Layout = layout;
    // Written as JSON, the form Load hands to FromJson at the next read.
    Stores::Prefs().SetString(hudkeys::TouchLayout, layout.ToJson());
    return true;
}

}  // namespace game
