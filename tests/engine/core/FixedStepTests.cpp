// Ticks due per drawn frame: steady on a 60 Hz display, none or several at other rates, a
// bounded catch-up after a stall.

#include "engine/core/FixedStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::FixedStep;

// Ticks over one second of frames at `hz`.
int TicksOverOneSecond(double hz) {
    FixedStep steps;
    int ticks = 0;
    for (int i = 0; i < static_cast<int>(std::lround(hz)); ++i) ticks += steps.Advance(1.0 / hz);
    return ticks;
}

TEST(FixedStep, AnyFrameRateRunsSixtyTicksASecond) {
    for (const double hz : {60.0, 144.0, 30.0, 59.94, 75.0, 24.0}) {
        SCOPED_TRACE(hz);
        EXPECT_NEAR(TicksOverOneSecond(hz), 60, 1);
    }
    FixedStep steps;
    for (int i = 0; i < 600; ++i) ASSERT_EQ(steps.Advance(1.0 / 60.0), 1) << "frame " << i;
}

TEST(FixedStep, AFastDisplayDrawsSomeFramesWithNoTick) {
    FixedStep steps;
    EXPECT_EQ(steps.Advance(1.0 / 144.0), 0);
    EXPECT_EQ(steps.Advance(1.0 / 144.0), 0);
    EXPECT_EQ(steps.Advance(1.0 / 144.0), 1);
    EXPECT_LT(steps.carried(), 1.0 / 60.0);
}

TEST(FixedStep, AStallRunsAtMostTheCapAndDropsTheRest) {
    FixedStep steps;
    EXPECT_EQ(steps.Advance(2.0), FixedStep::kMaxTicksPerFrame);
    EXPECT_EQ(steps.droppedTicks(), 120u - FixedStep::kMaxTicksPerFrame);
    EXPECT_EQ(steps.Advance(1.0 / 60.0), 1) << "no backlog carried past the stall";
    EXPECT_EQ(steps.Advance(-1.0), 0);
    EXPECT_EQ(steps.Advance(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(steps.Advance(1.0 / 60.0), 1) << "bad readings leave the clock as it was";
}

}  // namespace
