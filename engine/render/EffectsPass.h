#pragma once
// Draws a view's decals, particles and trails as camera-facing (or surface-facing) quads from
// the sprite atlas, in one vertex stream rebuilt each frame: decals first, then blended
// effects, then additive ones (which add light and write no depth).

#include "engine/render/FrameStats.h"
#include "engine/render/GpuResources.h"
#include "engine/render/RenderView.h"
#include "engine/render/ShaderProgram.h"

#include <cstdint>
#include <vector>

namespace engine::render {

struct EffectVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

class EffectsPass {
public:
    ~EffectsPass();
    bool Init(bool es);
    /// Draws what the view's layers hold; `sprites` is the sprite atlas texture.
    void Draw(const RenderView& view, GLuint sprites, FrameStats& stats);

private:
    void AddQuad(std::vector<EffectVertex>& out, const Vec3 corners[4], const Vec4& uv, const Color& color);
    void BuildDecals(const RenderView& view);
    void BuildParticles(const RenderView& view, FrameStats& stats);
    void BuildTrails(const RenderView& view);
    void Submit(const std::vector<EffectVertex>& vertices, FrameStats& stats);

    ShaderProgram program_;
    DynamicStream stream_;
    std::vector<EffectVertex> decals_, blended_, additive_;
};

}  // namespace engine::render
