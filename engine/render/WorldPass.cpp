/*
 * Turns the registered mesh renderers into instanced draws for one view, and draws the sky behind
 * them. DrawOpaque does the gathering: it refreshes the texture array, sorts visible renderers
 * into per-mesh instance lists and a see-through list, then draws the opaque lists.
 * DrawTransparent reads the see-through list left by that call, so it must follow DrawOpaque for
 * the same view, before a listed renderer is destroyed. Every batch goes through one shared
 * instance buffer, refilled for each draw. Init must have succeeded before anything is drawn.
 */
#include "engine/render/WorldPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipLevels.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureLibrary.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

namespace engine::render {

namespace {
constexpr int kKinds = static_cast<int>(MeshKind::Count);
}

// GL names stay zero until they are generated, so after a failed Init only what was really made is
// deleted here.
WorldPass::~WorldPass() {
    for (GpuMesh& m : meshes_) m.Destroy();
    if (GlLoaded()) {
        if (instanceBuffer_) gl().DeleteBuffers(1, &instanceBuffer_);
        if (skyVao_) gl().DeleteVertexArrays(1, &skyVao_);
        if (textureArray_) gl().DeleteTextures(1, &textureArray_);
    }
}

// Both programs are built before any buffer or mesh is made, so a failed build returns early. The
// uniform locations of the lit program are looked up once here and reused for each view.
bool WorldPass::Init(bool es) {
    if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, es)) return false;
    if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, es)) return false;
    u_.viewProj = lit_.Uniform("uViewProj");
    u_.cameraPos = lit_.Uniform("uCameraPos");
    u_.sunDir = lit_.Uniform("uSunDirection");
    u_.sunColor = lit_.Uniform("uSunColor");
    u_.ambientSky = lit_.Uniform("uAmbientSky");
    u_.ambientGround = lit_.Uniform("uAmbientGround");
    u_.pointCount = lit_.Uniform("uPointCount");
    u_.pointPos = lit_.Uniform("uPointPosition");
    u_.pointColor = lit_.Uniform("uPointColor");
    u_.fog = lit_.Uniform("uFog");
    u_.fogColor = lit_.Uniform("uFogColor");
    u_.textures = lit_.Uniform("uTextures");

    gl().GenBuffers(1, &instanceBuffer_);
    gl().GenVertexArrays(1, &skyVao_);
    meshes_.resize(kKinds);
    // A mesh's place in meshes_ equals its MeshKind value, which MeshFor relies on. The instance
    // buffer must already have its name, because each mesh is created against it.
    for (int k = 0; k < kKinds; ++k) meshes_[k].Create(MeshBuilder::Build(static_cast<MeshKind>(k)), instanceBuffer_);
    opaque_.resize(meshes_.size());
    mirrored_.resize(meshes_.size());
    SyncTextures();
    return true;
}

// All layers of a texture array share one size, and the first image sets it. An image of another
// size keeps its layer but is filled with white, so the layer numbers of the images after it do
// not shift. Nothing is uploaded while the library's version is unchanged.
void WorldPass::SyncTextures() {
    TextureLibrary& lib = TextureLibrary::Main();
    lib.EnsurePlain();
    if (textureArray_ && textureVersion_ == lib.version()) return;
    const auto& images = lib.images();
    const int size = images.empty() ? 1 : images.front().size;
    std::vector<uint8_t> layers;
    layers.reserve(images.size() * size_t(size) * size_t(size) * 4);
    for (const TextureImage& img : images) {
        if (img.size == size) layers.insert(layers.end(), img.rgba.begin(), img.rgba.end());
        else layers.insert(layers.end(), size_t(size) * size_t(size) * 4, uint8_t(255));
    }
    auto& g = gl();
    if (!textureArray_) g.GenTextures(1, &textureArray_);
    g.BindTexture(glc::kTexture2DArray, textureArray_);
    g.PixelStorei(glc::kUnpackAlignment, 1);
    // At least one layer is allocated, even with no images; the array is then 1 x 1 with no pixel
    // data supplied.
    textureCount_ = std::max<int>(int(images.size()), 1);
    g.TexImage3D(glc::kTexture2DArray, 0, GLint(glc::kRgba8), size, size, textureCount_, 0, glc::kRgba,
                 glc::kUnsignedByte, layers.empty() ? nullptr : layers.data());
    g.TexParameteri(glc::kTexture2DArray, glc::kTextureWrapS, GLint(glc::kRepeat));
    g.TexParameteri(glc::kTexture2DArray, glc::kTextureWrapT, GLint(glc::kRepeat));
    g.TexParameteri(glc::kTexture2DArray, glc::kTextureMagFilter, GLint(glc::kLinear));
    g.TexParameteri(glc::kTexture2DArray, glc::kTextureMinFilter, GLint(glc::kLinearMipmapLinear));
    // Each layer's levels are made on the CPU (see MipLevels.h) and go up a level at a time.
    const size_t layerBytes = size_t(size) * size_t(size) * 4;
    std::vector<std::vector<MipLevel>> chains(static_cast<size_t>(textureCount_));
    // The byte check leaves a chain empty when there are no pixels behind it, as with the single
    // layer allocated for an empty library. With 64-pixel images a layer takes 64 * 64 * 4 = 16384
    // bytes, so layer 2 starts at byte 32768.
    for (size_t i = 0; i < chains.size() && (i + 1) * layerBytes <= layers.size(); ++i)
        chains[i] = MipLevelsBelow(layers.data() + i * layerBytes, size, size, 4);
    std::vector<uint8_t> level;
    // One upload covers a level of every layer, so level l of all chains is joined in layer order
    // first. It goes to GL level l + 1 because the chains begin below the full-size image. A chain
    // without that level is padded with white to keep later layers aligned.
    for (size_t l = 0; !chains.empty() && l < chains.front().size(); ++l) {
        const MipLevel& first = chains.front()[l];
        level.clear();
        for (const auto& chain : chains) {
            if (l < chain.size()) level.insert(level.end(), chain[l].pixels.begin(), chain[l].pixels.end());
            else level.insert(level.end(), first.pixels.size(), uint8_t(255));
        }
        g.TexImage3D(glc::kTexture2DArray, GLint(l + 1), GLint(glc::kRgba8), first.width, first.height, textureCount_, 0,
                     glc::kRgba, glc::kUnsignedByte, level.data());
    }
    textureVersion_ = lib.version();
}

void WorldPass::DrawSky(const RenderView& view) {
    // Direction only: the sky is infinitely far away.
    Mat4 rotation = view.view;
    // Column 3 holds the view's translation; resetting it leaves only the rotation, so moving the
    // camera does not shift the sky.
    rotation[3] = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Mat4 inverse = glm::inverse(view.projection * rotation);
    sky_.Use();
    gl().UniformMatrix4fv(sky_.Uniform("uInverseViewProj"), 1, glc::kFalse, glm::value_ptr(inverse));
    const Color sky = view.environment.skyColor, horizon = view.environment.skyHorizonColor;
    gl().Uniform3f(sky_.Uniform("uSkyColor"), sky.r, sky.g, sky.b);
    gl().Uniform3f(sky_.Uniform("uHorizonColor"), horizon.r, horizon.g, horizon.b);
    gl().Disable(glc::kDepthTest);
    gl().DepthMask(glc::kFalse);
    gl().Disable(glc::kBlend);
    // The three vertices need no buffer, yet a core context still refuses to draw without a vertex
    // array bound, hence the empty one.
    gl().BindVertexArray(skyVao_);
    gl().DrawArrays(glc::kTriangles, 0, 3);
    // The depth mask also governs depth clears, so writing is switched back on. The depth test
    // stays off until a later pass enables it.
    gl().DepthMask(glc::kTrue);
}

// Every kind but the capsule has one fixed mesh that is stretched to size. Capsules get a mesh for
// each ratio, built on first use and kept until the pass is destroyed; a ratio of 1 or less is
// drawn as a sphere. A new mesh grows meshes_, opaque_ and mirrored_ together, since one index
// serves all three, and this can move their elements: hold no reference into them across this
// call.
int WorldPass::MeshFor(const MeshRenderer& r) {
    if (r.mesh != MeshKind::Capsule) return std::clamp(static_cast<int>(r.mesh), 0, kKinds - 1);
    const float ratio = MeshBuilder::CapsuleAspect(r.size);
    if (ratio <= 1.0f) return static_cast<int>(MeshKind::Sphere);
    if (auto it = capsules_.find(ratio); it != capsules_.end()) return it->second;
    GpuMesh mesh;
    mesh.Create(MeshBuilder::Capsule(ratio), instanceBuffer_);
    meshes_.push_back(mesh);
    opaque_.emplace_back();
    mirrored_.emplace_back();
    const int index = int(meshes_.size()) - 1;
    capsules_[ratio] = index;
    return index;
}

void WorldPass::FillInstance(const MeshRenderer& r, const Mat4& m, MeshInstance& out) {
    std::memcpy(out.model, glm::value_ptr(m), sizeof(out.model));
    const Color& c = r.material.color;
    out.color[0] = c.r;
    out.color[1] = c.g;
    out.color[2] = c.b;
    out.color[3] = c.a;
    const TextureLibrary& lib = TextureLibrary::Main();
    // The layer lookup is cached on the renderer and repeated only when the library's version or
    // the material's texture has changed. A texture the library reports with a negative layer
    // falls back to layer 0.
    if (r.textureLayer_ < 0 || r.textureVersion_ != lib.version() || r.resolvedTexture_ != r.material.texture) {
        r.textureLayer_ = std::max(lib.Layer(r.material.texture), 0);
        r.textureVersion_ = lib.version();
        r.resolvedTexture_ = r.material.texture;
    }
    const Vec3 size = glm::abs(r.size) * glm::abs(r.transform().lossyScale());
    out.sizeLayer[0] = size.x;
    out.sizeLayer[1] = size.y;
    out.sizeLayer[2] = size.z;
    // The layer is held within the array as last uploaded: with 5 layers on the GPU, layer 5
    // becomes 4.
    out.sizeLayer[3] = float(std::min(r.textureLayer_, textureCount_ - 1));
    out.params[0] = r.material.tiling.x;
    out.params[1] = r.material.tiling.y;
    // An unlit material is passed as full emission, so the shader needs no separate flag.
    out.params[2] = r.material.unlit() ? 1.0f : std::clamp(r.material.emission, 0.0f, 1.0f);
    out.params[3] = 0.0f;
}

// Rebuilds all three lists from nothing. Renderers left out by the view's layer mask are skipped
// without being counted as culled.
void WorldPass::Collect(const RenderView& view, FrameStats& stats) {
    for (auto& list : opaque_) list.clear();
    for (auto& list : mirrored_) list.clear();
    transparent_.clear();
    for (const MeshRenderer* r : RenderRegistry::Main().meshRenderers.items()) {
        if (!view.mask.Contains(r->gameObject().layer())) continue;
        const Mat4 m = r->ShapeMatrix();
        const Vec3 center(m[3]);
        // Half the diagonal of the shape's box, taken from the lengths of the matrix's axes. Axes
        // of length 2, 2 and 1 give 0.5 * sqrt(4 + 4 + 1) = 1.5.
        const float radius = 0.5f * std::sqrt(glm::dot(Vec3(m[0]), Vec3(m[0])) + glm::dot(Vec3(m[1]), Vec3(m[1])) +
                                              glm::dot(Vec3(m[2]), Vec3(m[2])));
        if (!view.SphereVisible(center, radius)) {
            ++stats.culled;
            continue;
        }
        const int mesh = MeshFor(*r);
        // Only an odd number of negated axes flips the winding: scale (-1, 1, 1) has determinant
        // -1 and is mirrored, (-1, -1, 1) has +1 and is not.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        if (r->material.color.a < 0.999f) {
            // Depth along the view direction, not straight-line distance: an offset of (3, 0, 4)
            // with forward (0, 0, 1) sorts as 4, not 5.
            transparent_.push_back({r, mesh, mirrored, glm::dot(center - view.cameraPosition, view.cameraForward)});
        } else {
            MeshInstance& inst = (mirrored ? mirrored_ : opaque_)[size_t(mesh)].emplace_back();
            FillInstance(*r, m, inst);
        }
    }
}

// Run by both the opaque and the see-through draw, because whatever is drawn between them may bind
// another program or texture.
void WorldPass::SetUniforms(const RenderView& view) {
    auto& g = gl();
    lit_.Use();
    g.UniformMatrix4fv(u_.viewProj, 1, glc::kFalse, glm::value_ptr(view.viewProjection));
    g.Uniform3f(u_.cameraPos, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    g.Uniform3f(u_.sunDir, view.sunDirection.x, view.sunDirection.y, view.sunDirection.z);
    g.Uniform3f(u_.sunColor, view.sunColor.r, view.sunColor.g, view.sunColor.b);
    const RenderEnvironment& env = view.environment;
    const Vec3 sky = Vec3(env.ambientSkyColor) * env.ambientIntensity;
    const Vec3 ground = Vec3(env.ambientGroundColor) * env.ambientIntensity;
    g.Uniform3f(u_.ambientSky, sky.r, sky.g, sky.b);
    g.Uniform3f(u_.ambientGround, ground.r, ground.g, ground.b);
    g.Uniform1i(u_.pointCount, view.pointCount);
    // Array entries past pointCount keep the values of an earlier view; the count, sent even when
    // zero, tells how many are current.
    if (view.pointCount > 0) {
        g.Uniform4fv(u_.pointPos, view.pointCount, glm::value_ptr(view.pointPosition[0]));
        g.Uniform4fv(u_.pointColor, view.pointCount, glm::value_ptr(view.pointColor[0]));
    }
    const bool fog = env.fog && view.fog;
    // The mode travels as a float: 0 is no fog, 1 linear, 2 exponential and 3 any other mode. Both
    // the environment and the view must allow fog.
    const float mode = !fog ? 0.0f : env.fogMode == FogMode::Linear ? 1.0f : env.fogMode == FogMode::Exponential ? 2.0f : 3.0f;
    g.Uniform4f(u_.fog, mode, env.fogDensity, env.fogStartDistance, env.fogEndDistance);
    g.Uniform3f(u_.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    g.Uniform1i(u_.textures, 0);
    g.ActiveTexture(glc::kTexture0);
    g.BindTexture(glc::kTexture2DArray, textureArray_);
}

void WorldPass::DrawBatch(int mesh, const MeshInstance* instances, size_t count, FrameStats& stats) {
    if (count == 0) return;
    auto& g = gl();
    g.BindBuffer(glc::kArrayBuffer, instanceBuffer_);
    const size_t bytes = count * sizeof(MeshInstance);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Giving the buffer fresh storage each time lets the driver keep the old contents for draws
    // still in flight instead of waiting. Capacity at least doubles when it grows: from 1000
    // bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
    g.BufferData(glc::kArrayBuffer, GLsizeiptr(instanceCapacity_), nullptr, glc::kStreamDraw);
    g.BufferSubData(glc::kArrayBuffer, 0, GLsizeiptr(bytes), instances);
    const GpuMesh& m = meshes_[size_t(mesh)];
    g.BindVertexArray(m.vao);
    g.DrawElementsInstanced(glc::kTriangles, m.indexCount, glc::kUnsignedShort, nullptr, GLsizei(count));
    ++stats.drawCalls;
    stats.instances += int(count);
}

// The order matters: FillInstance limits layers by the count SyncTextures sets, and Collect fills
// the lists drawn below.
void WorldPass::DrawOpaque(const RenderView& view, FrameStats& stats) {
    SyncTextures();
    Collect(view, stats);
    SetUniforms(view);
    auto& g = gl();
    g.Enable(glc::kDepthTest);
    g.DepthFunc(glc::kLequal);
    g.DepthMask(glc::kTrue);
    g.Disable(glc::kBlend);
    g.Enable(glc::kCullFace);
    g.CullFace(glc::kBack);
    g.FrontFace(glc::kCcw);
    for (int pass = 0; pass < 2; ++pass) {
        auto& lists = pass == 0 ? opaque_ : mirrored_;
        // Mirrored shapes have their triangles wound the other way, so the front face is swapped
        // for them; otherwise culling would remove their outer sides.
        g.FrontFace(pass == 0 ? glc::kCcw : glc::kCw);
        for (size_t mesh = 0; mesh < lists.size(); ++mesh) {
            // Planes and quads are seen from both sides.
            const bool twoSided = mesh == size_t(MeshKind::Plane) || mesh == size_t(MeshKind::Quad);
            if (twoSided) g.Disable(glc::kCullFace);
            DrawBatch(int(mesh), lists[mesh].data(), lists[mesh].size(), stats);
            if (twoSided) g.Enable(glc::kCullFace);
        }
    }
    g.FrontFace(glc::kCcw);
}

void WorldPass::DrawTransparent(const RenderView& view, FrameStats& stats) {
    if (transparent_.empty()) return;
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    SetUniforms(view);
    auto& g = gl();
    g.Enable(glc::kDepthTest);
    // Opaque shapes still hide these through the depth test, but see-through shapes do not write
    // depth and so cannot cut each other out.
    g.DepthMask(glc::kFalse);
    g.Enable(glc::kBlend);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    g.BlendFuncSeparate(glc::kSrcAlpha, glc::kOneMinusSrcAlpha, glc::kOne, glc::kOneMinusSrcAlpha);
    g.Enable(glc::kCullFace);
    // Runs of the same shape in the sorted order go in one draw.
    for (size_t i = 0; i < transparent_.size();) {
        size_t j = i;
        scratch_.clear();
        g.FrontFace(transparent_[i].mirrored ? glc::kCw : glc::kCcw);
        while (j < transparent_.size() && transparent_[j].mesh == transparent_[i].mesh &&
               transparent_[j].mirrored == transparent_[i].mirrored) {
            FillInstance(*transparent_[j].renderer, transparent_[j].renderer->ShapeMatrix(), scratch_.emplace_back());
            ++j;
        }
        DrawBatch(transparent_[i].mesh, scratch_.data(), scratch_.size(), stats);
        i = j;
    }
    g.FrontFace(glc::kCcw);
    g.DepthMask(glc::kTrue);
    g.Disable(glc::kBlend);
}

}  // namespace engine::render
