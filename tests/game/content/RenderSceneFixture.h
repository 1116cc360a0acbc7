#pragma once
// GameSceneTest with an offscreen window of Width x Height pixels and a renderer: frames of the
// game's scenes drawn and read back. Skips where no OpenGL 3.3 core or ES 3.0 context can be made.

#include "GameSceneFixture.h"

#include "engine/platform/Input.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Layout.h"
#include "game/state/GameData.h"

#include <cstdint>
#include <memory>
#include <set>

namespace contenttest {

template <int Width = 480, int Height = 320>
class RenderSceneTest : public GameSceneTest {
public:
    /// Size of the offscreen frame, pixels.
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

protected:
    static void SetUpTestSuite() {
        // The renderer paints its textures and sprites from the content when it is made.
        engine::Content::SetRoot(testsupport::ContentDir());
        engine::render::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.offscreen = true;
        window_ = engine::render::Window::Create(o);
        if (window_) renderer_ = engine::render::Renderer::Create(*window_);
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 core or ES 3.0 context can be created on this machine";
        GameSceneTest::SetUp();
        engine::ui::Reset();
        engine::ui::SetScreenSize(kWidth, kHeight);
        game::GameData::ResetToInitialValues();
        engine::Input::Attach(world);
        renderer_->Attach(world);
    }
    void TearDown() override {
        if (!renderer_) return;
        renderer_->Detach(world);
        engine::ui::Reset();
        GameSceneTest::TearDown();
    }
    /// Steps one frame and reads it back.
    engine::render::PixelImage Frame() {
        world.Step(1.0f / 60);
        engine::render::PixelImage image;
        EXPECT_TRUE(renderer_->ReadPixels(image));
        return image;
    }
    /// Distinct colours (5 bits a channel) on a 4-pixel grid: a real picture has many.
    static size_t Colours(const engine::render::PixelImage& image) {
        std::set<uint32_t> colours;
        for (int y = 0; y < image.height; y += 4) {
            for (int x = 0; x < image.width; x += 4) {
                const engine::Color c = image.At(x, y);
                colours.insert((uint32_t(c.r * 31) << 10) | (uint32_t(c.g * 31) << 5) | uint32_t(c.b * 31));
            }
        }
        return colours.size();
    }

    engine::TweenManager& tweens = world.AddService<engine::TweenManager>(world);
    static inline std::unique_ptr<engine::render::Window> window_;
    static inline std::unique_ptr<engine::render::Renderer> renderer_;
};

}  // namespace contenttest
