#pragma once
// GLSL ES 3.00 programs of the OpenGL ES 3 backend, kept as source text so the desktop build and
// the web build (WebGL 2) compile exactly the same shaders.
//
//   GlesProgram                  — one program per built-in shader, plus the sky box, the
//                                  depth-only shadow caster and the user interface
//   GlesProgramShaderName(p)     — the built-in shader name a program draws ("Standard", ...)
//   GlesVertexSource(p)          — complete vertex source, "#version 300 es" on its first line
//   GlesFragmentSource(p)        — complete fragment source
//   GlesAttribute                — fixed attribute locations of the mesh programs
//
// The mesh programs share one vertex and one fragment body; each program switches features on
// with a #define (lighting, toon ramp, tint, emission). Per-instance data arrive as attributes:
// the model matrix as four columns and a colour. Uniform names are the backend's contract with
// these sources: u_viewProjection, u_cameraPosition, u_sunDirection (the way light travels),
// u_sunColor, u_ambient, u_fogColor, u_fog (on, start, end), u_mainTexST (scale, offset),
// u_color, u_tint, u_colorAdd, u_emissionOn, u_emissionColor, u_mainTex, u_emissionMap; the lit
// programs add u_shadowMatrix (world to shadow map texture space), u_shadowNormalOffset,
// u_shadow (on, strength, soft, texel size) and u_shadowMap (a depth compare sampler); the sky
// adds u_skyInverseViewProjection and u_skyColor1..3. The shadow caster needs u_viewProjection
// (the sun's) alone. The UI program reads UIVertex as it is (position, source, uv, colour at
// the position, normal, uv and colour locations) and needs u_screenSize, u_mainTex and
// u_fontAtlas.

#include <string>
#include <string_view>

namespace Engine {

enum class GlesProgram : int {
  Standard = 0,
  UnlitColor,
  ToonSpecial,
  ParticlesUnlit,
  SkyboxPanoramic,
  ShadowCaster,
  UI,
};
inline constexpr int kGlesProgramCount = 7;

namespace GlesAttribute {
inline constexpr unsigned kPosition = 0;
inline constexpr unsigned kNormal = 1;
inline constexpr unsigned kUv = 2;
inline constexpr unsigned kModel0 = 3;  // then kModel0 + 1 .. kModel0 + 3 for the other columns
inline constexpr unsigned kColor = 7;
}  // namespace GlesAttribute

std::string_view GlesProgramShaderName(GlesProgram program);
std::string GlesVertexSource(GlesProgram program);
std::string GlesFragmentSource(GlesProgram program);

}  // namespace Engine
