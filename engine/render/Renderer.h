#pragma once
// Draws the world into the window once per frame (the World's Render phase): every enabled
// Camera in order of depth (sky or clear, meshes, decals, particles, trails, see-through
// meshes, world-space canvases), then the interface with its minimaps, then the frame-time
// readout (toggled with F3). The frame is drawn into an offscreen target and copied to the
// window, so it can be read back at any time after it was drawn (screenshots, sharing).
//
// Only window runs make one: headless runs never create a renderer, and nothing else in
// the game needs it. Surface textures and sprites are made at creation from
// content/textures/.

#include "engine/render/EffectsPass.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GpuResources.h"
#include "engine/render/PixelImage.h"
#include "engine/render/UiPass.h"
#include "engine/render/WorldPass.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Camera;
class Minimap;
class World;
}

namespace engine::render {

class Window;

class Renderer {
public:
    /// Builds the renderer for the window's context: programs, meshes, textures and sprites
    /// (from `textureFolder`, default content/textures). Null (logged) when the context cannot
    /// build the programs.
    static std::unique_ptr<Renderer> Create(Window& window, const std::optional<std::filesystem::path>& textureFolder = {});
    /// The live renderer, or null (headless runs, tests without a context).
    static Renderer* Active();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws every frame of `world` in its Render phase; returns the hook id.
    uint64_t Attach(World& world);
    /// Stops drawing the world's frames.
    void Detach(World& world);

    /// Draws one frame now (Attach calls it in the Render phase).
    void RenderFrame();
    /// The last drawn frame, top row first.
    bool ReadPixels(PixelImage& out);
    /// Writes the last drawn frame as PNG; false (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& file);

    /// Shows or hides the frame-time readout (F3 toggles it too).
    void SetFrameStatsVisible(bool visible) { showStats_ = visible; }
    bool frameStatsVisible() const { return showStats_; }
    /// What the last frame cost.
    const FrameStats& stats() const { return stats_; }

private:
    Renderer() = default;
    bool Init(const std::optional<std::filesystem::path>& textureFolder);
    void DrawCameras(Vec2 size);
    void DrawMinimap(Minimap& map, const ui::Rect& screenRect);
    void DrawFrameStats(Vec2 size);

    Window* window_ = nullptr;
    WorldPass world_;
    EffectsPass effects_;
    UiPass ui_;
    RenderTarget target_;
    FrameStats stats_;
    bool showStats_ = false;
    bool drawnOnce_ = false;
    uint64_t hook_ = 0;
    World* attached_ = nullptr;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::vector<Camera*> cameras_;
};

}  // namespace engine::render
