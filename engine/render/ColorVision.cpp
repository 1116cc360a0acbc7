/*
 * Simulates dichromatic sight and measures how far apart colours are, by luminance contrast and by
 * CIEDE2000. Each of these paths first undoes the sRGB curve with SrgbToLinear, because the
 * matrices and luminance weights hold for linear light only. The simulation then encodes its
 * result back to sRGB, while the difference goes on through CIELAB. The functions share constants
 * but no mutable state, so they can be called in any order.
 */
#include "engine/render/ColorVision.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Matrix3 = float[3][3];

// Full-severity dichromacy matrices on linear RGB from Machado, Oliveira and Fernandes, "A
// Physiologically-based Model for Simulation of Color Vision Deficiency", IEEE TVCG 15(6),
// 2009 (their table for severity 1.0). Each row sums to one, so greys stay grey.
constexpr Matrix3 kProtanopia = {{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}};
constexpr Matrix3 kDeuteranopia = {{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}};
constexpr Matrix3 kTritanopia = {{1.255528f, -0.076749f, -0.178779f},
                                 {-0.078411f, 0.930809f, 0.147602f},
                                 {0.004733f, 0.691367f, 0.303900f}};

// Tritanopia leaves the switch for the final return, so a value outside the enum gets that matrix
// too.
const Matrix3& MatrixOf(ColorVisionDeficiency d) {
    switch (d) {
        case ColorVisionDeficiency::Protanopia: return kProtanopia;
        case ColorVisionDeficiency::Deuteranopia: return kDeuteranopia;
        case ColorVisionDeficiency::Tritanopia: break;
    }
    return kTritanopia;
}

}  // namespace

CieLab SrgbToCieLab(Color c) {
    const double r = SrgbToLinear(c.r), g = SrgbToLinear(c.g), b = SrgbToLinear(c.b);
    // X and Z are divided by the white point, whose Y is 1, so white gives about 1 in all three
    // and lands at L 100 with a and b near 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    constexpr double kDelta = 6.0 / 29.0;
    // Below (6/29)^3 a straight line replaces the cube root, whose slope grows without bound at 0.
    // Both pieces give 6/29 at the join, and black gives 4/29, which makes L exactly 116 * 4/29 -
    // 16 = 0.
    const auto f = [](double t) { return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3.0 * kDelta * kDelta) + 4.0 / 29.0; };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

namespace {

constexpr double kPi = 3.14159265358979323846;
double Radians(double degrees) { return degrees * kPi / 180.0; }
// Takes b before a, as atan2 does, and returns 0 up to 360: -90 becomes 270. A grey has no hue and
// gets 0, which the mean hue in DeltaE2000 relies on.
double HueDegrees(double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = std::atan2(b, a) * 180.0 / kPi;
    return h < 0.0 ? h + 360.0 : h;
}

}  // namespace

// CIEDE2000 as Sharma, Wu and Dalal write it out ("The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical observations", Color
// Research & Application 30(1), 2005), with kL = kC = kH = 1.
double DeltaE2000(const CieLab& p, const CieLab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    // Stretches the a axis for dull colours: g is 0.5 at zero chroma, so a grows by half, and
    // falls towards 0 as chroma rises. Chroma and hue must be taken again from the stretched
    // values.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    const double h1p = HueDegrees(p.b, a1), h2p = HueDegrees(q.b, a2);
    const bool achromatic = c1p * c2p == 0.0;

    const double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0.0;
    if (!achromatic) {
        dh = h2p - h1p;
        // Takes the short way round the hue circle: from 350 to 10 the raw difference is -340,
        // which becomes 20.
        if (dh > 180.0) dh -= 360.0;
        else if (dh < -180.0) dh += 360.0;
    }
    // Turns the hue angle into a distance in chroma units, so the same angle counts for less
    // between dull colours.
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2.0));

    const double lMean = (p.L + q.L) / 2.0, cMeanP = (c1p + c2p) / 2.0;
    // If either colour is grey the plain sum stays, which is the other colour's hue because the
    // grey's is 0.
    double hMean = h1p + h2p;
    if (!achromatic) {
        // Hues more than 180 apart are averaged across the 0/360 seam: 300 and 40 give (340 + 360)
        // / 2 = 350, not 170.
        if (std::abs(h1p - h2p) <= 180.0) hMean = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360.0) hMean = (h1p + h2p + 360.0) / 2.0;
        else hMean = (h1p + h2p - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
                     0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    // Peaks at 30 for a mean hue of 275 and fades on both sides, so the rotation term rT matters
    // only around blue.
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cMeanP7 = std::pow(cMeanP, 7.0);
    const double rC = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7.0)));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    // Lightness differences weigh fully at a mean of 50 and less towards both ends: at 100 the
    // divisor is about 1.75.
    const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sC = 1.0 + 0.045 * cMeanP;
    const double sH = 1.0 + 0.015 * cMeanP * t;
    const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// The two pieces meet at 0.04045, which maps to about 0.0031308, the threshold LinearToSrgb uses.
// Change both functions together or a round trip will no longer return its input.
float SrgbToLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

float LinearToSrgb(float v) { return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f; }

Color SimulateColorVision(Color srgb, ColorVisionDeficiency deficiency) {
    const Matrix3& m = MatrixOf(deficiency);
    const float in[3] = {SrgbToLinear(std::clamp(srgb.r, 0.0f, 1.0f)), SrgbToLinear(std::clamp(srgb.g, 0.0f, 1.0f)),
                         SrgbToLinear(std::clamp(srgb.b, 0.0f, 1.0f))};
    float out[3];
    for (int row = 0; row < 3; ++row) {
        // Negative matrix entries can push a channel below 0: full red seen with protanopia gives
        // -0.003882 in blue, which is clamped to 0.
        const float v = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
        out[row] = LinearToSrgb(std::clamp(v, 0.0f, 1.0f));  // a simulated colour may leave the gamut
    }
    return {out[0], out[1], out[2], srgb.a};
}

float RelativeLuminance(Color c) {
    return 0.2126f * SrgbToLinear(c.r) + 0.7152f * SrgbToLinear(c.g) + 0.0722f * SrgbToLinear(c.b);
}

float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Putting the lighter colour on top makes the order of arguments irrelevant. The 0.05 keeps
    // the divisor above 0 for black and sets the upper end: 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

float DeltaE2000(Color a, Color b) { return float(DeltaE2000(SrgbToCieLab(a), SrgbToCieLab(b))); }

}  // namespace engine
