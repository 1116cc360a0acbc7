/*
 * Declares the GL types, constants and function table that rendering code calls through gl(). One
 * macro list names the functions: here it expands into the members of GlFunctions, and in the
 * loader into one lookup per member, so the two cannot drift apart. LoadGlFunctions has to succeed
 * while a context is current before any member is called, since the members are null until then
 * and again after UnloadGlFunctions.
 */
#pragma once
// The OpenGL functions the renderer uses: the OpenGL ES 3.0 subset, which runs unchanged in a
// desktop 3.3 core context and in an ES 3 context. They are loaded once per context through
// SDL_GL_GetProcAddress into one table; there is no loader library. Only the constants the
// renderer needs are defined here (values from the Khronos registry).

#include <cstddef>
#include <cstdint>

namespace engine::render {

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLsizei = int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLintptr = std::ptrdiff_t;
using GLsizeiptr = std::ptrdiff_t;

namespace glc {
// GetError hands back one recorded error per call, so draining means calling it until this value
// appears, as CheckGlError does up to its limit.
inline constexpr GLenum kNoError = 0;
// Typed GLenum although DepthMask and ColorMask take the narrower GLboolean; 0 and 1 survive that
// conversion unchanged.
inline constexpr GLenum kFalse = 0;
inline constexpr GLenum kTrue = 1;
// These four are arguments for GetString. The string it returns belongs to the driver and must not
// be freed, and it is null when the call fails.
inline constexpr GLenum kVendor = 0x1F00;
inline constexpr GLenum kRenderer = 0x1F01;
inline constexpr GLenum kVersion = 0x1F02;
inline constexpr GLenum kShadingLanguageVersion = 0x8B8C;

// Clear and BlitFramebuffer take these bits or-ed together: 0x0100 | 0x4000 is 0x4100, depth and
// colour at once. Clearing depth obeys DepthMask, so with depth writes off the old depth stays.
inline constexpr GLbitfield kDepthBufferBit = 0x00000100;
inline constexpr GLbitfield kColorBufferBit = 0x00004000;

// Triangles use three vertices each, so an indexed quad needs six indices; a strip of n vertices
// gives n - 2 triangles, so four vertices make the same quad.
inline constexpr GLenum kPoints = 0x0000;
inline constexpr GLenum kLines = 0x0001;
inline constexpr GLenum kTriangles = 0x0004;
inline constexpr GLenum kTriangleStrip = 0x0005;

// Disabling the depth test also stops depth writes, whatever DepthMask says. To write depth
// without rejecting fragments, leave it enabled and use kAlways.
inline constexpr GLenum kDepthTest = 0x0B71;
// Only switches culling on or off; CullFace chooses the side to drop and FrontFace the winding
// that counts as front.
inline constexpr GLenum kCullFace = 0x0B44;
inline constexpr GLenum kBlend = 0x0BE2;
// The scissor box limits Clear and the destination of BlitFramebuffer as well as draws, so
// clearing a whole target needs it off or set to the full size.
inline constexpr GLenum kScissorTest = 0x0C11;
// Applies to filled polygons only; line and point primitives get no offset from it.
inline constexpr GLenum kPolygonOffsetFill = 0x8037;

// The new depth is compared with the stored one. Redrawing the same geometry at identical depth
// fails kLess but passes kLequal.
inline constexpr GLenum kLess = 0x0201;
inline constexpr GLenum kLequal = 0x0203;
inline constexpr GLenum kAlways = 0x0207;
inline constexpr GLenum kFront = 0x0404;
inline constexpr GLenum kBack = 0x0405;
inline constexpr GLenum kCw = 0x0900;
inline constexpr GLenum kCcw = 0x0901;

// Several GL names share small numbers: 0 is also kPoints and kNoError, and 1 is also kLines. The
// compiler cannot catch a mix-up, because all of them are plain GLenum values.
inline constexpr GLenum kZero = 0;
inline constexpr GLenum kOne = 1;
// With kSrcAlpha and kOneMinusSrcAlpha, an alpha of 0.25 gives a quarter of the source plus three
// quarters of the destination. With kOne as the second factor the destination is kept whole and
// the source is added to it.
inline constexpr GLenum kSrcAlpha = 0x0302;
inline constexpr GLenum kOneMinusSrcAlpha = 0x0303;

// VertexAttribPointer converts integer types to float. With its norm flag set an unsigned byte of
// 255 arrives as 1.0, without it as 255.0.
inline constexpr GLenum kByte = 0x1400;
inline constexpr GLenum kUnsignedByte = 0x1401;
// Sixteen-bit indices reach vertex 65535 at most; larger meshes need kUnsignedInt. The offset
// given to DrawElements is in bytes, so the seventh 16-bit index starts at 12.
inline constexpr GLenum kUnsignedShort = 0x1403;
inline constexpr GLenum kUnsignedInt = 0x1405;
inline constexpr GLenum kFloat = 0x1406;

// kRed and kRgba describe the layout of the pixels in memory, while kR8 and kRgba8 are the sized
// formats stored by the GPU. A kR8 texture samples as (r, 0, 0, 1), so a shader using it for
// coverage must read the red channel.
inline constexpr GLenum kRed = 0x1903;
inline constexpr GLenum kRgba = 0x1908;
inline constexpr GLenum kR8 = 0x8229;
inline constexpr GLenum kRgba8 = 0x8058;
inline constexpr GLenum kDepthComponent24 = 0x81A6;
// Packs depth and stencil into 32 bits per pixel and goes with kDepthStencilAttachment, whereas
// kDepthComponent24 goes with kDepthAttachment.
inline constexpr GLenum kDepth24Stencil8 = 0x88F0;

inline constexpr GLenum kTexture2D = 0x0DE1;
// An array texture is allocated with TexImage3D, its depth being the layer count. All layers share
// one size, and filtering does not blend between layers.
inline constexpr GLenum kTexture2DArray = 0x8C1A;
// Units are numbered upward from here: unit 2 is selected with kTexture0 + 2, but the sampler
// uniform is set to plain 2.
inline constexpr GLenum kTexture0 = 0x84C0;
inline constexpr GLenum kTextureMagFilter = 0x2800;
// The default minifying filter reads mipmaps, so a texture with level 0 alone is incomplete until
// this is set to kNearest or kLinear, or GenerateMipmap has run.
inline constexpr GLenum kTextureMinFilter = 0x2801;
inline constexpr GLenum kTextureWrapS = 0x2802;
inline constexpr GLenum kTextureWrapT = 0x2803;
inline constexpr GLenum kNearest = 0x2600;
inline constexpr GLenum kLinear = 0x2601;
// Valid for minifying only; as a magnifying filter it raises a GL error.
inline constexpr GLenum kLinearMipmapLinear = 0x2703;
inline constexpr GLenum kRepeat = 0x2901;
// Stops linear filtering at a border from mixing in texels of the opposite edge, which kRepeat
// does.
inline constexpr GLenum kClampToEdge = 0x812F;
// Rows are expected to start at multiples of 4 bytes by default. A tightly packed one-byte image 5
// pixels wide would be read with a stride of 8, so it needs an alignment of 1.
inline constexpr GLenum kUnpackAlignment = 0x0CF5;
// The same rule for rows written by ReadPixels; four-byte RGBA pixels fit the default of 4 at any
// width.
inline constexpr GLenum kPackAlignment = 0x0D05;
inline constexpr GLenum kMaxTextureSize = 0x0D33;

inline constexpr GLenum kArrayBuffer = 0x8892;
// This binding is stored in the bound vertex array, so unbinding it while that array is bound
// loses its indices. The kArrayBuffer binding is not stored; VertexAttribPointer records the
// buffer for each attribute instead.
inline constexpr GLenum kElementArrayBuffer = 0x8893;
// Usage values are hints for placing the memory; a buffer made with any of them can still be
// updated.
inline constexpr GLenum kStaticDraw = 0x88E4;
inline constexpr GLenum kStreamDraw = 0x88E0;
inline constexpr GLenum kDynamicDraw = 0x88E8;

inline constexpr GLenum kFragmentShader = 0x8B30;
inline constexpr GLenum kVertexShader = 0x8B31;
// A failed compile or link raises no GL error, so these must be queried after each attempt;
// CheckGlError would not notice.
inline constexpr GLenum kCompileStatus = 0x8B81;
inline constexpr GLenum kLinkStatus = 0x8B82;
// The length includes the terminating zero, so a buffer of this size holds the whole log.
inline constexpr GLenum kInfoLogLength = 0x8B84;

// Binding here sets both the read and the draw target. Use the two separate targets below to blit
// from one framebuffer to another.
inline constexpr GLenum kFramebuffer = 0x8D40;
inline constexpr GLenum kReadFramebuffer = 0x8CA8;
inline constexpr GLenum kDrawFramebuffer = 0x8CA9;
inline constexpr GLenum kRenderbuffer = 0x8D41;
inline constexpr GLenum kColorAttachment0 = 0x8CE0;
inline constexpr GLenum kDepthAttachment = 0x8D00;
inline constexpr GLenum kDepthStencilAttachment = 0x821A;
// Compare for equality with this value: incomplete states are nonzero too, and
// CheckFramebufferStatus returns 0 on an error.
inline constexpr GLenum kFramebufferComplete = 0x8CD5;
// Same number as kBack, but meant for ReadBuffer on the default framebuffer; a framebuffer object
// is read through kColorAttachment0.
inline constexpr GLenum kBackBuffer = 0x0405;
}  // namespace glc

// Each entry gives the return type, the name without its prefix, and the parameter list, whose
// parentheses keep its commas inside one macro argument. A new entry becomes both a table member
// and a required lookup: if a context does not provide it, LoadGlFunctions fails as a whole, so
// add only functions found in both ES 3.0 and desktop 3.3. Each row but the last must end in a
// backslash, and a line comment inside the list would swallow the rows after it.
#define ORLO_GL_FUNCTIONS(X)                                                                         \
    X(const GLubyte*, GetString, (GLenum name))                                                      \
    X(void, GetIntegerv, (GLenum pname, GLint * data))                                               \
    X(GLenum, GetError, ())                                                                          \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                      \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                       \
    X(void, Enable, (GLenum cap))                                                                    \
    X(void, Disable, (GLenum cap))                                                                   \
    X(void, Clear, (GLbitfield mask))                                                                \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                \
    X(void, DepthFunc, (GLenum func))                                                                \
    X(void, DepthMask, (GLboolean flag))                                                             \
    X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                         \
    X(void, BlendFunc, (GLenum s, GLenum d))                                                         \
    X(void, BlendFuncSeparate, (GLenum sc, GLenum dc, GLenum sa, GLenum da))                         \
    X(void, CullFace, (GLenum mode))                                                                 \
    X(void, FrontFace, (GLenum mode))                                                                \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units))                                          \
    X(void, PixelStorei, (GLenum pname, GLint param))                                                \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* data))   \
    X(void, Finish, ())                                                                              \
    X(void, Flush, ())                                                                               \
    X(void, GenTextures, (GLsizei n, GLuint * textures))                                             \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures))                                     \
    X(void, BindTexture, (GLenum target, GLuint texture))                                            \
    X(void, ActiveTexture, (GLenum texture))                                                         \
    X(void, TexImage2D, (GLenum t, GLint l, GLint fmt, GLsizei w, GLsizei h, GLint b, GLenum f,      \
                         GLenum type, const void* data))                                             \
    X(void, TexSubImage2D, (GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f,     \
                            GLenum type, const void* data))                                          \
    X(void, TexImage3D, (GLenum t, GLint l, GLint fmt, GLsizei w, GLsizei h, GLsizei d, GLint b,     \
                         GLenum f, GLenum type, const void* data))                                   \
    X(void, TexSubImage3D, (GLenum t, GLint l, GLint x, GLint y, GLint z, GLsizei w, GLsizei h,      \
                            GLsizei d, GLenum f, GLenum type, const void* data))                     \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                               \
    X(void, GenerateMipmap, (GLenum target))                                                         \
    X(void, GenBuffers, (GLsizei n, GLuint * buffers))                                               \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                       \
    X(void, BindBuffer, (GLenum target, GLuint buffer))                                              \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))            \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))      \
    X(void, GenVertexArrays, (GLsizei n, GLuint * arrays))                                           \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                   \
    X(void, BindVertexArray, (GLuint array))                                                         \
    X(void, EnableVertexAttribArray, (GLuint index))                                                 \
    X(void, VertexAttribPointer, (GLuint i, GLint size, GLenum type, GLboolean norm, GLsizei stride, \
                                  const void* offset))                                               \
    X(void, VertexAttribDivisor, (GLuint index, GLuint divisor))                                     \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                   \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))             \
    X(void, DrawElementsInstanced, (GLenum mode, GLsizei count, GLenum type, const void* offset,     \
                                    GLsizei instances))                                              \
    X(GLuint, CreateShader, (GLenum type))                                                           \
    X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* text, const GLint* lengths))    \
    X(void, CompileShader, (GLuint shader))                                                          \
    X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint * out))                                 \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei max, GLsizei * length, GLchar * log))          \
    X(void, DeleteShader, (GLuint shader))                                                           \
    X(GLuint, CreateProgram, ())                                                                     \
    X(void, AttachShader, (GLuint program, GLuint shader))                                           \
    X(void, LinkProgram, (GLuint program))                                                           \
    X(void, GetProgramiv, (GLuint program, GLenum pname, GLint * out))                               \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei max, GLsizei * length, GLchar * log))        \
    X(void, DeleteProgram, (GLuint program))                                                         \
    X(void, UseProgram, (GLuint program))                                                            \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                               \
    X(void, Uniform1i, (GLint location, GLint v))                                                    \
    X(void, Uniform1f, (GLint location, GLfloat v))                                                  \
    X(void, Uniform2f, (GLint location, GLfloat x, GLfloat y))                                       \
    X(void, Uniform3f, (GLint location, GLfloat x, GLfloat y, GLfloat z))                            \
    X(void, Uniform4f, (GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                 \
    X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* v))                           \
    X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* v))\
    X(void, GenFramebuffers, (GLsizei n, GLuint * ids))                                              \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* ids))                                      \
    X(void, BindFramebuffer, (GLenum target, GLuint framebuffer))                                    \
    X(void, FramebufferTexture2D, (GLenum t, GLenum a, GLenum tt, GLuint tex, GLint level))          \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                               \
    X(void, GenRenderbuffers, (GLsizei n, GLuint * ids))                                             \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* ids))                                     \
    X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer))                                  \
    X(void, RenderbufferStorage, (GLenum target, GLenum format, GLsizei w, GLsizei h))               \
    X(void, FramebufferRenderbuffer, (GLenum t, GLenum a, GLenum rt, GLuint rb))                     \
    X(void, BlitFramebuffer, (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0,      \
                              GLint dx1, GLint dy1, GLbitfield mask, GLenum filter))                 \
    X(void, ReadBuffer, (GLenum mode))

/// The function table of the current context. Members are named after the GL functions
/// without their "gl" prefix: gl().Clear(glc::kColorBufferBit).
struct GlFunctions {
// The Clear entry becomes void(*Clear) (GLbitfield mask) = nullptr. The null default lets the
// loader detect a failed lookup and lets UnloadGlFunctions empty the table by assigning a fresh
// one.
#define ORLO_GL_MEMBER(ret, name, args) ret(*name) args = nullptr;
    ORLO_GL_FUNCTIONS(ORLO_GL_MEMBER)
#undef ORLO_GL_MEMBER
};

/// Fills the table from `getProc` (SDL_GL_GetProcAddress). Returns false, naming the first
/// missing function in `missing`, when the context lacks one.
bool LoadGlFunctions(void* (*getProc)(const char* name), const char** missing);

/// Empties the table (the context is going away).
void UnloadGlFunctions();

/// The table of the current context (empty until LoadGlFunctions succeeded).
GlFunctions& gl();

/// True when the table was loaded.
bool GlLoaded();

/// Logs and clears pending GL errors; `where` names the step. Returns true when there were any.
bool CheckGlError(const char* where);

}  // namespace engine::render
