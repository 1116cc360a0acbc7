/*
 * Holds the GLSL bodies of four vertex and fragment pairs: lit meshes, sky, effects and interface.
 * They carry no version line and compile only behind the header that ShaderProgram puts first. The
 * `out` variables of a vertex stage must match the `in` variables of its fragment stage, and the
 * attribute locations must match the vertex layout the drawing code sets up. The lit and effects
 * pairs repeat the same fog formula, one per fragment and one per vertex, so a change to one
 * belongs in the other too.
 */
#include "engine/render/Shaders.h"

namespace engine::render::shaders {

// Dividing the normal by the squared column lengths and then applying the model gives, for a scale
// of 2 along x, n.x / 4 * 2 = n.x / 2, which is what the inverse transpose yields. This holds only
// for models without shear. The texture plane follows the largest normal component, with ties
// going to x, then y: a face along y takes p.xz.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iSizeLayer;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out float vLayer;
flat out float vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse transpose of a rotation times a scale, without the inverse.
    vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    // Box projection in the shape's own metres: textures keep one repeat per metre.
    vec3 p = aPosition * iSizeLayer.xyz;
    vec3 n = abs(aNormal);
    vec2 uv = (n.x >= n.y && n.x >= n.z) ? p.zy : ((n.y >= n.z) ? p.xz : p.xy);
    vUv = uv * iParams.xy;
    vColor = iColor;
    vLayer = iSizeLayer.w;
    vEmission = iParams.z;
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// Back faces flip the normal, so both sides of a surface are lit. Point light falloff is squared
// and reaches zero at the range: halfway there it is 0.5 * 0.5 = 0.25. An emission of 1 replaces
// the light with white, but fog still applies. uPointCount must stay within the 8 array entries.
// Linear fog from 10 to 50 leaves f = 0.5 at distance 30.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in float vLayer;
flat in float vEmission;
uniform sampler2DArray uTextures;
uniform vec3 uCameraPos;
uniform vec3 uSunDirection;   // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPosition[8];   // xyz, range
uniform vec4 uPointColor[8];      // rgb x intensity
uniform vec4 uFog;                // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = vColor * texture(uTextures, vec3(vUv, vLayer));
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    light += uSunColor * max(dot(n, uSunDirection), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosition[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
        light += uPointColor[i].rgb * (fall * fall) * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    vec3 color = base.rgb * mix(light, vec3(1.0), vEmission);
    if (uFog.x > 0.5) {
        float dist = length(vWorld - uCameraPos);
        float f = uFog.x < 1.5 ? clamp((uFog.w - dist) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0)
                : uFog.x < 2.5 ? exp(-uFog.y * dist)
                               : exp(-(uFog.y * dist) * (uFog.y * dist));
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the screen at the far depth. The unprojected point is used as a direction without
// subtracting the camera position, so the matrix must leave the camera's translation out.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// At and below the horizon the result is the plain horizon colour; the sky colour is reached at up
// = 0.45, about 27 degrees above it.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    float t = smoothstep(0.0, 0.45, up);
    fragColor = vec4(mix(uHorizonColor, uSkyColor, t), 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix and the fog distance comes straight
// from aPosition.
const char* const kEffectsVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uFog;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vUv = aUv;
    vColor = aColor;
    float dist = length(aPosition - uCameraPos);
    vFog = uFog.x < 0.5 ? 1.0
         : uFog.x < 1.5 ? clamp((uFog.w - dist) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0)
         : uFog.x < 2.5 ? exp(-uFog.y * dist)
                        : exp(-(uFog.y * dist) * (uFog.y * dist));
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kEffectsFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uSprites;
uniform vec3 uFogColor;
uniform float uAdditive;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uSprites, vUv);
    // Additive light fades to nothing in fog; blended smoke and decals fade to the fog colour.
    if (uAdditive > 0.5) c.rgb *= vFog;
    else c.rgb = mix(uFogColor, c.rgb, vFog);
    fragColor = c;
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Glyph quads take only coverage from the red channel and keep the vertex colour; other quads
// multiply the vertex colour with the sprite.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
layout(location = 0) out vec4 fragColor;
void main() {
    if (vMode > 0.5) fragColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
    else fragColor = vColor * texture(uSprites, vUv);
}
)";

}  // namespace engine::render::shaders
