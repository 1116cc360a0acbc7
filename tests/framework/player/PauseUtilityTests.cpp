// Pausing stops game time and frees the cursor; resuming restores both as they were.

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "framework/player/PauseUtility.h"
#include "framework/timers/Timers.h"

#include <gtest/gtest.h>

namespace {

using namespace framework;

TEST(PauseUtilityTest, PauseSetsTimeScaleZeroAndResumeRestoresTheOneBefore) {
    engine::World world;
    engine::Input::Reset();
    engine::Input::SetCursorLocked(true);
    engine::Time::SetTimeScale(0.5f);
    int fired = 0;
    Timers::Schedule(0.1f, [&] { ++fired; });

    PauseUtility::Pause(true);
    EXPECT_TRUE(PauseUtility::IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(engine::Input::cursorLocked());
    world.StepFrames(120);
    EXPECT_EQ(fired, 0);

    PauseUtility::Pause(true);  // a second pause keeps the first saved state
    PauseUtility::Pause(false);
    EXPECT_FALSE(PauseUtility::IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_TRUE(engine::Input::cursorLocked());
    world.StepFrames(30);
    EXPECT_EQ(fired, 1);

    // Resuming what this utility did not pause changes nothing.
    engine::Time::SetTimeScale(0.0f);
    PauseUtility::Pause(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
    engine::Input::Reset();
}

TEST(PauseUtilityTest, APauseWhileGameTimeIsHeldResumesToTheGamesOwnScale) {
    engine::World world;
    engine::Time::SetTimeScale(0.5f);
    engine::Time::HoldGameTime();  // a full-screen ad is in front
    PauseUtility::Pause(true);
    engine::Time::ReleaseGameTime();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "paused";
    PauseUtility::Pause(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "not the 0 of the hold";
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
