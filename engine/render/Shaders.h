#pragma once
// GLSL sources of the renderer, in the subset shared by GLSL 3.30 and GLSL ES 3.00 (the
// version line is added by ShaderProgram).

namespace engine::render::shaders {

/// Instanced primitive meshes: sun, hemisphere ambient, point lights, texture array, fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// The sky gradient behind everything (a full-screen triangle).
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Camera-facing quads and ribbons: particles, tracers, decals (sprite atlas, fog).
extern const char* const kEffectsVertex;
extern const char* const kEffectsFragment;
/// Interface quads: sprites and glyphs.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::render::shaders
