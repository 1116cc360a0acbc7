// The colour-safe palette, seen through simulated protanopia, deuteranopia and tritanopia (and
// normal vision): markers that share a screen stay apart by CIEDE2000 20 or more, each marker
// stands out 3:1 or more in luminance from the minimap background and the ring behind it (the
// least contrast asked of a graphic that carries meaning), and the low-health overlay changes
// every typical ground colour of the maps by CIEDE2000 5 or more. The standard palette fails
// these checks where red-green vision fails, so the checks tell one palette from the other.

#include "engine/render/ColorVision.h"
#include "game/presentation/MarkerPalette.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::ColorVisionDeficiency;
using game::MarkerColors;
using game::MarkerPalette;
using game::MarkerRole;

constexpr float kMarkerDifference = 20.0f;  // CIEDE2000 between markers
constexpr float kMarkerContrast = 3.0f;     // luminance contrast ratio against the background
constexpr float kOverlayDifference = 5.0f;  // CIEDE2000 between the ground and the ground under the overlay
constexpr float kOverlayAlpha = 0.22f;      // the overlay's opacity in the battle HUD

Color Hex(unsigned rgb) { return {float((rgb >> 16) & 0xff) / 255, float((rgb >> 8) & 0xff) / 255, float(rgb & 0xff) / 255, 1}; }

/// The eyes checked: normal vision and the three dichromacies.
const std::optional<ColorVisionDeficiency> kEyes[] = {std::nullopt, ColorVisionDeficiency::Protanopia,
                                                      ColorVisionDeficiency::Deuteranopia, ColorVisionDeficiency::Tritanopia};

Color Seen(Color c, std::optional<ColorVisionDeficiency> eye) { return eye ? engine::SimulateColorVision(c, *eye) : c; }

std::string EyeName(std::optional<ColorVisionDeficiency> eye) {
    if (!eye) return "normal vision";
    switch (*eye) {
        case ColorVisionDeficiency::Protanopia: return "protanopia";
        case ColorVisionDeficiency::Deuteranopia: return "deuteranopia";
        case ColorVisionDeficiency::Tritanopia: break;
    }
    return "tritanopia";
}

// The markers that share a minimap: soldiers fight alongside teammates, zombies on their own.
const std::pair<MarkerRole, MarkerRole> kSharedScreen[] = {
    {MarkerRole::Enemy, MarkerRole::Teammate},  {MarkerRole::Enemy, MarkerRole::Player},
    {MarkerRole::Zombie, MarkerRole::Teammate}, {MarkerRole::Zombie, MarkerRole::Player},
    {MarkerRole::Teammate, MarkerRole::Player},
};
const MarkerRole kMarkers[] = {MarkerRole::Enemy, MarkerRole::Zombie, MarkerRole::Teammate, MarkerRole::Player};

// The maps' surface colours (content/textures/surfaces.json), light and dark.
const unsigned kGrounds[] = {0xcdb07a, 0xe2c995, 0x8e8a83, 0xa9573c, 0xcfe8f6, 0xe4edf3, 0x8c939a,
                             0x8b5e34, 0x9c9a94, 0x5f7d3a, 0x75614a, 0x77756f, 0xa27a45};

Color Under(Color ground, Color overlay) {
    const float a = kOverlayAlpha;
    return {ground.r * (1 - a) + overlay.r * a, ground.g * (1 - a) + overlay.g * a, ground.b * (1 - a) + overlay.b * a, 1};
}

/// Every check the palette misses, one line each.
std::vector<std::string> Misses(const MarkerColors& palette) {
    std::vector<std::string> misses;
    const auto miss = [&](std::optional<ColorVisionDeficiency> eye, const std::string& what, float value) {
        misses.push_back(EyeName(eye) + ": " + what + " = " + std::to_string(value));
    };
    for (const auto& eye : kEyes) {
        for (const auto& [a, b] : kSharedScreen) {
            const float d = engine::DeltaE2000(Seen(palette.Of(a), eye), Seen(palette.Of(b), eye));
            if (d < kMarkerDifference) miss(eye, "difference of roles " + std::to_string(int(a)) + " and " + std::to_string(int(b)), d);
        }
        for (const MarkerRole m : kMarkers) {
            std::vector<Color> behind{palette.mapBackground};
            if (palette.iconOutline.a > 0) behind.push_back(palette.iconOutline);
            for (const Color& back : behind) {
                const float contrast = engine::ContrastRatio(Seen(palette.Of(m), eye), Seen(back, eye));
                if (contrast < kMarkerContrast) miss(eye, "contrast of role " + std::to_string(int(m)) + " on the map", contrast);
            }
        }
        for (const unsigned ground : kGrounds) {
            const float d = engine::DeltaE2000(Seen(Hex(ground), eye), Seen(Under(Hex(ground), palette.lowHealth), eye));
            if (d < kOverlayDifference) miss(eye, "overlay on ground " + std::to_string(ground), d);
        }
    }
    return misses;
}

TEST(MarkerPalette, TheColourSafeMarkersAndOverlayStayApartUnderEveryDeficiency) {
    for (const std::string& m : Misses(MarkerPalette::ColorSafe())) ADD_FAILURE() << m;
    EXPECT_GT(MarkerPalette::ColorSafe().iconOutline.a, 0.0f) << "icons get a ring that keeps them off light ground";
}

TEST(MarkerPalette, TheStandardPaletteFailsWhereRedGreenVisionFails) {
    const MarkerColors& standard = MarkerPalette::Standard();
    const auto seen = [](Color c, ColorVisionDeficiency d) { return engine::SimulateColorVision(c, d); };
    // Red soldiers against green teammates: plain to a trichromat, one colour to a deuteranope.
    EXPECT_GE(engine::DeltaE2000(standard.enemy, standard.teammate), kMarkerDifference);
    EXPECT_LT(engine::DeltaE2000(seen(standard.enemy, ColorVisionDeficiency::Deuteranopia),
                                 seen(standard.teammate, ColorVisionDeficiency::Deuteranopia)),
              kMarkerDifference / 2);
    // The red dot turns dark for a protanope, too dark for the dark map.
    EXPECT_LT(engine::ContrastRatio(seen(standard.enemy, ColorVisionDeficiency::Protanopia),
                                    seen(standard.mapBackground, ColorVisionDeficiency::Protanopia)),
              kMarkerContrast);
    // The red overlay all but vanishes on brown ground for a deuteranope.
    const Color wood = Hex(0x8b5e34);
    EXPECT_LT(engine::DeltaE2000(seen(wood, ColorVisionDeficiency::Deuteranopia),
                                 seen(Under(wood, standard.lowHealth), ColorVisionDeficiency::Deuteranopia)),
              kOverlayDifference);
    EXPECT_FALSE(Misses(standard).empty());
}

}  // namespace
