#pragma once
// GL objects of the renderer: meshes with their instance attributes, textures, the dynamic
// vertex streams of effects and interface, and the frame's colour target.

#include "engine/render/GlApi.h"
#include "engine/render/MeshBuilder.h"

#include <cstdint>
#include <vector>

namespace engine::render {

/// Per-instance data of a lit mesh (matches the lit shader's instance attributes).
struct MeshInstance {
    float model[16];
    float color[4];
    float sizeLayer[4];  ///< Shape size in metres (texture projection) and texture layer.
    float params[4];     ///< Tiling u, v; emission; unused.
};

/// A primitive mesh on the GPU, bound to a shared instance buffer.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;

    /// Uploads `data`; its instance attributes read from `instanceBuffer`.
    void Create(const MeshData& data, GLuint instanceBuffer);
    void Destroy();
};

/// A stream of vertices rebuilt every frame (effects, interface).
struct DynamicStream {
    GLuint vao = 0, vbo = 0;
    size_t capacity = 0;  // bytes

    /// Sets the vertex layout: called with the buffer bound, once.
    template <typename SetupFn>
    void Create(SetupFn&& setup) {
        gl().GenVertexArrays(1, &vao);
        gl().GenBuffers(1, &vbo);
        gl().BindVertexArray(vao);
        gl().BindBuffer(glc::kArrayBuffer, vbo);
        setup();
        gl().BindVertexArray(0);
    }
    /// Replaces the contents (growing the buffer when needed) and binds the stream.
    void Upload(const void* data, size_t bytes);
    void Destroy();
};

/// A 2D texture; `format` kRgba8 or kR8.
struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;

    void Create(int w, int h, GLenum format, const void* pixels, bool mipmaps, bool repeat);
    /// Replaces rows [y0, y1] of an 8-bit texture.
    void UpdateRows(int y0, int y1, GLenum format, const uint8_t* pixels);
    void Destroy();
};

/// The frame's colour and depth target; blitted to the window at the end of the frame.
struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    /// (Re)creates it at a size; false when the driver refuses the combination.
    bool Resize(int w, int h);
    void Destroy();
};

}  // namespace engine::render
