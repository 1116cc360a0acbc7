// Easing curves: every curve starts at 0 and ends at 1, whatever is asked outside [0, 1].

#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Walks the enum's own name table, so a curve added there is checked without a change here. Inputs
// outside the range must land on the nearer end: -3 gives 0 and 7 gives 1. NaN must give 0, and
// needs its own care because it fails both t < 0 and t > 1, so a clamp made of those two tests
// would let it through.
TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsOutsideItsRange) {
    for (const auto& [name, value] : engine::EnumNames<engine::Ease>::values) {
        SCOPED_TRACE(name);
        const auto ease = static_cast<engine::Ease>(value);
        EXPECT_FLOAT_EQ(engine::EaseValue(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::EaseValue(ease, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(engine::EaseValue(ease, -3.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::EaseValue(ease, 7.0f), 1.0f);
        EXPECT_FLOAT_EQ(engine::EaseValue(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // Close to the ends the curve is close to the ends too (no jump at either end).
        EXPECT_NEAR(engine::EaseValue(ease, 1e-4f), 0.0f, 2e-2f);
        // A tolerance of 0.02 over a step of 0.0001 allows an average slope of 200, so steep
        // curves pass and a jump does not.
        EXPECT_NEAR(engine::EaseValue(ease, 1.0f - 1e-4f), 1.0f, 2e-2f);
    }
}

TEST(Ease, SymmetricCurvesPassTheMiddleAtOneHalf) {
    for (engine::Ease e : {engine::Ease::Linear, engine::Ease::InOutSine, engine::Ease::InOutQuad,
                           engine::Ease::InOutCubic, engine::Ease::InOutExpo, engine::Ease::InOutBack,
                           engine::Ease::InOutBounce, engine::Ease::InOutElastic}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(engine::EaseValue(e, 0.5f), 0.5f, 1e-5f);
    }
}

// The rule is in(t) = 1 - out(1 - t). For the quadratic pair at t = 0.3, in gives 0.09 and
// out(0.7) gives 0.91.
TEST(Ease, InCurvesMirrorTheirOutCurves) {
    const std::pair<engine::Ease, engine::Ease> pairs[] = {
        {engine::Ease::InSine, engine::Ease::OutSine},     {engine::Ease::InQuad, engine::Ease::OutQuad},
        {engine::Ease::InCubic, engine::Ease::OutCubic},   {engine::Ease::InExpo, engine::Ease::OutExpo},
        {engine::Ease::InBack, engine::Ease::OutBack},     {engine::Ease::InElastic, engine::Ease::OutElastic},
        {engine::Ease::InBounce, engine::Ease::OutBounce}};
    for (const auto& [in, out] : pairs) {
        SCOPED_TRACE(static_cast<int>(in));
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
            EXPECT_NEAR(engine::EaseValue(in, t), 1.0f - engine::EaseValue(out, 1.0f - t), 1e-5f);
        }
    }
}

}  // namespace
