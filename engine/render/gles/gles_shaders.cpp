/*
 * Builds the complete GLSL ES 3.00 source text for each built-in program; no GL call is made here.
 * A source is three pieces joined in a fixed order: the version line with the attribute locations,
 * the feature defines of the program, then a shared body whose #ifdef blocks those defines switch
 * on. The vertex and fragment functions choose bodies by the same enum value and must stay in
 * step, because the outputs of one stage have to match the inputs of the other when the program
 * links. No state is kept, so calls may come in any order.
 */
#include "engine/render/gles/gles_shaders.h"

namespace Engine {
namespace {

// The model matrix arrives as four column attributes, and the texture transform scales by xy
// before it offsets by zw. Worked example for the normals: a scale of (2, 1, 1) gives cofactor
// columns (1, 0, 0), (0, 2, 0), (0, 0, 2), so the normal (1, 1, 0) becomes (1, 2, 0) and leans
// away from the stretched axis, where the plain matrix would give (2, 1, 0). A scale that is zero
// on two axes makes the normal zero, hence the length test before dividing.
constexpr std::string_view kMeshVertexBody = R"glsl(
layout(location = A_POSITION) in vec3 a_position;
layout(location = A_NORMAL) in vec3 a_normal;
layout(location = A_UV) in vec2 a_uv;
layout(location = A_MODEL0) in vec4 a_model0;
layout(location = A_MODEL1) in vec4 a_model1;
layout(location = A_MODEL2) in vec4 a_model2;
layout(location = A_MODEL3) in vec4 a_model3;
layout(location = A_COLOR) in vec4 a_color;

uniform mat4 u_viewProjection;
uniform vec4 u_mainTexST;
#ifdef LIT
uniform mat4 u_shadowMatrix;
uniform float u_shadowNormalOffset;
out vec4 v_shadowCoord;
#endif

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;

void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // The cofactor matrix is the inverse transpose up to a factor, which the fragment shader
  // normalises away: squashed characters keep correct normals without an inverse per vertex.
  // Its sign follows the determinant, so mirrored objects are turned back outwards.
  vec3 c0 = model[0].xyz;
  vec3 c1 = model[1].xyz;
  vec3 c2 = model[2].xyz;
  vec3 n = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * a_normal;
  v_normal = dot(c0, cross(c1, c2)) < 0.0 ? -n : n;
  v_worldPosition = world.xyz;
  v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
  v_color = a_color;
#ifdef LIT
  // Looked up a little way out along the normal: a surface never shadows itself (acne), and
  // the push grows with the map's texels rather than with a depth bias that would lift
  // shadows off their casters.
  float len = length(v_normal);
  vec3 outward = len > 1e-6 ? v_normal / len : vec3(0.0);
  v_shadowCoord = u_shadowMatrix * vec4(world.xyz + outward * u_shadowNormalOffset, 1.0);
#endif
  gl_Position = u_viewProjection * world;
}
)glsl";

// Reads positions and model columns only, so instance colour never affects a shadow. The matrix
// uniform has the same name as in the mesh body, but here it has to hold the sun's view.
constexpr std::string_view kShadowCasterVertexBody = R"glsl(
layout(location = A_POSITION) in vec3 a_position;
layout(location = A_MODEL0) in vec4 a_model0;
layout(location = A_MODEL1) in vec4 a_model1;
layout(location = A_MODEL2) in vec4 a_model2;
layout(location = A_MODEL3) in vec4 a_model3;

uniform mat4 u_viewProjection;

void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  gl_Position = u_viewProjection * model * vec4(a_position, 1.0);
}
)glsl";

// Empty, yet needed: an ES program does not link without a fragment stage. Depth comes from
// rasterisation, and as nothing is discarded, a transparent texel casts as much shadow as a solid
// one.
constexpr std::string_view kShadowCasterFragmentBody = R"glsl(
precision mediump float;

// Depth only: the pass has no colour target.
void main() {}
)glsl";

constexpr std::string_view kMeshFragmentBody = R"glsl(
precision highp float;

in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_mainTex;
uniform sampler2D u_emissionMap;
uniform vec4 u_color;
uniform vec4 u_tint;
uniform vec4 u_colorAdd;
uniform float u_emissionOn;
uniform vec4 u_emissionColor;
uniform vec3 u_cameraPosition;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform vec3 u_fog;
#ifdef LIT
in vec4 v_shadowCoord;
uniform highp sampler2DShadow u_shadowMap;
uniform vec4 u_shadow;  // on, strength, soft, one texel of the map
#endif

out vec4 o_color;

float SunRamp(float facing) {
#ifdef TOON
  // Flat bands read as cartoon shading on the crowd and stay legible on a small screen.
  return facing > 0.5 ? 1.0 : (facing > 0.1 ? 0.6 : 0.3);
#else
  return facing;
#endif
}

#ifdef LIT
// 1 where the sun reaches, down to 1 - strength in full shadow. The hardware compares four
// texels and blends them (linear filtering), which already rounds the edge off; soft shadows
// average four such lookups a texel apart.
float SunVisibility() {
  if (u_shadow.x < 0.5) return 1.0;
  vec3 p = v_shadowCoord.xyz / v_shadowCoord.w;
  // Beyond the shadow box nothing is known: lit, rather than a hard edge in mid-air.
  if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0)))) return 1.0;
  float lit;
  if (u_shadow.z > 0.5) {
    float t = u_shadow.w;
    lit = texture(u_shadowMap, p + vec3(-t, -t, 0.0)) + texture(u_shadowMap, p + vec3(t, -t, 0.0)) +
          texture(u_shadowMap, p + vec3(-t, t, 0.0)) + texture(u_shadowMap, p + vec3(t, t, 0.0));
    lit *= 0.25;
  } else {
    lit = texture(u_shadowMap, p);
  }
  return mix(1.0, lit, u_shadow.y);
}
#endif

vec3 Fogged(vec3 rgb) {
  if (u_fog.x < 0.5) return rgb;
  // Distance rather than depth, so the fog does not move when the camera turns in place.
  float d = distance(v_worldPosition, u_cameraPosition);
  float amount = clamp((d - u_fog.y) / max(u_fog.z - u_fog.y, 1e-4), 0.0, 1.0);
  return mix(rgb, u_fogColor, amount);
}

void main() {
  vec4 albedo = u_color * texture(u_mainTex, v_uv) * v_color;
#ifdef TINT
  albedo *= u_tint;
#endif
  vec3 rgb = albedo.rgb;
#ifdef LIT
  float len = length(v_normal);
  vec3 normal = len > 1e-6 ? v_normal / len : vec3(0.0, 1.0, 0.0);
  float facing = max(dot(normal, -u_sunDirection), 0.0);
  rgb *= u_ambient + u_sunColor * (SunRamp(facing) * SunVisibility());
#endif
#ifdef TOON
  rgb += u_colorAdd.rgb;
#endif
#ifdef EMISSION
  rgb += u_emissionOn * u_emissionColor.rgb * texture(u_emissionMap, v_uv).rgb;
#endif
  o_color = vec4(Fogged(rgb), albedo.a);
}
)glsl";

// Draw exactly three vertices: IDs 0, 1 and 2 give the corners in the order listed. Depth lands on
// the far plane, so a strict less-than test against a buffer cleared to 1 would reject it. The
// matrix must leave out the camera's translation, since the result is used as a direction from the
// origin. Its w is divided out per fragment, because only the undivided value interpolates
// linearly.
constexpr std::string_view kSkyVertexBody = R"glsl(
uniform mat4 u_skyInverseViewProjection;

out vec4 v_direction;

void main() {
  // One triangle that covers the screen, (-1, -1), (3, -1), (-1, 3): no vertex buffer needed.
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(corner, 1.0, 1.0);
  v_direction = u_skyInverseViewProjection * vec4(corner, 1.0, 1.0);
}
)glsl";

// Up and down are never both above zero, so the three weights stay non-negative and sum to 1. At y
// = 0.5 the zenith weighs 0.75 and the horizon 0.25; at y = -0.5 the ground already weighs 0.9375.
// Clamping y keeps rounding from pushing asin out of its domain, and the test on x and z avoids
// atan(0, 0), which is undefined. Looking along +z samples the middle column, u = 0.5.
constexpr std::string_view kSkyFragmentBody = R"glsl(
precision highp float;

in vec4 v_direction;

uniform sampler2D u_mainTex;
uniform vec4 u_skyColor1;
uniform vec4 u_skyColor2;
uniform vec4 u_skyColor3;

out vec4 o_color;

const float kPi = 3.14159265;

// Ground below, horizon in a band round the eye, zenith above. The outer colours take over
// quickly away from the horizon, so a view tilted down on the level still shows each of them.
vec3 Gradient(float y) {
  float up = 1.0 - pow(1.0 - clamp(y, 0.0, 1.0), 2.0);
  float down = 1.0 - pow(1.0 - clamp(-y, 0.0, 1.0), 4.0);
  return u_skyColor1.rgb * down + u_skyColor2.rgb * (1.0 - up - down) + u_skyColor3.rgb * up;
}

void main() {
  vec3 d = normalize(v_direction.xyz / v_direction.w);
  float y = clamp(d.y, -1.0, 1.0);
  // Equirectangular: the bottom row is straight down, the middle row the horizon, the top row
  // straight up. Rows are kept half a texel inside so the poles never blend with each other.
  float halfTexel = 0.5 / float(textureSize(u_mainTex, 0).y);
  float around = abs(d.x) + abs(d.z) > 1e-6 ? atan(d.x, d.z) : 0.0;
  float row = clamp(asin(y) / kPi + 0.5, halfTexel, 1.0 - halfTexel);
  vec2 uv = vec2(around / (2.0 * kPi) + 0.5, row);
  // Level 0 only: the seam of atan would otherwise pick the smallest mip in a line of pixels.
  vec3 panorama = textureLod(u_mainTex, uv, 0.0).rgb;
  o_color = vec4(panorama * Gradient(y), 1.0);
}
)glsl";

// The user interface: screen pixels to clip space, each vertex sampling what UIVertex::source
// names. The font atlas holds coverage in its one channel, which becomes the alpha of white.
constexpr std::string_view kUIVertexBody = R"glsl(
layout(location = A_POSITION) in vec2 a_position;
layout(location = A_NORMAL) in uint a_source;
layout(location = A_UV) in vec2 a_uv;
layout(location = A_COLOR) in vec4 a_color;

uniform vec2 u_screenSize;

out vec2 v_uv;
out vec4 v_color;
flat out uint v_source;

void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_source = a_source;
  gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)glsl";

// Any source other than 1 or 2 leaves white, so the vertex colour shows alone. Glyph coverage
// scales only alpha: coverage 0.5 under a vertex alpha of 0.8 gives 0.4 with the colour unchanged,
// which calls for blending by source alpha, not premultiplied. The source is flat, taken from one
// vertex of each triangle, so all three should agree.
constexpr std::string_view kUIFragmentBody = R"glsl(
precision mediump float;

uniform sampler2D u_mainTex;
uniform sampler2D u_fontAtlas;

in vec2 v_uv;
in vec4 v_color;
flat in uint v_source;
out vec4 o_color;

void main() {
  vec4 sampled = vec4(1.0);
  if (v_source == 1u) sampled = texture(u_mainTex, v_uv);
  else if (v_source == 2u) sampled = vec4(1.0, 1.0, 1.0, texture(u_fontAtlas, v_uv).r);
  o_color = sampled * v_color;
}
)glsl";

// Has to come first in the joined source: the version directive must stand on the first line, and
// the bodies open with a line break.
std::string Preamble(bool fragment) {
  std::string s = "#version 300 es\n";
  if (!fragment) {
    s += "#define A_POSITION " + std::to_string(GlesAttribute::kPosition) + "\n";
    // The UI body reads its unsigned source through this same location, so its vertex layout must
    // supply an integer attribute there, while the mesh layout supplies floats.
    s += "#define A_NORMAL " + std::to_string(GlesAttribute::kNormal) + "\n";
    s += "#define A_UV " + std::to_string(GlesAttribute::kUv) + "\n";
    // The four columns take consecutive locations from kModel0 up, so no other attribute of the
    // mesh layout may use the next three numbers.
    for (unsigned i = 0; i < 4; ++i)
      s += "#define A_MODEL" + std::to_string(i) + " " + std::to_string(GlesAttribute::kModel0 + i) + "\n";
    s += "#define A_COLOR " + std::to_string(GlesAttribute::kColor) + "\n";
  }
  return s;
}

// Both stages must receive the same defines: v_shadowCoord exists only under LIT, and a fragment
// stage reading it without a vertex stage writing it would not link. An empty result on the mesh
// bodies means colour times texture times instance colour, with fog still applied.
std::string Features(GlesProgram program) {
  switch (program) {
    case GlesProgram::Standard:
      return "#define LIT 1\n#define EMISSION 1\n";
    case GlesProgram::ToonSpecial:
      return "#define LIT 1\n#define TOON 1\n#define EMISSION 1\n";
    case GlesProgram::ParticlesUnlit:
      return "#define TINT 1\n";
    case GlesProgram::UnlitColor:
    case GlesProgram::SkyboxPanoramic:
    case GlesProgram::ShadowCaster:
    case GlesProgram::UI:
      return "";
  }
  return "";
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run and callers may keep
// them.
std::string_view GlesProgramShaderName(GlesProgram program) {
  switch (program) {
    case GlesProgram::Standard:
      return "Standard";
    case GlesProgram::UnlitColor:
      return "Unlit/Color";
    case GlesProgram::ToonSpecial:
      return "Toon/Special";
    case GlesProgram::ParticlesUnlit:
      return "Particles/Unlit";
    case GlesProgram::SkyboxPanoramic:
      return "Skybox/Panoramic";
    case GlesProgram::ShadowCaster:
      return "Shadow caster";
    case GlesProgram::UI:
      return "UI";
  }
  return "Standard";
}

// The mesh body is the default, and at most one of the tests below replaces it. A new program with
// its own body needs a matching line in the fragment function too.
std::string GlesVertexSource(GlesProgram program) {
  std::string_view body = kMeshVertexBody;
  if (program == GlesProgram::SkyboxPanoramic) body = kSkyVertexBody;
  if (program == GlesProgram::ShadowCaster) body = kShadowCasterVertexBody;
  if (program == GlesProgram::UI) body = kUIVertexBody;
  return Preamble(false) + Features(program) + std::string(body);
}

std::string GlesFragmentSource(GlesProgram program) {
  std::string_view body = kMeshFragmentBody;
  if (program == GlesProgram::SkyboxPanoramic) body = kSkyFragmentBody;
  if (program == GlesProgram::ShadowCaster) body = kShadowCasterFragmentBody;
  if (program == GlesProgram::UI) body = kUIFragmentBody;
  // Features precede the body because its #ifdef blocks are resolved from top to bottom; a define
  // placed after them would have no effect.
  return Preamble(true) + Features(program) + std::string(body);
}

}  // namespace Engine
