// Notch fitting: the edge on the notch's side moves in by 44 pixels' share, cut to hundredths.

#include "sdk/privacy/NotchPanel.h"

#include <gtest/gtest.h>

namespace {

using OrloSDK::NotchPanel;
using OrloSDK::ScreenOrientation;

// The share is cut to hundredths first and then taken off the edge. In portrait 44 / 2340 is
// 0.0188, cut to 0.01, so the top goes to 0.99; cutting after the subtraction would give 0.98. At
// a width of 1280 the share is 0.034, cut to 0.03, which moves the left edge to 0.03 or the right
// one to 0.97. Upside down, nothing moves.
TEST(NotchPanel, TheNotchSideMovesInByItsShareOfTheScreen) {
    struct Case {
        ScreenOrientation o;
        engine::Vec2 screen;
        engine::Vec2 min, max;
    };
    const Case cases[] = {
        {ScreenOrientation::Portrait, {1080, 2340}, {0, 0}, {1, 0.99f}},
        {ScreenOrientation::LandscapeLeft, {2340, 1080}, {0.01f, 0}, {1, 1}},
        {ScreenOrientation::LandscapeLeft, {1280, 720}, {0.03f, 0}, {1, 1}},
        {ScreenOrientation::LandscapeRight, {1280, 720}, {0, 0}, {0.97f, 1}},
        {ScreenOrientation::PortraitUpsideDown, {1080, 2340}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        const NotchPanel::Anchors a = NotchPanel::Fit(c.o, c.screen);
        EXPECT_NEAR(a.min.x, c.min.x, 1e-5f);
        EXPECT_NEAR(a.min.y, c.min.y, 1e-5f);
        EXPECT_NEAR(a.max.x, c.max.x, 1e-5f);
        EXPECT_NEAR(a.max.y, c.max.y, 1e-5f);
    }
    EXPECT_FALSE(NotchPanel::HasNotch()) << "a desktop screen has none";
}

}  // namespace
