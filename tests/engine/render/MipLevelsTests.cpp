// The smaller texture levels made on the CPU: the rounded mean of each 2 x 2 block, down to 1 x 1.

#include "engine/render/MipLevels.h"

#include <gtest/gtest.h>

namespace {

using engine::render::HalveLevel;
using engine::render::MipLevelsBelow;

// Both cases lie on rounding edges: the first gray block sums to 10, so a mean of 2.5 must go up
// to 3, where truncation would give 2. In the RGBA case red, blue and alpha each sum to 510 and
// 127.5 becomes 128. The colour is a plain mean, not weighted by alpha, since the two transparent
// blue pixels count as much as the opaque red ones.
TEST(MipLevels, EachPixelIsTheRoundedMeanOfTheBlockAbove) {
    // 4 x 2, one channel: blocks {0, 1, 4, 5} and {10, 20, 30, 41}.
    const uint8_t gray[] = {0, 1, 10, 20, 4, 5, 30, 41};
    const auto level = HalveLevel(gray, 4, 2, 1);
    ASSERT_EQ(level.width, 2);
    ASSERT_EQ(level.height, 1);
    EXPECT_EQ(level.pixels, (std::vector<uint8_t>{3, 25}));  // 2.5 and 25.25 rounded

    // RGBA channels stay apart.
    const uint8_t rgba[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0};
    EXPECT_EQ(HalveLevel(rgba, 2, 2, 4).pixels, (std::vector<uint8_t>{128, 0, 128, 128}));
}

TEST(MipLevels, TheChainGoesDownToOnePixelOnAnySize) {
    // The sizes list starts below the source image, so 1 x 1 expects an empty chain. An odd side
    // rounds down and no side drops below 1: 5 x 3 gives 2 x 1, then 1 x 1.
    struct Case { int w, h; std::vector<std::pair<int, int>> sizes; };
    const Case cases[] = {
        {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const std::vector<uint8_t> image(size_t(c.w) * size_t(c.h) * 4, 200);
        const auto levels = MipLevelsBelow(image.data(), c.w, c.h, 4);
        // Must stop the case on a mismatch, because the loop indexes sizes by the level number.
        ASSERT_EQ(levels.size(), c.sizes.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(std::make_pair(levels[i].width, levels[i].height), c.sizes[i]);
            // A flat 200 has to stay 200 at every level, even where a side is odd or already 1
            // pixel and no full 2 x 2 block exists.
            EXPECT_EQ(levels[i].pixels, std::vector<uint8_t>(size_t(levels[i].width) * size_t(levels[i].height) * 4, 200));
        }
    }
}

}  // namespace
