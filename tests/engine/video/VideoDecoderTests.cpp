// Video files decoded with FFmpeg: frames in order at their times, scaled to the size asked,
// the loop back to the start, and files that are no video refused with a reason.

#include "engine/video/VideoDecoder.h"

#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/video/VideoPlayer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using engine::video::VideoDecoder;

// The asked size of 32 x 24 halves the 64 x 48 clip on both axes, while width() and height() must
// still report the source size. NextFrame returning false ends the loop, so a count of 12 also
// shows that the decoder does not start over by itself.
TEST(VideoDecoder, ReadsEveryFrameInOrderScaledAndStartsOverOnRewind) {
    testsupport::TempDir dir;
    const auto clip = dir.Path() / "clip.mp4";
    ASSERT_TRUE(engine::video::WriteTestClip(clip, 64, 48, 12));
    std::string error;
    auto decoder = VideoDecoder::Open(clip, &error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->width(), 64);
    EXPECT_EQ(decoder->height(), 48);
    EXPECT_NEAR(decoder->frameSeconds(), 1.0 / 30.0, 1e-6);

    engine::render::PixelImage frame;
    // Starting at -1 lets the first frame, whose time is 0, pass the strictly-greater check.
    double seconds = -1.0, last = -1.0;
    int frames = 0;
    std::vector<float> barColumns;
    while (decoder->NextFrame(frame, 32, 24, seconds)) {
        EXPECT_EQ(frame.width, 32);
        EXPECT_EQ(frame.height, 24);
        EXPECT_GT(seconds, last);
        last = seconds;
        ++frames;
        // The bright bar moves right, frame after frame.
        int brightest = 0;
        // Row 12 is the middle of the 24 rows; the strict comparison keeps the leftmost of equally
        // bright columns.
        for (int x = 0; x < 32; ++x) {
            if (frame.At(x, 12).g > frame.At(brightest, 12).g) brightest = x;
        }
        barColumns.push_back(float(brightest));
    }
    EXPECT_EQ(frames, 12);
    EXPECT_LT(barColumns.front(), barColumns.back());
    ASSERT_TRUE(decoder->Rewind());
    ASSERT_TRUE(decoder->NextFrame(frame, 32, 24, seconds));
    EXPECT_NEAR(seconds, 0.0, 1e-6);
}

TEST(VideoDecoder, AFileThatIsNoVideoIsRefusedWithAReason) {
    testsupport::TempDir dir;
    const auto bad = dir.Path() / "bad.mp4";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(bad) << "this is not a video at all";
    std::string error;
    EXPECT_FALSE(VideoDecoder::Open(bad, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(VideoDecoder::Open(dir.Path() / "missing.mp4", &error));
}

TEST(VideoPlayer, PaintsTheFramesDueOverItsSpriteInGameTime) {
    testsupport::TempDir dir;
    const auto clip = dir.Path() / "clip.mp4";
    ASSERT_TRUE(engine::video::WriteTestClip(clip, 64, 48, 30));
    auto& atlas = engine::render::SpriteAtlas::Main();
    atlas.Clear();
    // The recipe lists no shapes, so the opaque pixel checked at the end has to come from a video
    // frame.
    ASSERT_TRUE(atlas.AddRecipe("screen", nlohmann::json::parse(R"({"size": [32, 24], "shapes": []})"), "test"));
    atlas.Pack();
    // Clearing the range after Pack leaves only the player's own painting to be seen in dirtyLow
    // and dirtyHigh.
    atlas.ClearDirty();

    engine::World world;
    auto& go = engine::GameObject::Create("Player");
    auto& player = go.AddComponent<engine::video::VideoPlayer>();
    player.url = clip.string();
    player.targetSprite = "screen";
    ASSERT_TRUE(player.Play());
    // 30 steps of 1/60 s make 0.5 s, or 15 frames at 30 per second, well short of the clip's 30.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    EXPECT_NEAR(player.framesShown(), 15, 2) << "half a second of a 30-frame-per-second clip";
    EXPECT_GE(atlas.dirtyHigh(), atlas.dirtyLow()) << "the sprite's rows were painted";
    const engine::render::SpriteInfo* s = atlas.Find("screen");
    ASSERT_NE(s, nullptr);
    EXPECT_GT(atlas.AlphaAt(*s, 10, 10), 0.99f);
    atlas.Clear();
}

}  // namespace
