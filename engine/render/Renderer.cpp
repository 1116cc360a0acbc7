/*
 * Draws a frame into an offscreen target and copies it to the window. Create loads the images and
 * builds the passes, Attach hooks RenderFrame into a world's Render phase, and RenderFrame then
 * draws the cameras, the interface and the optional readout in that order. The interface pass
 * calls back into DrawMinimap wherever a minimap has to appear, so that method runs in the middle
 * of the overlay. The passes share one GL state and one set of counters, which is why the methods
 * here set viewport, scissor and depth mask themselves before clearing. ReadPixels and
 * SaveScreenshot work from the offscreen target, so they need a frame to have been drawn.
 */
#include "engine/render/Renderer.h"

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Minimap.h"
#include "engine/render/MinimapIcon.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
// Doesn't own the renderer: Create sets it after a successful Init, and the destructor clears it
// only if it still points to the object being destroyed.
Renderer* g_active = nullptr;
// Width of the ring behind minimap icons, design pixels on both sides together.
constexpr float kIconOutline = 6.0f;

float Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); }
}  // namespace

std::unique_ptr<Renderer> Renderer::Create(Window& window, const std::optional<std::filesystem::path>& textureFolder) {
    // The constructor is private, so make_unique can't reach it. If Init fails, the unique_ptr
    // destroys the half-built renderer and g_active keeps its earlier value.
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = &window;
    if (!r->Init(textureFolder)) return nullptr;
    g_active = r.get();
    return r;
}

Renderer* Renderer::Active() { return g_active; }

Renderer::~Renderer() {
    // The attached world may already be gone, so attached_ is compared with the current world by
    // address and used only when they match. The hook captures this renderer and must not outlive
    // it.
    if (attached_ && World::HasCurrent() && &World::Current() == attached_) Detach(*attached_);
    target_.Destroy();
    if (g_active == this) g_active = nullptr;
}

bool Renderer::Init(const std::optional<std::filesystem::path>& textureFolder) {
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path folder = textureFolder ? *textureFolder : Content::Path("textures");
    TextureLibrary& textures = TextureLibrary::Main();
    // The library and the atlas are shared objects that outlive a renderer, so a second renderer
    // reuses what the first one loaded, and its textureFolder is then not read.
    if (textures.images().size() <= 1) textures.LoadFolder(folder);
    SpriteAtlas& sprites = SpriteAtlas::Main();
    if (sprites.size() == 0) sprites.LoadFolder(folder);

    const bool es = window_->isEs();
    if (!world_.Init(es) || !effects_.Init(es) || !ui_.Init(es)) {
        log::Error("render: the shaders do not build on {}; no renderer", window_->glVersion());
        return false;
    }
    if (!target_.Resize(window_->pixelWidth(), window_->pixelHeight())) return false;
    CheckGlError("renderer set-up");
    log::Info("render: {} surface textures, {} sprites, ready in {:.0f} ms", textures.images().size(), sprites.size(),
              Ms(std::chrono::steady_clock::now() - started));
    return true;
}

uint64_t Renderer::Attach(World& world) {
    // A renderer serves one world at a time. The earlier world is used here to remove its hook, so
    // it must still exist.
    if (attached_) Detach(*attached_);
    attached_ = &world;
    hook_ = world.AddHook(FramePhase::Render, [this] { RenderFrame(); }, "render");
    return hook_;
}

void Renderer::Detach(World& world) {
    // Detaching a world that isn't the attached one does nothing, so a repeated call is harmless.
    if (attached_ != &world) return;
    world.RemoveHook(hook_);
    attached_ = nullptr;
    hook_ = 0;
}

void Renderer::DrawCameras(Vec2 size) {
    auto& g = gl();
    // Sorts a copy, which leaves the registry's own order alone. Being a member, the vector can
    // keep its storage from frame to frame.
    cameras_ = RenderRegistry::Main().cameras.items();
    // Few cameras: an insertion sort keeps equal depths in order and needs no buffer.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
    }
    const RenderEnvironment env = RenderSettings::Current();
    g.Enable(glc::kScissorTest);
    for (Camera* cam : cameras_) {
        const RenderView view = RenderView::ForCamera(*cam, size, env);
        const Vec4 r = view.pixelRect;
        // Rounds outwards to whole pixels so that split views leave no gap. On a 1281 pixel wide
        // target, two halves meet at 640.5: the left one covers 0 to 641 and the right one 640 to
        // 1281.
        const GLint x = GLint(std::floor(r.x)), y = GLint(std::floor(r.y));
        const GLsizei w = GLsizei(std::ceil(r.x + r.z)) - x, h = GLsizei(std::ceil(r.y + r.w)) - y;
        if (w <= 0 || h <= 0) continue;
        ++stats_.cameras;
        g.Viewport(x, y, w, h);
        // Clears ignore the viewport but obey the scissor box, so this keeps a camera's clear
        // inside its own rectangle.
        g.Scissor(x, y, w, h);
        // A depth clear has no effect while depth writes are off, and an earlier pass may have
        // left them off.
        g.DepthMask(glc::kTrue);
        switch (cam->clearFlags) {
            case CameraClearFlags::Skybox:
                // Colour isn't cleared here because the sky is drawn over the whole view.
                g.Clear(glc::kDepthBufferBit);
                world_.DrawSky(view);
                break;
            case CameraClearFlags::SolidColor:
                g.ClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1.0f);
                g.Clear(glc::kColorBufferBit | glc::kDepthBufferBit);
                break;
            case CameraClearFlags::Depth:
                g.Clear(glc::kDepthBufferBit);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        world_.DrawOpaque(view, stats_);
        effects_.Draw(view, ui_.spriteTexture(), stats_);
        world_.DrawTransparent(view, stats_);
        ui_.DrawWorld(view, stats_);
    }
    g.Viewport(0, 0, GLsizei(size.x), GLsizei(size.y));
    g.Scissor(0, 0, GLsizei(size.x), GLsizei(size.y));
    g.Disable(glc::kScissorTest);
}

void Renderer::DrawMinimap(Minimap& map, const ui::Rect& screenRect) {
    auto& g = gl();
    const Vec2 size{float(target_.width), float(target_.height)};
    const float x0 = std::clamp(std::floor(screenRect.x), 0.0f, size.x), y0 = std::clamp(std::floor(screenRect.y), 0.0f, size.y);
    const float x1 = std::clamp(std::ceil(screenRect.x + screenRect.width), 0.0f, size.x);
    const float y1 = std::clamp(std::ceil(screenRect.y + screenRect.height), 0.0f, size.y);
    // Returns before any GL state is changed. It also keeps half.y at 1 or more, which the aspect
    // and pixelsPerMetre divisions rely on.
    if (x1 - x0 < 2.0f || y1 - y0 < 2.0f) return;
    g.Enable(glc::kScissorTest);
    g.Viewport(GLint(x0), GLint(y0), GLsizei(x1 - x0), GLsizei(y1 - y0));
    g.Scissor(GLint(x0), GLint(y0), GLsizei(x1 - x0), GLsizei(y1 - y0));
    const Color bg = map.backgroundColor;
    g.ClearColor(bg.r, bg.g, bg.b, 1.0f);
    g.DepthMask(glc::kTrue);
    g.Clear(glc::kColorBufferBit | glc::kDepthBufferBit);

    GameObject* target = map.ResolvedTarget();
    const float scaleFactor = [&] {
        const auto* rt = map.GetComponent<ui::RectTransform>();
        const ui::Canvas* canvas = rt ? rt->canvas() : nullptr;
        return canvas ? canvas->scaleFactor() : 1.0f;
    }();
    const Vec2 center((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
    const Vec2 half((x1 - x0) * 0.5f, (y1 - y0) * 0.5f);
    // Without a target the map shows its background colour and nothing else.
    if (target) {
        const Vec3 at = target->transform().position();
        Vec3 heading = target->transform().forward();
        heading.y = 0.0f;
        heading = map.rotateWithTarget ? SafeNormalize(heading) : vec3::forward;
        // A target facing straight up or down has no heading on the ground. A normalized vector
        // has length 1, so anything below 0.5 means there was no usable direction, and the map
        // falls back to north up.
        if (glm::length(heading) < 0.5f) heading = vec3::forward;
        // Screen right is up x heading in our left-handed frame.
        const Vec3 right = glm::cross(vec3::up, heading);
        const Vec3 eye = at + Vec3(0.0f, map.viewHeight, 0.0f);
        // Built by hand, one column at a time: view x is the distance along right, view y the
        // distance along heading, and view z is world y minus the eye's height. Ground below the
        // eye gets a negative z, the side glm::ortho looks towards.
        Mat4 viewMatrix(1.0f);
        viewMatrix[0] = Vec4(right.x, heading.x, 0.0f, 0.0f);
        viewMatrix[1] = Vec4(right.y, heading.y, 1.0f, 0.0f);
        viewMatrix[2] = Vec4(right.z, heading.z, 0.0f, 0.0f);
        viewMatrix[3] = Vec4(-glm::dot(right, eye), -glm::dot(heading, eye), -eye.y, 1.0f);
        const float aspect = half.x / half.y;
        const float r = std::max(map.radius, 0.1f);
        RenderView view;
        // The map shows radius metres up and down, and wider or narrower sideways by the aspect.
        // With viewHeight 100 the far plane lies at 600, which is 500 metres below the target.
        view.SetMatrices(viewMatrix, glm::ortho(-r * aspect, r * aspect, -r, r, 0.05f, map.viewHeight + 500.0f));
        view.cameraPosition = eye;
        view.cameraForward = vec3::down;
        view.pixelRect = Vec4(x0, y0, x1 - x0, y1 - y0);
        view.mask = map.cullingMask;
        view.environment = RenderSettings::Current();
        view.fog = false;
        view.SelectLights();
        world_.DrawOpaque(view, stats_);

        // Icons, in screen pixels over the map.
        g.Viewport(0, 0, GLsizei(size.x), GLsizei(size.y));
        const float pixelsPerMetre = half.y / r;
        // The ring: the same sprite a little larger, drawn first.
        const bool outlined = map.iconOutlineColor.a > 0.0f;
        const float outline = kIconOutline * map.iconScale * scaleFactor;
        for (const MinimapIcon* icon : RenderRegistry::Main().minimapIcons.items()) {
            if (!icon->isShown()) continue;
            const Vec3 d = icon->transform().position() - at;
            Vec2 p(glm::dot(d, right) * pixelsPerMetre, glm::dot(d, heading) * pixelsPerMetre);
            // How far the centre of an icon may move out while the whole icon stays on the map: a
            // half size of 100 and an icon of 20 pixels give 90.
            const Vec2 edge = half - Vec2(icon->size * map.iconScale * scaleFactor * 0.5f);
            if (std::abs(p.x) > half.x || std::abs(p.y) > half.y) {
                if (!icon->clampToBorder) continue;
                // Scales both axes by one factor, so the icon stays in its true direction. With
                // edge 90 on both axes, p = (200, 50) gives k = min(0.45, 1.8) = 0.45 and lands on
                // (90, 22.5). The 1e-3 avoids a division by zero for icons straight along one
                // axis.
                const float k = std::min(edge.x / std::max(std::abs(p.x), 1e-3f), edge.y / std::max(std::abs(p.y), 1e-3f));
                p *= std::min(k, 1.0f);
            }
            float degrees = 0.0f;
            if (icon->rotateWithObject) {
                const Vec3 f = icon->transform().forward();
                // The angle is measured from the map's heading, so an icon facing the same way
                // gets 0 and one facing screen right gets -90.
                degrees = -std::atan2(glm::dot(f, right), glm::dot(f, heading)) * kRad2Deg;
            }
            const float px = icon->size * map.iconScale * scaleFactor;
            if (outlined) ui_.AddSprite(icon->sprite, center + p, Vec2(px + outline), degrees, map.iconOutlineColor);
            ui_.AddSprite(icon->sprite, center + p, Vec2(px), degrees, icon->color);
        }
        if (map.showTargetArrow) {
            float degrees = 0.0f;
            // A map that turns with its target has the heading at the top, so the arrow stays at
            // 0. On a fixed map the arrow turns instead, with 0 for a target facing +z.
            if (!map.rotateWithTarget) {
                const Vec3 f = target->transform().forward();
                degrees = -std::atan2(f.x, f.z) * kRad2Deg;
            }
            const float px = 14.0f * map.iconScale * scaleFactor;
            if (outlined) ui_.AddSprite("icon_arrow", center, Vec2(px + outline), degrees, map.iconOutlineColor);
            ui_.AddSprite("icon_arrow", center, Vec2(px), degrees, map.targetArrowColor);
        }
    }
    g.Viewport(0, 0, GLsizei(size.x), GLsizei(size.y));
    // Flushed while the scissor test is still on, so that icons reaching past the map's edge are
    // cut there.
    ui_.FlushScreen(size, stats_);
    g.Disable(glc::kScissorTest);
}

void Renderer::DrawFrameStats(Vec2 size) {
    float median = 0.0f, p99 = 0.0f;
    stats_.FrameTimePercentiles(median, p99);
    char line1[128], line2[160];
    // Adding kHistory before subtracting 1 keeps the index in range: a frameCount of 0 gives
    // kHistory - 1 instead of -1.
    std::snprintf(line1, sizeof line1, "frame %.1f ms  median %.1f  p99 %.1f", double(stats_.frameMs[size_t((stats_.frameCount + FrameStats::kHistory - 1) % FrameStats::kHistory)]),
                  double(median), double(p99));
    std::snprintf(line2, sizeof line2, "render %.1f ms  draws %d  meshes %d  culled %d  particles %d", stats_.renderMs,
                  stats_.drawCalls, stats_.instances, stats_.culled, stats_.particles);
    // Top centre, below the band where a phone HUD keeps its minimap, top bar and pause button,
    // and never wider than the screen: a narrow window gets smaller text.
    constexpr float kTopBand = 0.15f;  // share of the screen's height
    constexpr float kMargin = 8.0f;    // pixels
    float px = std::max(12.0f, std::round(size.y / 48.0f));
    auto textWidth = [&] { return std::max(ui_.LabelWidth(line1, px), ui_.LabelWidth(line2, px)); };
    float inner = textWidth();
    const float room = size.x - 4.0f * kMargin;
    if (inner > room) {
        // Rounds down so the text doesn't grow past the room. A 400 pixel wide window leaves 368,
        // so text 600 wide at 23 pixels goes to floor(14.1) = 14. The widths are then measured
        // again because the box is sized from them.
        px = std::max(6.0f, std::floor(px * room / inner));
        inner = textWidth();
    }
    const float pad = std::round(px * 0.5f);
    const float width = inner + 2.0f * pad, height = px * 2.8f;
    const float left = std::round((size.x - width) / 2.0f);
    const float top = std::round(size.y * (1.0f - kTopBand));
    const Vec3 bg[4] = {{left, top - height, 0}, {left + width, top - height, 0}, {left + width, top, 0}, {left, top, 0}};
    const Vec2 white = SpriteAtlas::Main().whiteUv();
    // All four corners share one texture coordinate in the white block, so the quad takes on the
    // plain tint.
    ui_.AddQuad(bg, Vec4(white, white), Color(0.0f, 0.0f, 0.0f, 0.6f), 0.0f);
    ui_.AddLabel(line1, Vec2(left + pad, top - 4), px, Color(1.0f, 1.0f, 0.6f, 1.0f));
    ui_.AddLabel(line2, Vec2(left + pad, top - 4 - px * 1.3f), px, Color(0.85f, 0.95f, 1.0f, 1.0f));
    ui_.FlushScreen(size, stats_);
}

void Renderer::RenderFrame() {
    const auto started = std::chrono::steady_clock::now();
    // Measured from the start of one frame to the start of the next, so it includes the time spent
    // outside rendering. The first frame has no predecessor and adds nothing.
    if (lastFrame_.time_since_epoch().count() != 0) stats_.AddFrameTime(Ms(started - lastFrame_));
    lastFrame_ = started;
    if (Input::GetKeyDown(KeyCode::F3)) showStats_ = !showStats_;
    stats_.ResetCounters();

    const int w = window_->pixelWidth(), h = window_->pixelHeight();
    // A window without area, or a target that can't be resized, skips the frame. The F3 key and
    // the frame time have been handled by then.
    if (w <= 0 || h <= 0 || !target_.Resize(w, h)) return;
    const Vec2 size{float(w), float(h)};
    if (ui::ScreenSize() != size) ui::SetScreenSize(w, h);
    ui::BuildDrawList();

    auto& g = gl();
    g.BindFramebuffer(glc::kFramebuffer, target_.fbo);
    g.Viewport(0, 0, w, h);
    // Scissor box, colour mask and depth mask all limit a clear, so they are reset before the
    // whole target is cleared.
    g.Disable(glc::kScissorTest);
    g.ColorMask(glc::kTrue, glc::kTrue, glc::kTrue, glc::kTrue);
    g.DepthMask(glc::kTrue);
    g.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    g.Clear(glc::kColorBufferBit | glc::kDepthBufferBit);

    DrawCameras(size);
    ui_.DrawOverlay(size, stats_, [this](Minimap& map, const ui::Rect& rect) { DrawMinimap(map, rect); });
    if (showStats_) DrawFrameStats(size);
    ui_.EndFrame();

    // Copy to the window.
    g.BindFramebuffer(glc::kReadFramebuffer, target_.fbo);
    g.BindFramebuffer(glc::kDrawFramebuffer, 0);
    // Both sides have the same size, so pixels are copied one to one. The scissor test would cut
    // this copy too, which is why the steps before it end with the test off.
    g.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, glc::kColorBufferBit, glc::kNearest);
    g.BindFramebuffer(glc::kFramebuffer, 0);
    CheckGlError("frame");
    drawnOnce_ = true;
    // Time spent on the CPU; the GPU may still be working. It is set after the readout was drawn,
    // so the readout can't show the value of its own frame.
    stats_.renderMs = double(Ms(std::chrono::steady_clock::now() - started));
}

bool Renderer::ReadPixels(PixelImage& out) {
    if (!drawnOnce_ || !target_.fbo) {
        log::Warn("render: no frame has been drawn yet; nothing to read back");
        return false;
    }
    auto& g = gl();
    // Uses the size of the target, not of the window, which may have changed since the frame was
    // drawn. The caller's image is untouched until the read has succeeded.
    const int w = target_.width, h = target_.height;
    std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
    g.BindFramebuffer(glc::kFramebuffer, target_.fbo);
    g.PixelStorei(glc::kPackAlignment, 1);
    g.ReadPixels(0, 0, w, h, glc::kRgba, glc::kUnsignedByte, rows.data());
    g.BindFramebuffer(glc::kFramebuffer, 0);
    if (CheckGlError("reading the frame back")) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(rows.size());
    // GL rows run bottom-up; images top-down.
    const size_t stride = size_t(w) * 4;
    for (int y = 0; y < h; ++y) std::copy_n(&rows[size_t(h - 1 - y) * stride], stride, &out.rgba[size_t(y) * stride]);
    // Blending leaves arbitrary alpha in the target; without this a saved picture could be
    // see-through in places.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    PixelImage image;
    if (!ReadPixels(image)) return false;
    if (!WritePng(image, file)) return false;
    log::Info("screenshot: {} x {} written to {}", image.width, image.height, file.string());
    return true;
}

}  // namespace engine::render
