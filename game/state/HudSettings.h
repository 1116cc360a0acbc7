#pragma once
// The battle HUD's settings: the UI scale (80-130 %) and the touch layout of its controls.
// Loaded from the preference store with the rest of the settings and saved the moment one
// changes; a bad stored value is logged and replaced by its default (a layout is repaired
// control by control where it can be, see TouchLayout::FromJson).

#include "game/state/TouchLayout.h"

#include <string_view>

namespace game {

struct HudSettings {
    /// UI scale of the battle controls, percent. [Limit: 80-130, steps of 5]
    int UiScale = 100;
    /// Where the battle controls sit.
    TouchLayout Layout = TouchLayout::Preset(LayoutPreset::Default);

    /// The UI scale as a factor (1 = 100 %).
    float uiScaleFactor() const { return static_cast<float>(UiScale) / 100.0f; }

    /// The settings of this process (loaded by Load, changed by the Set... calls).
    static HudSettings& Current();
    /// Reads the settings from the preference store.
    static void Load();
    /// Sets and saves the UI scale (cut to the range and snapped to its step). Returns the value kept.
    static int SetUiScale(int percent);
    /// Sets and saves the layout; a layout that breaks the rules is refused (false).
    static bool SetLayout(const TouchLayout& layout);
};

/// Preference keys of the HUD settings.
namespace hudkeys {
inline constexpr std::string_view UiScale = "UiScale";
inline constexpr std::string_view TouchLayout = "TouchLayout";
}  // namespace hudkeys

}  // namespace game
