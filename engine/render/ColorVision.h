#pragma once
// How colours look to players with a colour-vision deficiency, and how far apart two colours
// are to the eye. Pure functions on sRGB colours (0..1, alpha ignored and kept), for choosing
// and checking palettes: a marker colour that a dichromat cannot tell from its neighbour or
// from the ground behind it is no marker.

#include "engine/core/Math.h"

namespace engine {

/// The three dichromacies: one kind of cone missing (long, medium or short wavelength).
enum class ColorVisionDeficiency { Protanopia, Deuteranopia, Tritanopia };

/// The colour as a dichromat of that kind sees it (full severity), as sRGB 0..1.
Color SimulateColorVision(Color srgb, ColorVisionDeficiency deficiency);

/// sRGB (0..1) to linear light, per channel.
float SrgbToLinear(float channel);
/// Linear light to sRGB (0..1), per channel.
float LinearToSrgb(float channel);

/// Relative luminance of an sRGB colour (0 black .. 1 white), as contrast ratios use it.
float RelativeLuminance(Color srgb);
/// Luminance contrast ratio of two sRGB colours: 1 (same) .. 21 (black on white).
float ContrastRatio(Color a, Color b);
/// A colour in CIELAB (D65 white): lightness 0..100 and the two opponent axes.
struct CieLab {
    double L = 0.0, a = 0.0, b = 0.0;
};
/// An sRGB colour (0..1) in CIELAB.
CieLab SrgbToCieLab(Color srgb);
/// Perceived difference of two CIELAB colours, CIEDE2000: about 1 is the least difference one
/// sees side by side, 20 and more reads as another colour at a glance.
double DeltaE2000(const CieLab& p, const CieLab& q);
/// CIEDE2000 difference of two sRGB colours.
float DeltaE2000(Color a, Color b);

}  // namespace engine
