/*
 * Checks which clock CurrentClock() hands out and what time it tells. A scope object puts a fake
 * or frame-driven clock in place and takes it away when destroyed, so the tests open a block, move
 * time inside it and look again after the closing brace. The last test asks SystemClock directly
 * and changes the process's TZ, which it must put back for the tests that run later.
 */
#include "engine/platform/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/FrameClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace engine::platform {
namespace {

using namespace std::chrono_literals;

TEST(Clock, AFakeClockCanBeInstalledAndIsRemovedWithItsScope) {
    FakeClock fake{Clock::TimePoint{1000s}, 8h};
    {
        ScopedClock use{fake};
        EXPECT_EQ(CurrentClock().Now(), Clock::TimePoint{1000s});
        EXPECT_EQ(CurrentClock().UtcOffset(), 8h);
        fake.Advance(-30min);  // the user moves the device clock back
        fake.SetUtcOffset(-5h);
        EXPECT_EQ(CurrentClock().Now(), Clock::TimePoint{1000s - 30min});
        EXPECT_EQ(CurrentClock().UtcOffset(), -5h);
    }
    EXPECT_NE(&CurrentClock(), &fake);
    const auto now = std::chrono::system_clock::now();
    // Real time passes between the two reads, so they are compared with slack.
    EXPECT_LT(std::chrono::abs(CurrentClock().Now() - now), 5s);
}

TEST(Clock, AFrameClockMovesOnlyWithTheFramesAndStepsDownWithItsScope) {
    FakeClock device{Clock::TimePoint{1000s}, 8h};
    ScopedClock useDevice{device};
    World world;
    {
        FrameClock frames{world};
        EXPECT_EQ(&CurrentClock(), &frames);
        EXPECT_EQ(CurrentClock().UtcOffset(), 8h);
        device.Advance(1h);  // the device's time is read once, at the start
        EXPECT_EQ(CurrentClock().Now(), Clock::TimePoint{1000s});
        world.StepFrames(600);  // ten seconds of frames, however fast they ran
        // 600 frames at 60 per second add 10 s to the 1000 s start. A step of 1/60 s has no exact
        // binary value, hence the tolerance.
        EXPECT_LT(std::chrono::abs(CurrentClock().Now() - Clock::TimePoint{1010s}), 1ms);
        world.Step(0.5f);
        EXPECT_LT(std::chrono::abs(CurrentClock().Now() - Clock::TimePoint{1010500ms}), 1ms);
    }
    EXPECT_EQ(&CurrentClock(), &device);
}

TEST(Clock, TheSystemClockReadsTheLocalTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the text getenv pointed to.
    const std::string saved = old != nullptr ? old : "";
    // POSIX TZ counts hours west of UTC as positive, so -9 means nine hours east.
    setenv("TZ", "JST-9", 1);
    tzset();
    EXPECT_EQ(SystemClock{}.UtcOffset(), 9h);
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_EQ(SystemClock{}.UtcOffset(), 0s);
    if (old != nullptr) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace engine::platform
