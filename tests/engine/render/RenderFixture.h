#pragma once
// Offscreen rendering for tests: one hidden window and renderer per test program (SDL's
// offscreen driver, Mesa's software rasteriser), a fresh world and UI per test, and helpers
// that build small scenes and read pixels of the drawn frame.

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Layout.h"
#include "support/ContentDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace rendertest {

using namespace engine;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The content (no texts, no sounds), as the renderer paints from it.
        boot_.emplace(engine::BootDef{.content = testsupport::ContentDir(), .localization = "", .synthesizeAudio = false});
        if (!window_) {
            render::WindowOptions o;
            o.width = kWidth;
            o.height = kHeight;
            o.offscreen = true;
            window_ = render::Window::Create(o);
            if (window_) renderer_ = render::Renderer::Create(*window_);
        }
    }

    static void TearDownTestSuite() { boot_.reset(); }

    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 core or ES 3.0 context can be created on this machine";
        ui::Reset();
        ui::SetScreenSize(kWidth, kHeight);
        Input::Reset();
        world_ = std::make_unique<World>();
        renderer_->Attach(*world_);
    }

    void TearDown() override {
        if (!world_) return;
        renderer_->Detach(*world_);
        world_.reset();
        ui::Reset();
    }

    /// Steps one frame and reads it back.
    render::PixelImage Frame() {
        world_->StepFrames(1);
        render::PixelImage image;
        EXPECT_TRUE(renderer_->ReadPixels(image));
        return image;
    }

    /// A camera at `position` looking at `target`.
    static Camera& MakeCamera(Vec3 position, Vec3 target, std::string_view name = "Main Camera") {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        go.transform().LookAt(target);
        Camera& cam = go.AddComponent<Camera>();
        return cam;
    }

    /// A sun shining along `direction`.
    static Light& MakeSun(Vec3 direction = {0.3f, -1.0f, 0.6f}, float intensity = 1.0f) {
        GameObject& go = GameObject::Create("Sun");
        go.transform().SetForward(direction);
        Light& l = go.AddComponent<Light>();
        l.type = LightType::Directional;
        l.intensity = intensity;
        l.color = Color(1.0f);
        return l;
    }

    /// A plain box of one colour.
    static MeshRenderer& MakeBox(Vec3 position, Vec3 size, Color color, int layer = 0, MeshKind kind = MeshKind::Box) {
        GameObject& go = GameObject::Create("Box");
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.mesh = kind;
        r.size = size;
        r.material.color = color;
        r.material.texture = "plain";
        return r;
    }

    /// The mean colour of a rectangle of the image (x, y from the top-left).
    static Color MeanColor(const render::PixelImage& img, int x0, int y0, int w, int h) {
        Color sum(0.0f);
        int n = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                sum += img.At(x, y);
                ++n;
            }
        }
        return n ? sum / float(n) : sum;
    }

    static inline std::optional<engine::Boot> boot_;
    static inline std::unique_ptr<render::Window> window_;
    static inline std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<World> world_;
};

}  // namespace rendertest
