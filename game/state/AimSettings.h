#pragma once
// The player's aim settings beyond the look sensitivity and smoothing: how fast the view turns
// while zoomed, vertical inversion, the field of view out of zoom and the touch aim assist.
// Loaded from the preference store with the rest of the settings and saved the moment one
// changes; a bad stored value is logged and replaced by its default.

#include <string_view>

namespace game {

struct AimSettings {
    /// Field of view out of zoom, degrees. [Limit: kMinFieldOfView-kMaxFieldOfView]
    static constexpr float kMinFieldOfView = 60.0f;
    static constexpr float kMaxFieldOfView = 100.0f;
    /// The narrowest zoomed field of view, degrees (a fully pushed zoom slider).
    static constexpr float kFullZoomFieldOfView = 20.0f;
    /// Zoomed look scale limits (times the zoom rule's sensitivity).
    static constexpr float kMinZoomLookScale = 0.25f;
    static constexpr float kMaxZoomLookScale = 2.0f;
    /// How much the touch aim assist slows the view over an enemy (share of the normal speed). [Limit: 0-1]
    static constexpr float kAssistSlowdown = 0.45f;

    float ZoomLookScale = 1.0f;  ///< Zoomed look sensitivity as a multiple of the zoom rule's. [Limit: 0.25-2]
    int InvertLook = 0;          ///< Vertical look inverted. [0 or 1]
    float FieldOfView = 60.0f;   ///< Field of view out of zoom, degrees. [Limit: 60-100]
    int AimAssist = 0;           ///< Touch aim assist on (never acts on mouse look). [0 or 1]

    /// The settings of this process (loaded by Load, changed by the Set... calls).
    static AimSettings& Current();
    /// Reads the settings from the preference store; out-of-range values are logged and reset.
    static void Load();
    /// Sets and saves one setting (cut to its limits).
    static void SetZoomLookScale(float scale);
    static void SetInvertLook(bool on);
    static void SetFieldOfView(float degrees);
    static void SetAimAssist(bool on);

    /// The look setting while zoomed (0-2, the hip setting's scale) for a zoom slider value
    /// (0-1): the zoom rule 1 - 0.95 * zoom, times the zoomed look scale.
    static float ZoomedLookSetting(float zoom, float zoomLookScale);
    /// The field of view for a zoom slider value (0-1) when the unzoomed view is `hipDegrees`:
    /// from the unzoomed view at 0 to kFullZoomFieldOfView at 1.
    static float ZoomedFieldOfView(float zoom, float hipDegrees);
};

/// Preference keys of the aim settings.
namespace aimkeys {
inline constexpr std::string_view ZoomLookScale = "ZoomLookScale";
inline constexpr std::string_view InvertLook = "InvertLook";
inline constexpr std::string_view FieldOfView = "FieldOfView";
inline constexpr std::string_view AimAssist = "AimAssist";
}  // namespace aimkeys

}  // namespace game
