/*
 * Creates, fills and frees the renderer's GL objects: instanced meshes, refillable vertex streams,
 * 2D textures and an off-screen colour and depth target. The structs hold plain GL names, 0
 * meaning none, and have no destructors, so the owner must call Destroy while the GL functions are
 * still loaded. Most calls leave what they bind bound, so later code must bind what it needs
 * itself.
 */
#include "engine/render/GpuResources.h"

#include "engine/core/Log.h"
#include "engine/render/MipLevels.h"

#include <cstddef>

namespace engine::render {

// The vertex array records, for each attribute, the buffer bound to kArrayBuffer when its pointer
// is set. So vbo is bound before attributes 0 and 1, and instanceBuffer before 2 to 8. The
// instance buffer stays the caller's: Destroy does not delete it.
void GpuMesh::Create(const MeshData& data, GLuint instanceBuffer) {
    auto& g = gl();
    g.GenVertexArrays(1, &vao);
    g.GenBuffers(1, &vbo);
    g.GenBuffers(1, &ibo);
    g.BindVertexArray(vao);
    g.BindBuffer(glc::kArrayBuffer, vbo);
    g.BufferData(glc::kArrayBuffer, GLsizeiptr(data.vertices.size() * sizeof(float)), data.vertices.data(), glc::kStaticDraw);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, glc::kFloat, glc::kFalse, 6 * sizeof(float), reinterpret_cast<const void*>(0));
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 3, glc::kFloat, glc::kFalse, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    // The index buffer binding is stored in the vertex array, so this must happen while vao is
    // bound.
    g.BindBuffer(glc::kElementArrayBuffer, ibo);
    g.BufferData(glc::kElementArrayBuffer, GLsizeiptr(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                 glc::kStaticDraw);
    g.BindBuffer(glc::kArrayBuffer, instanceBuffer);
    const GLsizei stride = sizeof(MeshInstance);
    // An attribute holds at most four floats, so the model matrix takes locations 2 to 5, at byte
    // offsets 0, 16, 32 and 48 from its start. Divisor 1 advances them once per instance instead
    // of per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        g.EnableVertexAttribArray(2 + i);
        g.VertexAttribPointer(2 + i, 4, glc::kFloat, glc::kFalse, stride,
                              reinterpret_cast<const void*>(offsetof(MeshInstance, model) + i * 4 * sizeof(float)));
        g.VertexAttribDivisor(2 + i, 1);
    }
    const size_t offsets[] = {offsetof(MeshInstance, color), offsetof(MeshInstance, sizeLayer), offsetof(MeshInstance, params)};
    for (GLuint i = 0; i < 3; ++i) {
        g.EnableVertexAttribArray(6 + i);
        g.VertexAttribPointer(6 + i, 4, glc::kFloat, glc::kFalse, stride, reinterpret_cast<const void*>(offsets[i]));
        g.VertexAttribDivisor(6 + i, 1);
    }
    // Unbound so that a later index buffer binding cannot replace the one recorded here.
    g.BindVertexArray(0);
    indexCount = GLsizei(data.indices.size());
}

void GpuMesh::Destroy() {
    if (!GlLoaded()) return;
    if (vao) gl().DeleteVertexArrays(1, &vao);
    if (vbo) gl().DeleteBuffers(1, &vbo);
    if (ibo) gl().DeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
}

void DynamicStream::Upload(const void* data, size_t bytes) {
    gl().BindVertexArray(vao);
    gl().BindBuffer(glc::kArrayBuffer, vbo);
    if (bytes > capacity) {
        // Doubling spares a slowly growing stream a new size each time: from 1000 bytes, a need
        // for 1200 gives 2000, a need for 5000 gives 5000. The buffer name stays the same, so the
        // layout set in Create remains valid.
        capacity = std::max(bytes, capacity * 2);
        gl().BufferData(glc::kArrayBuffer, GLsizeiptr(capacity), nullptr, glc::kStreamDraw);
    } else {
        // Orphaning the old storage spares the driver a wait on the previous draw.
        gl().BufferData(glc::kArrayBuffer, GLsizeiptr(capacity), nullptr, glc::kStreamDraw);
    }
    if (bytes) gl().BufferSubData(glc::kArrayBuffer, 0, GLsizeiptr(bytes), data);
}

void DynamicStream::Destroy() {
    if (!GlLoaded()) return;
    if (vao) gl().DeleteVertexArrays(1, &vao);
    if (vbo) gl().DeleteBuffers(1, &vbo);
    vao = vbo = 0;
    capacity = 0;
}

void GpuTexture::Create(int w, int h, GLenum format, const void* pixels, bool mipmaps, bool repeat) {
    auto& g = gl();
    if (!id) g.GenTextures(1, &id);
    width = w;
    height = h;
    g.BindTexture(glc::kTexture2D, id);
    // Rows are tightly packed; GL's default alignment of 4 would step 8 bytes per row through a
    // kR8 image 5 pixels wide and skew it.
    g.PixelStorei(glc::kUnpackAlignment, 1);
    const GLenum external = format == glc::kR8 ? glc::kRed : glc::kRgba;
    g.TexImage2D(glc::kTexture2D, 0, GLint(format), w, h, 0, external, glc::kUnsignedByte, pixels);
    const GLint wrap = GLint(repeat ? glc::kRepeat : glc::kClampToEdge);
    g.TexParameteri(glc::kTexture2D, glc::kTextureWrapS, wrap);
    g.TexParameteri(glc::kTexture2D, glc::kTextureWrapT, wrap);
    g.TexParameteri(glc::kTexture2D, glc::kTextureMagFilter, GLint(glc::kLinear));
    g.TexParameteri(glc::kTexture2D, glc::kTextureMinFilter, GLint(mipmaps ? glc::kLinearMipmapLinear : glc::kLinear));
    // The mipmapped filter needs the smaller levels to exist. With pixels they are built on the
    // CPU and uploaded from level 1 on; without, the driver allocates them from the still unfilled
    // level 0.
    if (mipmaps && pixels) {
        const int channels = format == glc::kR8 ? 1 : 4;
        int level = 1;
        for (const MipLevel& m : MipLevelsBelow(static_cast<const uint8_t*>(pixels), w, h, channels))
            g.TexImage2D(glc::kTexture2D, level++, GLint(format), m.width, m.height, 0, external, glc::kUnsignedByte, m.pixels.data());
    } else if (mipmaps) {
        g.GenerateMipmap(glc::kTexture2D);
    }
}

// `pixels` is the start of the whole image, not of row y0, and y1 is inclusive: rows 4 to 6 of a
// kR8 texture 1024 wide upload 3 rows from byte 4096. An empty range such as 0 to -1 does nothing.
void GpuTexture::UpdateRows(int y0, int y1, GLenum format, const uint8_t* pixels) {
    if (!id || y1 < y0) return;
    const int bytesPerPixel = format == glc::kR8 ? 1 : 4;
    gl().BindTexture(glc::kTexture2D, id);
    gl().PixelStorei(glc::kUnpackAlignment, 1);
    gl().TexSubImage2D(glc::kTexture2D, 0, 0, y0, width, y1 - y0 + 1, format == glc::kR8 ? glc::kRed : glc::kRgba,
                       glc::kUnsignedByte, pixels + size_t(y0) * size_t(width) * size_t(bytesPerPixel));
}

void GpuTexture::Destroy() {
    if (id && GlLoaded()) gl().DeleteTextures(1, &id);
    id = 0;
}

bool RenderTarget::Resize(int w, int h) {
    if (w == width && h == height && fbo) return true;
    // Must come before the new size is stored, since Destroy zeroes width and height.
    Destroy();
    auto& g = gl();
    width = w;
    height = h;
    g.GenFramebuffers(1, &fbo);
    g.BindFramebuffer(glc::kFramebuffer, fbo);
    g.GenTextures(1, &color);
    g.BindTexture(glc::kTexture2D, color);
    g.TexImage2D(glc::kTexture2D, 0, GLint(glc::kRgba8), w, h, 0, glc::kRgba, glc::kUnsignedByte, nullptr);
    // The default minifying filter expects mipmaps, which this single-level texture lacks.
    g.TexParameteri(glc::kTexture2D, glc::kTextureMinFilter, GLint(glc::kLinear));
    g.TexParameteri(glc::kTexture2D, glc::kTextureMagFilter, GLint(glc::kLinear));
    g.FramebufferTexture2D(glc::kFramebuffer, glc::kColorAttachment0, glc::kTexture2D, color, 0);
    g.GenRenderbuffers(1, &depth);
    g.BindRenderbuffer(glc::kRenderbuffer, depth);
    g.RenderbufferStorage(glc::kRenderbuffer, glc::kDepth24Stencil8, w, h);
    g.FramebufferRenderbuffer(glc::kFramebuffer, glc::kDepthStencilAttachment, glc::kRenderbuffer, depth);
    const bool ok = g.CheckFramebufferStatus(glc::kFramebuffer) == glc::kFramebufferComplete;
    if (!ok) log::Error("render: a {} x {} frame target is not supported by the driver", w, h);
    return ok;
}

void RenderTarget::Destroy() {
    if (!GlLoaded()) return;
    if (fbo) gl().DeleteFramebuffers(1, &fbo);
    if (color) gl().DeleteTextures(1, &color);
    if (depth) gl().DeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    width = height = 0;
}

}  // namespace engine::render
