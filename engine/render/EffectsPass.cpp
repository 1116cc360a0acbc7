/*
 * Gathers the decals, particles and trails a view can see into three CPU vertex lists and draws
 * each list with one call. Draw empties the lists, lets the Build functions refill them from the
 * render registry, sets up the state they share, and passes them to Submit with the blending each
 * needs. The lists are members, so their memory is reused from frame to frame, but their contents
 * belong to one Draw call. Init must have returned true before Draw is used.
 */
#include "engine/render/EffectsPass.h"

#include "engine/core/GameObject.h"
#include "engine/render/Decal.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TrailRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::render {

namespace {

// Clamps first, because converting an out-of-range float to uint8_t is undefined, then rounds to
// nearest: 0.5 becomes 128.
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Vec4 SpriteUv(std::string_view name) {
    const SpriteAtlas& atlas = SpriteAtlas::Main();
    if (const SpriteInfo* s = atlas.Find(name)) return s->uv;
    // An unknown sprite gets a rectangle shrunk to one point of the atlas, so the whole quad
    // samples the same texel and shows as a flat shape in its vertex colour.
    const Vec2 w = atlas.whiteUv();
    return Vec4(w, w);
}

}  // namespace

EffectsPass::~EffectsPass() { stream_.Destroy(); }

bool EffectsPass::Init(bool es) {
    if (!program_.Build("effects", shaders::kEffectsVertex, shaders::kEffectsFragment, es)) return false;
    // Attribute locations 0, 1 and 2 carry position, atlas coordinates and colour. They have to
    // agree with the vertex shader and with the layout of EffectVertex.
    stream_.Create([] {
        auto& g = gl();
        const GLsizei stride = sizeof(EffectVertex);
        g.EnableVertexAttribArray(0);
        g.VertexAttribPointer(0, 3, glc::kFloat, glc::kFalse, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, x)));
        g.EnableVertexAttribArray(1);
        g.VertexAttribPointer(1, 2, glc::kFloat, glc::kFalse, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, u)));
        g.EnableVertexAttribArray(2);
        // Normalized, so the bytes written by Byte reach the shader as 0..1 again.
        g.VertexAttribPointer(2, 4, glc::kUnsignedByte, glc::kTrue, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, r)));
    });
    return true;
}

// Corners must run round the quad, starting at the one that takes uv.x, uv.y; another order would
// twist the sprite. The two triangles share the diagonal from corner 0 to 2, and being separate
// triangles, any number of quads fits in one draw call.
void EffectsPass::AddQuad(std::vector<EffectVertex>& out, const Vec3 c[4], const Vec4& uv, const Color& color) {
    const uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) out.push_back({c[i].x, c[i].y, c[i].z, uvs[i].x, uvs[i].y, r, g, b, a});
}

void EffectsPass::BuildDecals(const RenderView& view) {
    for (const Decal* d : RenderRegistry::Main().decals.items()) {
        if (!view.mask.Contains(d->gameObject().layer()) || d->color.a <= 0.0f) continue;
        const Transform& t = d->transform();
        const Vec3 scale = t.lossyScale();
        const Vec3 right = t.right() * (d->size.x * 0.5f * scale.x);
        const Vec3 up = t.up() * (d->size.y * 0.5f * scale.y);
        // Lifts the decal 4 mm off the surface, which together with the polygon offset in Draw
        // keeps the two from flickering through each other.
        const Vec3 center = t.position() + t.forward() * 0.004f;
        // The radius is half the quad's diagonal, about 0.085 for a 0.12 square, so the test holds
        // however the decal is turned.
        if (!view.SphereVisible(center, glm::length(right + up))) continue;
        const Vec3 corners[4] = {center - right - up, center + right - up, center + right + up, center - right + up};
        AddQuad(decals_, corners, SpriteUv(d->sprite), d->color);
    }
}

void EffectsPass::BuildParticles(const RenderView& view, FrameStats& stats) {
    // glm indexes columns first, so these pick the first two rows of the view matrix, which are
    // the camera's right and up axes in world space.
    const Vec3 camRight(view.view[0][0], view.view[1][0], view.view[2][0]);
    const Vec3 camUp(view.view[0][1], view.view[1][1], view.view[2][1]);
    for (const ParticleSystem* ps : RenderRegistry::Main().particleSystems.items()) {
        if (ps->particleCount() == 0 || !view.mask.Contains(ps->gameObject().layer())) continue;
        std::vector<EffectVertex>& out = ps->additive ? additive_ : blended_;
        const Vec4 uv = SpriteUv(ps->sprite);
        const Particle* particles = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            const Particle& p = particles[i];
            const float half = ps->SizeOf(p) * 0.5f;
            // A square's corner lies 1.41 half-widths from its centre, so 1.5 covers the particle
            // at any rotation.
            if (half <= 0.0f || !view.SphereVisible(p.position, half * 1.5f)) continue;
            const float a = p.rotation * kDeg2Rad;
            // The half size is folded into sine and cosine, so r and u come out turned within the
            // camera plane and already scaled. At 90 degrees r points along the camera's up and u
            // along its left.
            const float cs = std::cos(a) * half, sn = std::sin(a) * half;
            const Vec3 r = camRight * cs + camUp * sn, u = camUp * cs - camRight * sn;
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
            AddQuad(out, corners, uv, ps->ColorOf(p));
            ++stats.particles;
        }
    }
}

// Builds each trail as a ribbon with one quad between neighbouring points, all turned to the
// camera. Point 0 is the object's present position with age 0 and point i is recorded point i - 1,
// so n recorded points give n quads.
void EffectsPass::BuildTrails(const RenderView& view) {
    const Vec4 uv = SpriteUv("trail");
    // Only the sprite's middle row is sampled: u runs across the ribbon's width and v stays fixed,
    // so the image neither stretches nor repeats along its length.
    const float vMid = (uv.y + uv.w) * 0.5f;
    for (const TrailRenderer* t : RenderRegistry::Main().trails.items()) {
        if (t->pointCount() == 0 || !view.mask.Contains(t->gameObject().layer())) continue;
        std::vector<EffectVertex>& out = t->additive ? additive_ : blended_;
        // The live position leads the recorded points.
        const Vec3 head = t->transform().position();
        const int n = t->pointCount();
        const auto point = [&](int i) { return i == 0 ? head : t->PointPosition(i - 1); };
        // Ages are capped at the trail's lifetime, so share stays at most 1 and width and colour
        // don't run past their end values.
        const auto age = [&](int i) { return i == 0 ? 0.0f : std::min(t->PointAge(i - 1), t->time); };
        const int count = n + 1;
        if (count < 2) continue;
        Vec3 prevL(0.0f), prevR(0.0f);
        Color prevC(0.0f);
        for (int i = 0; i < count; ++i) {
            const Vec3 p = point(i);
            // The direction comes from the neighbours on both sides, which smooths bends; at the
            // two ends the index is clamped and the point itself stands in for the missing
            // neighbour.
            const Vec3 tangent = point(std::min(i + 1, count - 1)) - point(std::max(i - 1, 0));
            // With time 2 and age 0.5 the share is 0.25, so a width going from 0.1 to 0 is 0.075
            // here. A lifetime of 0 uses the end values throughout.
            const float share = t->time > 0.0f ? age(i) / t->time : 1.0f;
            const float width = t->startWidth + (t->endWidth - t->startWidth) * share;
            // Square to both the trail and the line of sight, so the ribbon shows its full width.
            // The cross product vanishes where the trail runs straight at the camera, and a plain
            // normalize would divide by zero there.
            Vec3 side = SafeNormalize(glm::cross(tangent, p - view.cameraPosition)) * (width * 0.5f);
            const Color c = t->startColor + (t->endColor - t->startColor) * share;
            const Vec3 l = p - side, r = p + side;
            // The first point only supplies the starting edge. Each later quad reuses the previous
            // edge, so the ribbon has no gaps; AddQuad can't serve here because it gives all four
            // corners one colour.
            if (i > 0) {
                const uint8_t c0[4] = {Byte(prevC.r), Byte(prevC.g), Byte(prevC.b), Byte(prevC.a)};
                const uint8_t c1[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
                const EffectVertex v[4] = {{prevL.x, prevL.y, prevL.z, uv.x, vMid, c0[0], c0[1], c0[2], c0[3]},
                                           {prevR.x, prevR.y, prevR.z, uv.z, vMid, c0[0], c0[1], c0[2], c0[3]},
                                           {r.x, r.y, r.z, uv.z, vMid, c1[0], c1[1], c1[2], c1[3]},
                                           {l.x, l.y, l.z, uv.x, vMid, c1[0], c1[1], c1[2], c1[3]}};
                static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
                for (int k : kOrder) out.push_back(v[k]);
            }
            prevL = l;
            prevR = r;
            prevC = c;
        }
    }
}

void EffectsPass::Submit(const std::vector<EffectVertex>& vertices, FrameStats& stats) {
    if (vertices.empty()) return;
    // The three lists share this stream, so each upload has to be followed by its own draw before
    // the next list goes in.
    stream_.Upload(vertices.data(), vertices.size() * sizeof(EffectVertex));
    gl().DrawArrays(glc::kTriangles, 0, GLsizei(vertices.size()));
    ++stats.drawCalls;
}

void EffectsPass::Draw(const RenderView& view, GLuint sprites, FrameStats& stats) {
    decals_.clear();
    blended_.clear();
    additive_.clear();
    BuildDecals(view);
    BuildParticles(view, stats);
    BuildTrails(view);
    // Leaves before any GL state is touched when the view has nothing to show.
    if (decals_.empty() && blended_.empty() && additive_.empty()) return;

    auto& g = gl();
    program_.Use();
    g.UniformMatrix4fv(program_.Uniform("uViewProj"), 1, glc::kFalse, glm::value_ptr(view.viewProjection));
    g.Uniform3f(program_.Uniform("uCameraPos"), view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    const RenderEnvironment& env = view.environment;
    // Fog needs the consent of both the environment and the view; mode 0 switches it off in the
    // shader.
    const bool fog = env.fog && view.fog;
    const float mode = !fog ? 0.0f : env.fogMode == FogMode::Linear ? 1.0f : env.fogMode == FogMode::Exponential ? 2.0f : 3.0f;
    g.Uniform4f(program_.Uniform("uFog"), mode, env.fogDensity, env.fogStartDistance, env.fogEndDistance);
    g.Uniform3f(program_.Uniform("uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b);
    g.Uniform1i(program_.Uniform("uSprites"), 1);
    // The atlas goes to texture unit 1, matching uSprites, and unit 0 is made active again for
    // whatever binds next.
    g.ActiveTexture(glc::kTexture0 + 1);
    g.BindTexture(glc::kTexture2D, sprites);
    g.ActiveTexture(glc::kTexture0);
    const GLint additive = program_.Uniform("uAdditive");

    g.Enable(glc::kDepthTest);
    // Effects are still hidden by nearer geometry but write no depth, so overlapping soft quads
    // don't cut holes in one another.
    g.DepthMask(glc::kFalse);
    g.Disable(glc::kCullFace);
    g.Enable(glc::kBlend);
    // The alpha factors zero and one leave the target's own alpha as it was; only colour is
    // blended.
    g.BlendFuncSeparate(glc::kSrcAlpha, glc::kOneMinusSrcAlpha, glc::kZero, glc::kOne);
    g.Uniform1f(additive, 0.0f);
    if (!decals_.empty()) {
        g.Enable(glc::kPolygonOffsetFill);
        // Negative offsets pull the depth towards the viewer, more so on surfaces seen at a slant.
        // It is switched off again before the particles and trails.
        g.PolygonOffset(-1.0f, -4.0f);
        Submit(decals_, stats);
        g.Disable(glc::kPolygonOffsetFill);
    }
    Submit(blended_, stats);
    // Adds to what is already drawn without dimming it, so the order within this list doesn't
    // change the sum. The uAdditive flag has to change along with the blend function.
    g.BlendFuncSeparate(glc::kSrcAlpha, glc::kOne, glc::kZero, glc::kOne);
    g.Uniform1f(additive, 1.0f);
    Submit(additive_, stats);
    // Depth writes must come back on, as the mask also blocks later depth clears. Face culling
    // stays off after this pass.
    g.DepthMask(glc::kTrue);
    g.Disable(glc::kBlend);
}

}  // namespace engine::render
