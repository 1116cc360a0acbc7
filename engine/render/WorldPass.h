#pragma once
// Draws the enabled MeshRenderers a view sees: frustum-culled, grouped by shape and drawn
// instanced (one draw call per shape for the opaque ones), then the see-through ones back to
// front. Also draws the sky. Textures come from the TextureLibrary as one texture array.

#include "engine/render/FrameStats.h"
#include "engine/render/GpuResources.h"
#include "engine/render/RenderView.h"
#include "engine/render/ShaderProgram.h"

#include <map>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace engine::render {

class WorldPass {
public:
    WorldPass() = default;
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    /// Builds programs and meshes; false (logged) when a program does not build.
    bool Init(bool es);
    /// Uploads the texture library again when it changed.
    void SyncTextures();
    /// Fills the view's rectangle with the sky gradient.
    void DrawSky(const RenderView& view);
    /// Draws the opaque meshes of the view.
    void DrawOpaque(const RenderView& view, FrameStats& stats);
    /// Draws the see-through meshes found by the last DrawOpaque (after opaque meshes and decals).
    void DrawTransparent(const RenderView& view, FrameStats& stats);

private:
    struct Item {
        const MeshRenderer* renderer;
        int mesh;       // index into meshes_
        bool mirrored;  // negative scale: triangles wound the other way
        float distance; // to the camera, for sorting see-through meshes
    };
    void Collect(const RenderView& view, FrameStats& stats);
    void SetUniforms(const RenderView& view);
    void DrawBatch(int mesh, const MeshInstance* instances, size_t count, FrameStats& stats);
    int MeshFor(const MeshRenderer& r);
    void FillInstance(const MeshRenderer& r, const Mat4& shape, MeshInstance& out);

    ShaderProgram lit_;
    ShaderProgram sky_;
    GLuint skyVao_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint textureArray_ = 0;
    uint64_t textureVersion_ = 0;
    int textureCount_ = 0;
    std::vector<GpuMesh> meshes_;           // one per MeshKind, then capsules by ratio
    std::map<float, int> capsules_;         // ratio -> index in meshes_
    std::vector<std::vector<MeshInstance>> opaque_;    // per mesh
    std::vector<std::vector<MeshInstance>> mirrored_;  // per mesh: negatively scaled, wound the other way
    std::vector<Item> transparent_;
    std::vector<MeshInstance> scratch_;

    struct Uniforms {
        GLint viewProj, cameraPos, sunDir, sunColor, ambientSky, ambientGround, pointCount, pointPos, pointColor,
            fog, fogColor, textures;
    } u_{};
};

}  // namespace engine::render
