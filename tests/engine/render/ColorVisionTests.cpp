// Colour-vision simulation and colour difference: CIEDE2000 holds to the published test data,
// greys look the same to every eye, and each dichromacy merges the colours it is known to
// merge while keeping apart the ones it is known to keep.

#include "engine/render/ColorVision.h"

#include <gtest/gtest.h>

namespace {

using engine::CieLab;
using engine::Color;
using engine::ColorVisionDeficiency;

Color Hex(unsigned rgb) { return {float((rgb >> 16) & 0xff) / 255, float((rgb >> 8) & 0xff) / 255, float(rgb & 0xff) / 255, 1}; }

TEST(ColorDifference, Ciede2000MatchesThePublishedTestPairs) {
    // Pairs 1, 7, 19-22 and 25 of Sharma, Wu and Dalal's supplementary data.
    struct Case { CieLab p, q; double expected; };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.expected);
        EXPECT_NEAR(engine::DeltaE2000(c.p, c.q), c.expected, 1e-4);
        EXPECT_NEAR(engine::DeltaE2000(c.q, c.p), c.expected, 1e-4) << "the difference is symmetric";
    }
    EXPECT_NEAR(engine::ContrastRatio(Hex(0x000000), Hex(0xffffff)), 21.0f, 1e-3f);
    EXPECT_NEAR(engine::ContrastRatio(Hex(0x777777), Hex(0x777777)), 1.0f, 1e-6f);
}

TEST(ColorVision, GreysLookTheSameToEveryEye) {
    for (const ColorVisionDeficiency d : {ColorVisionDeficiency::Protanopia, ColorVisionDeficiency::Deuteranopia,
                                          ColorVisionDeficiency::Tritanopia}) {
        for (const float v : {0.0f, 0.2f, 0.5f, 1.0f}) {
            const Color seen = engine::SimulateColorVision({v, v, v, 0.3f}, d);
            EXPECT_LT(engine::DeltaE2000(seen, {v, v, v, 1}), 0.1f) << "grey " << v << " deficiency " << int(d);
            EXPECT_EQ(seen.a, 0.3f) << "alpha is kept";
        }
    }
}

TEST(ColorVision, EachDeficiencyMergesItsConfusionColoursAndKeepsTheOthers) {
    struct Case { ColorVisionDeficiency deficiency; unsigned a, b; float atMost, atLeast; };
    constexpr float kAny = 1000.0f;
    const Case cases[] = {
        // A red and a green of like lightness: one colour to a deuteranope, still two to a tritanope.
        {ColorVisionDeficiency::Deuteranopia, 0xe8382e, 0x3fbf4a, 10.0f, 0.0f},
        {ColorVisionDeficiency::Tritanopia, 0xe8382e, 0x3fbf4a, kAny, 50.0f},
        // A sky blue and a sea green: merged for a tritanope, apart for the red-green dichromats.
        {ColorVisionDeficiency::Tritanopia, 0x00a0ff, 0x00ff80, 20.0f, 0.0f},
        {ColorVisionDeficiency::Protanopia, 0x00a0ff, 0x00ff80, kAny, 50.0f},
        {ColorVisionDeficiency::Deuteranopia, 0x00a0ff, 0x00ff80, kAny, 50.0f},
        // Blue against yellow-green survives both red-green deficiencies.
        {ColorVisionDeficiency::Protanopia, 0x0000ff, 0x00ff00, kAny, 80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " vs " << c.b << " deficiency " << int(c.deficiency));
        ASSERT_GT(engine::DeltaE2000(Hex(c.a), Hex(c.b)), 50.0f) << "two plainly different colours to a trichromat";
        const float seen = engine::DeltaE2000(engine::SimulateColorVision(Hex(c.a), c.deficiency),
                                              engine::SimulateColorVision(Hex(c.b), c.deficiency));
        EXPECT_LE(seen, c.atMost);
        EXPECT_GE(seen, c.atLeast);
    }
    // A protanope lacks the long-wave cones: pure red looks about half as bright.
    const float red = engine::RelativeLuminance(Hex(0xff0000));
    EXPECT_LT(engine::RelativeLuminance(engine::SimulateColorVision(Hex(0xff0000), ColorVisionDeficiency::Protanopia)), red * 0.6f);
}

}  // namespace
