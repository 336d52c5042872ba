#include "engine/render/gles/gles_backend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <unordered_map>

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/gles/gles_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/shadow_footprint.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {
namespace {

// Vertices and instances go to the GPU exactly as the engine stores them, with no repacking.
static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "MeshVertex must stay tightly packed");
static_assert(offsetof(MeshVertex, normal) == 3 * sizeof(float));
static_assert(offsetof(MeshVertex, uv) == 6 * sizeof(float));
static_assert(sizeof(InstanceData) == 20 * sizeof(float), "InstanceData must stay tightly packed");
static_assert(offsetof(InstanceData, color) == 16 * sizeof(float));
static_assert(sizeof(UIVertex) == 9 * sizeof(float), "UIVertex must stay tightly packed");
static_assert(sizeof(UISource) == sizeof(uint32_t));

// A mesh or texture nobody drew for this many frames is freed (uploaded again if it comes back),
// so objects that code creates and drops do not pile up on the GPU.
constexpr uint64_t kUnusedFramesBeforeFree = 600;
constexpr uint64_t kSweepEveryFrames = 120;
constexpr GLsizeiptr kMinInstanceBytes = 64 * 1024;

constexpr int kMainTextureUnit = 0;
constexpr int kEmissionTextureUnit = 1;
constexpr int kFontTextureUnit = 1;  // the UI program has no emission map
constexpr int kShadowTextureUnit = 2;

// One map covers the whole shadow box: at the default distance of 40 a texel is about 4 cm,
// well under a character's width, and the map costs 4 MB.
constexpr int kShadowMapSize = 1024;
// Receivers look the map up this many texels out along their normal, which keeps lit faces
// free of acne without a depth bias large enough to detach shadows from their casters.
constexpr float kShadowNormalOffsetTexels = 1.5f;
// Depth pass offset: grows with the slope of the caster, where one texel spans most depth.
constexpr float kShadowSlopeBias = 2.0f;
constexpr float kShadowConstantBias = 4.0f;
// A caster batch's instances that reach the drawn part of the map go in runs of neighbours,
// one draw each; past this many runs the last one spans the rest, gaps and all.
constexpr int kMostShadowRunsPerBatch = 8;

struct Program {
  GLuint id = 0;
  GLint viewProjection = -1;
  GLint cameraPosition = -1;
  GLint sunDirection = -1;
  GLint sunColor = -1;
  GLint ambient = -1;
  GLint fogColor = -1;
  GLint fog = -1;
  GLint mainTexST = -1;
  GLint color = -1;
  GLint tint = -1;
  GLint colorAdd = -1;
  GLint emissionOn = -1;
  GLint emissionColor = -1;
  GLint skyInverseViewProjection = -1;
  std::array<GLint, 3> skyColors{-1, -1, -1};
  GLint shadowMatrix = -1;
  GLint shadowNormalOffset = -1;
  GLint shadow = -1;
  GLint screenSize = -1;
  // What the program's uniforms hold now: the frame they were sent for and the material.
  uint64_t frameStamp = 0;
  bool shadowReceiving = false;
  int32_t materialId = 0;
  uint32_t materialRevision = 0;  // materials start at revision 1, so 0 matches none
};

struct MeshEntry {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  // What was uploaded: a different mesh at a recycled address does not match.
  const MeshVertex* source = nullptr;
  std::size_t vertexCount = 0;
  std::size_t sourceIndexCount = 0;
  uint64_t lastUsed = 0;
};

struct TextureEntry {
  GLuint id = 0;
  uint32_t revision = 0;
  uint64_t lastUsed = 0;
};

// A tri-state switch: unknown at the start of a frame, since other code may share the context.
struct GlSwitch {
  int state = -1;
  bool Set(bool on) {
    if (state == static_cast<int>(on)) return false;
    state = on;
    return true;
  }
};

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  GLsizei written = 0;
  if (program) {
    glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), &written, log.data());
  } else {
    glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), &written, log.data());
  }
  log.resize(static_cast<std::size_t>(std::max(written, 0)));
  return log.empty() ? "(no info log)" : log;
}

GLuint CompileShader(GLenum kind, const std::string& source, std::string_view name, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = "GlesRenderBackend cannot compile the " +
          std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of \"" +
          std::string(name) + "\": " + InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

bool BuildProgram(GlesProgram which, Program& out, std::string& error) {
  const std::string_view name = GlesProgramShaderName(which);
  const GLuint vs = CompileShader(GL_VERTEX_SHADER, GlesVertexSource(which), name, error);
  if (!vs) return false;
  const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, GlesFragmentSource(which), name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDetachShader(id, vs);
  glDetachShader(id, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error =
        "GlesRenderBackend cannot link the program of \"" + std::string(name) + "\": " + InfoLog(id, true);
    glDeleteProgram(id);
    return false;
  }
  out.id = id;
  auto at = [id](const char* uniform) { return glGetUniformLocation(id, uniform); };
  out.viewProjection = at("u_viewProjection");
  out.cameraPosition = at("u_cameraPosition");
  out.sunDirection = at("u_sunDirection");
  out.sunColor = at("u_sunColor");
  out.ambient = at("u_ambient");
  out.fogColor = at("u_fogColor");
  out.fog = at("u_fog");
  out.mainTexST = at("u_mainTexST");
  out.color = at("u_color");
  out.tint = at("u_tint");
  out.colorAdd = at("u_colorAdd");
  out.emissionOn = at("u_emissionOn");
  out.emissionColor = at("u_emissionColor");
  out.skyInverseViewProjection = at("u_skyInverseViewProjection");
  out.skyColors = {at("u_skyColor1"), at("u_skyColor2"), at("u_skyColor3")};
  out.shadowMatrix = at("u_shadowMatrix");
  out.shadowNormalOffset = at("u_shadowNormalOffset");
  out.shadow = at("u_shadow");
  out.screenSize = at("u_screenSize");
  glUseProgram(id);
  glUniform1i(at("u_mainTex"), kMainTextureUnit);
  glUniform1i(at("u_emissionMap"), kEmissionTextureUnit);
  glUniform1i(at("u_shadowMap"), kShadowTextureUnit);
  glUniform1i(at("u_fontAtlas"), kFontTextureUnit);
  return true;
}

const Color* FindColor(const Material& m, std::string_view name) {
  for (const MaterialColor& c : m.Colors())
    if (c.name == name) return &c.value;
  return nullptr;
}

// Colours that multiply must default to white when a material never set them; GetColor's
// black would blank the whole object.
Color ColorOrWhite(const Material& m, std::string_view name) {
  const Color* c = FindColor(m, name);
  return c ? *c : Color::White();
}

// The toon surface colour is its tint: the ambiance writes the special colour to both the main
// colour and the tint, and its debug colours to the tint alone, so multiplying the two would
// square the colour. A toon material that never set a tint shows its main colour.
Color ToonSurfaceColor(const Material& m) {
  const Color* tint = FindColor(m, "_TintColor");
  return tint ? *tint : m.Color();
}

GlesProgram MeshProgramFor(const std::string& shaderName) {
  for (GlesProgram p : {GlesProgram::UnlitColor, GlesProgram::ToonSpecial, GlesProgram::ParticlesUnlit})
    if (shaderName == GlesProgramShaderName(p)) return p;
  return GlesProgram::Standard;
}

// Uniforms go up as arrays read from memory in place: in the browser a float passed as an
// argument becomes a new JavaScript number, a hundred of them a frame for the collector.
void SetUniform(GLint location, float x) {
  glUniform1fv(location, 1, &x);
}
void SetUniform(GLint location, const Vector2& v) {
  glUniform2fv(location, 1, glm::value_ptr(v));
}
void SetUniform(GLint location, const Vector3& v) {
  glUniform3fv(location, 1, glm::value_ptr(v));
}
void SetUniform(GLint location, const Vector4& v) {
  glUniform4fv(location, 1, glm::value_ptr(v));
}

void SetColorUniform(GLint location, const Color& c) {
  SetUniform(location, Vector4(c.r, c.g, c.b, c.a));
}

void FreeMesh(MeshEntry& e) {
  glDeleteVertexArrays(1, &e.vao);
  glDeleteBuffers(1, &e.vertexBuffer);
  glDeleteBuffers(1, &e.indexBuffer);
  e = {};
}

}  // namespace

// A batch of the frame, kept until EndFrame: with shadows on, the sun's depth pass needs every
// caster before the first colour is drawn.
struct RecordedBatch {
  DrawBatch batch;
  GlesProgram which = GlesProgram::Standard;
  GLsizeiptr offset = 0;  // where its instances sit in this frame's stream
  bool blended = false;
  bool casts = false;
  bool receives = false;  // lit by the sun through the shadow map
};

struct GlesRenderBackend::Gpu {
  std::array<Program, kGlesProgramCount> programs;
  GLuint skyVao = 0;
  GLuint instanceBuffer = 0;
  GLsizeiptr instanceCapacity = 0;
  GLuint whiteTexture = 0;
  GLuint shadowMap = 0;
  GLuint shadowFramebuffer = 0;
  bool shadowMapReady = false;
  bool shadowMapBroken = false;
  // A mesh or texture freed for want of use comes back when something draws it again, as
  // effects seen now and then do: its entry comes from the recycled blocks, not the heap.
  template <class Key, class Entry>
  using Cache = std::unordered_map<Key, Entry, std::hash<Key>, std::equal_to<Key>,
                                   RecycledAllocator<std::pair<const Key, Entry>>>;
  Cache<const Mesh*, MeshEntry> meshes;
  Cache<int32_t, TextureEntry> textures;

  // The user interface: its mesh streams into buffers that keep their size, and the font
  // atlas's pages stay on the GPU, updated by their changed regions.
  const UIMesh* ui = nullptr;
  Font* uiFont = nullptr;
  GLuint uiVao = 0;
  GLuint uiVertexBuffer = 0;
  GLuint uiIndexBuffer = 0;
  GLsizeiptr uiVertexCapacity = 0;
  GLsizeiptr uiIndexCapacity = 0;
  const Font* fontPagesOf = nullptr;
  std::vector<GLuint> fontPages;

  uint64_t frame = 0;
  Matrix4 viewProjection{1.0f};
  FrameView view;
  bool drawScene = false;
  std::vector<RecordedBatch> recorded;
  bool shadowsOn = false;  // this frame's
  Matrix4 sunViewProjection{1.0f};
  Matrix4 shadowMatrix{1.0f};
  float shadowNormalOffset = 0;

  GLuint boundProgram = 0;
  GLuint boundVao = 0;
  int activeUnit = -1;
  std::array<GLuint, 3> boundTextures{0, 0, 0};
  GlSwitch blend, depthTest, depthWrite, cull, mirrored;
  bool errorReported = false;

  bool Build(std::string& error);
  void Release();
  void ForgetState();
  void Begin(const FrameView& frameView, bool scene);
  void Record(const DrawBatch& batch, RenderStats& stats);
  void End(RenderStats& stats);
  void StreamFrameInstances();
  bool PrepareShadowMap();
  void FitSunView();
  bool ShadowPass(RenderStats& stats);
  void DrawReaching(const MeshEntry& mesh, const RecordedBatch& r, const ShadowFootprint& footprint,
                    RenderStats& stats);
  void DrawRange(const MeshEntry& mesh, const RecordedBatch& r, std::size_t first, std::size_t end,
                 RenderStats& stats);
  void MainPass(RenderStats& stats);
  void DrawSky(const Material& sky);
  void UIPass(RenderStats& stats);
  void UploadFontPages();
  void ReleaseFontPages();
  void Draw(const RecordedBatch& r, RenderStats& stats);
  void PointInstances(GLsizeiptr offset);
  // One instanced draw of a recorded batch's mesh, with the state already set.
  void DrawInstances(const MeshEntry& mesh, const RecordedBatch& r, RenderStats& stats);
  void Finish();

  void UseProgram(const Program& p);
  void BindVao(GLuint vao);
  void BindTexture(int unit, GLuint id);
  void SetBlend(bool on);
  void SetDepth(bool test, bool write);
  void SetCull(bool on);
  void SendFrameUniforms(Program& p);
  void SendShadowSwitch(Program& p, bool receives);
  void SendMaterialUniforms(Program& p, const Material& m, GlesProgram which);
  const MeshEntry& MeshFor(const Mesh& mesh);
  GLuint TextureFor(const Texture* texture);
  void Sweep();
};

bool GlesRenderBackend::Gpu::Build(std::string& error) {
  for (int i = 0; i < kGlesProgramCount; ++i)
    if (!BuildProgram(static_cast<GlesProgram>(i), programs[static_cast<std::size_t>(i)], error))
      return false;
  glGenVertexArrays(1, &skyVao);
  glGenBuffers(1, &instanceBuffer);
  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVertexBuffer);
  glGenBuffers(1, &uiIndexBuffer);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer);
  constexpr auto kUIStride = static_cast<GLsizei>(sizeof(UIVertex));
  glEnableVertexAttribArray(GlesAttribute::kPosition);
  glVertexAttribPointer(GlesAttribute::kPosition, 2, GL_FLOAT, GL_FALSE, kUIStride,
                        reinterpret_cast<const void*>(offsetof(UIVertex, position)));
  glEnableVertexAttribArray(GlesAttribute::kNormal);
  glVertexAttribIPointer(GlesAttribute::kNormal, 1, GL_UNSIGNED_INT, kUIStride,
                         reinterpret_cast<const void*>(offsetof(UIVertex, source)));
  glEnableVertexAttribArray(GlesAttribute::kUv);
  glVertexAttribPointer(GlesAttribute::kUv, 2, GL_FLOAT, GL_FALSE, kUIStride,
                        reinterpret_cast<const void*>(offsetof(UIVertex, uv)));
  glEnableVertexAttribArray(GlesAttribute::kColor);
  glVertexAttribPointer(GlesAttribute::kColor, 4, GL_FLOAT, GL_FALSE, kUIStride,
                        reinterpret_cast<const void*>(offsetof(UIVertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer);
  glBindVertexArray(0);
  glGenTextures(1, &whiteTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The lit programs' shadow sampler always has a depth texture to compare against, shadows on
  // or off: WebGL refuses draws whose shadow sampler sees anything else. Its full size comes
  // with the first shadowed frame.
  glGenTextures(1, &shadowMap);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Linear filtering blends four comparisons: a free, slightly soft edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ForgetState();
  return true;
}

void GlesRenderBackend::Gpu::Release() {
  for (Program& p : programs)
    if (p.id) glDeleteProgram(p.id);
  for (auto& [mesh, entry] : meshes) FreeMesh(entry);
  for (auto& [id, entry] : textures) glDeleteTextures(1, &entry.id);
  meshes.clear();
  textures.clear();
  if (skyVao) glDeleteVertexArrays(1, &skyVao);
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  if (shadowMap) glDeleteTextures(1, &shadowMap);
  if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
  if (uiVao) glDeleteVertexArrays(1, &uiVao);
  if (uiVertexBuffer) glDeleteBuffers(1, &uiVertexBuffer);
  if (uiIndexBuffer) glDeleteBuffers(1, &uiIndexBuffer);
  uiVao = uiVertexBuffer = uiIndexBuffer = 0;
  uiVertexCapacity = uiIndexCapacity = 0;
  ReleaseFontPages();
  programs = {};
  skyVao = instanceBuffer = whiteTexture = shadowMap = shadowFramebuffer = 0;
  shadowMapReady = false;
}

void GlesRenderBackend::Gpu::ForgetState() {
  boundProgram = 0;
  boundVao = 0;
  activeUnit = -1;
  boundTextures = {0, 0, 0};
  blend = depthTest = depthWrite = cull = mirrored = GlSwitch{};
  // Bindings made by anyone else between frames are unknown: rebind what each draw needs.
  glUseProgram(0);
  glBindVertexArray(0);
}

void GlesRenderBackend::Gpu::UseProgram(const Program& p) {
  if (boundProgram == p.id) return;
  boundProgram = p.id;
  glUseProgram(p.id);
}

void GlesRenderBackend::Gpu::BindVao(GLuint vao) {
  if (boundVao == vao) return;
  boundVao = vao;
  glBindVertexArray(vao);
}

// Leaves the unit active as well: an upload right after binding must land on this texture.
void GlesRenderBackend::Gpu::BindTexture(int unit, GLuint id) {
  auto& bound = boundTextures[static_cast<std::size_t>(unit)];
  if (bound == id && activeUnit == unit) return;
  if (activeUnit != unit) {
    activeUnit = unit;
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  }
  if (bound != id) {
    bound = id;
    glBindTexture(GL_TEXTURE_2D, id);
  }
}

void GlesRenderBackend::Gpu::SetBlend(bool on) {
  if (blend.Set(on)) on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

void GlesRenderBackend::Gpu::SetDepth(bool test, bool write) {
  if (depthTest.Set(test)) test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  if (depthWrite.Set(write)) glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlesRenderBackend::Gpu::SetCull(bool on) {
  if (cull.Set(on)) on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}

void GlesRenderBackend::Gpu::Begin(const FrameView& frameView, bool scene) {
  ++frame;
  view = frameView;
  viewProjection = frameView.projection * frameView.view;
  drawScene = scene;
  recorded.clear();
  ui = nullptr;
  uiFont = nullptr;
}

void GlesRenderBackend::Gpu::Record(const DrawBatch& batch, RenderStats& stats) {
  if (!batch.mesh || !batch.material || batch.instances.empty()) return;
  ++stats.batches;
  stats.instances += static_cast<int>(batch.instances.size());
  RecordedBatch& r = recorded.emplace_back();
  r.batch = batch;
  r.which = MeshProgramFor(batch.material->Shader().ShaderName());
  const bool particles = r.which == GlesProgram::ParticlesUnlit;
  r.blended = particles || batch.material->renderQueue >= Material::kTransparentQueue;
  r.casts = !r.blended;
  r.receives = !r.blended && (r.which == GlesProgram::Standard || r.which == GlesProgram::ToonSpecial);
}

void GlesRenderBackend::Gpu::End(RenderStats& stats) {
  ForgetState();
  shadowsOn = false;
  if (drawScene && !recorded.empty()) {
    StreamFrameInstances();
    shadowsOn = view.shadow.enabled && view.sun.enabled && PrepareShadowMap();
    if (shadowsOn) shadowsOn = ShadowPass(stats);
  }
  MainPass(stats);
  if (drawScene && ui) UIPass(stats);
  Finish();
}

// Every batch's instances go up before any draw, in one fresh store: both passes read them,
// and renewing the store halfway would lose the slices already written.
void GlesRenderBackend::Gpu::StreamFrameInstances() {
  GLsizeiptr total = 0;
  for (const RecordedBatch& r : recorded) total += static_cast<GLsizeiptr>(r.batch.instances.size_bytes());
  if (total > instanceCapacity) instanceCapacity = std::max({kMinInstanceBytes, total, instanceCapacity * 2});
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // A fresh store for this frame: last frame's draws may still be reading the old one.
  glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
  GLsizeiptr cursor = 0;
  for (RecordedBatch& r : recorded) {
    const auto bytes = static_cast<GLsizeiptr>(r.batch.instances.size_bytes());
    glBufferSubData(GL_ARRAY_BUFFER, cursor, bytes, r.batch.instances.data());
    r.offset = cursor;
    cursor += bytes;
  }
}

bool GlesRenderBackend::Gpu::PrepareShadowMap() {
  if (shadowMapReady) return true;
  if (shadowMapBroken) return false;
  BindTexture(kShadowTextureUnit, shadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glGenFramebuffers(1, &shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // Without a depth target the frame draws unshadowed rather than not at all.
    shadowMapBroken = true;
    Log::Error("GlesRenderBackend: the shadow map cannot be drawn into; shadows are off");
    return false;
  }
  shadowMapReady = true;
  return true;
}

// An orthographic box along the sun, ShadowDistance wide, deep and high, centred halfway along
// the camera's view: what the camera looks at, at the distances where shadows read.
void GlesRenderBackend::Gpu::FitSunView() {
  const float distance = std::max(view.shadow.distance, 1.0f);
  const float length = glm::length(view.sun.direction);
  const Vector3 sun = length > 1e-6f ? view.sun.direction / length : Vector3(0, -1, 0);
  Vector3 forward = Vector3(glm::inverse(view.view) * Vector4(0, 0, 1, 0));
  forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vector3(0, 0, 1);
  const Vector3 centre = view.cameraPosition + forward * (distance * 0.5f);
  const Vector3 up = std::fabs(sun.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // The box reaches a whole distance towards the sun, so tall casters beyond it still cast.
  const Matrix4 sunView = glm::lookAtLH(centre - sun * distance, centre, up);
  const float half = distance * 0.5f;
  Matrix4 projection = glm::orthoLH_NO(-half, half, -half, half, 0.0f, distance * 2.0f);
  // Whole texels only: as the camera moves, shadow edges stay put instead of crawling.
  const Vector4 origin = projection * sunView * Vector4(0, 0, 0, 1);
  const float texelsPerUnit = static_cast<float>(kShadowMapSize) * 0.5f;
  const Vector2 atTexels = Vector2(origin.x, origin.y) * texelsPerUnit;
  const Vector2 shift = (glm::round(atTexels) - atTexels) / texelsPerUnit;
  projection[3][0] += shift.x;
  projection[3][1] += shift.y;
  sunViewProjection = projection * sunView;
  const Matrix4 toTexture = glm::scale(glm::translate(Matrix4(1.0f), Vector3(0.5f)), Vector3(0.5f));
  shadowMatrix = toTexture * sunViewProjection;
  shadowNormalOffset = kShadowNormalOffsetTexels * distance / static_cast<float>(kShadowMapSize);
}

// False, drawing nothing, when nothing that shows shadows meets the box: the frame is lit as the
// map would have left it.
bool GlesRenderBackend::Gpu::ShadowPass(RenderStats& stats) {
  FitSunView();
  ShadowFootprint footprint(sunViewProjection, kShadowMapSize);
  for (const RecordedBatch& r : recorded) {
    if (!r.receives) continue;
    const Mesh& m = *r.batch.mesh;
    const Vector3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
    for (const InstanceData& i : r.batch.instances)
      footprint.AddReceiver(Vector3(i.model * Vector4(centre, 1)),
                            m.BoundingRadius() * Math::LargestScale(i.model));
  }
  if (footprint.Empty()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  // The whole map's viewport keeps its texel grid; the scissor keeps the clear and the casters
  // to the part receivers read. Texels outside it keep an older frame's depths, read by no one.
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  const TexelRect rect = footprint.Texels();
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.x0, rect.y0, rect.Width(), rect.Height());
  SetDepth(true, true);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_LESS);
  SetBlend(false);
  // Both sides cast: thin or open meshes would otherwise let light through, and the winding
  // seen from the sun says nothing about which side faces the camera.
  SetCull(false);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kShadowSlopeBias, kShadowConstantBias);
  Program& p = programs[static_cast<std::size_t>(GlesProgram::ShadowCaster)];
  UseProgram(p);
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(sunViewProjection));
  for (const RecordedBatch& r : recorded) {
    if (!r.casts) continue;
    const MeshEntry& mesh = MeshFor(*r.batch.mesh->ShadowCaster());
    if (mesh.indexCount > 0) DrawReaching(mesh, r, footprint, stats);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  return true;
}

// The batch's instances that reach the footprint, as runs of neighbours in the shared stream:
// a crowd far from the lit part of the level costs the pass nothing.
void GlesRenderBackend::Gpu::DrawReaching(const MeshEntry& mesh, const RecordedBatch& r,
                                          const ShadowFootprint& footprint, RenderStats& stats) {
  const Mesh& m = *r.batch.mesh;
  const Vector3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
  const std::span<const InstanceData> instances = r.batch.instances;
  constexpr std::size_t kNone = SIZE_MAX;
  std::size_t first = kNone, last = 0;
  int runs = 0;
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const Matrix4& model = instances[i].model;
    if (!footprint.Reaches(Vector3(model * Vector4(centre, 1)),
                           m.BoundingRadius() * Math::LargestScale(model)))
      continue;
    if (first != kNone && i != last + 1 && runs + 1 < kMostShadowRunsPerBatch) {
      DrawRange(mesh, r, first, last + 1, stats);
      ++runs;
      first = kNone;
    }
    if (first == kNone) first = i;
    last = i;
  }
  if (first != kNone) DrawRange(mesh, r, first, last + 1, stats);
}

void GlesRenderBackend::Gpu::DrawRange(const MeshEntry& mesh, const RecordedBatch& r, std::size_t first,
                                       std::size_t end, RenderStats& stats) {
  BindVao(mesh.vao);
  PointInstances(r.offset + static_cast<GLsizeiptr>(first * sizeof(InstanceData)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(end - first));
  ++stats.drawCalls;
}

void GlesRenderBackend::Gpu::MainPass(RenderStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, std::max(view.width, 1), std::max(view.height, 1));
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  depthWrite = GlSwitch{};
  // The colour as an array, as the uniforms are.
  const Vector4 clearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
  glClearBufferfv(GL_COLOR, 0, glm::value_ptr(clearColor));
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The screen stays opaque whatever the shaders' alpha: a compositor would otherwise show
  // the desktop through translucent pixels, and screenshots would come out see-through.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glDepthFunc(GL_LESS);
  // Primitives wind clockwise seen from the front, and the camera's projection does not mirror.
  glFrontFace(GL_CW);
  mirrored.Set(false);
  glCullFace(GL_BACK);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  if (!drawScene) return;
  // The sky comes after what is opaque and before what blends over it, behind everything by
  // its depth: only the pixels nothing covers pay for its shader, where drawn first the board
  // and the crowd painted over half a screen of it.
  bool skyDone = !view.skybox;
  const auto sky = [&] {
    if (skyDone) return;
    skyDone = true;
    DrawSky(*view.skybox);
    ++stats.drawCalls;
  };
  if (!recorded.empty()) BindTexture(kShadowTextureUnit, shadowMap);
  for (const RecordedBatch& r : recorded) {
    if (r.blended) sky();
    Draw(r, stats);
  }
  sky();
}

void GlesRenderBackend::Gpu::DrawSky(const Material& sky) {
  Program& p = programs[static_cast<std::size_t>(GlesProgram::SkyboxPanoramic)];
  // Rotation only: the sky is infinitely far, so the camera's position must not move it.
  const Matrix4 rotation = Matrix4(glm::mat3(view.view));
  const Matrix4 inverse = glm::inverse(view.projection * rotation);
  const GLuint texture = TextureFor(sky.GetTexture("_MainTex"));
  UseProgram(p);
  glUniformMatrix4fv(p.skyInverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
  SetColorUniform(p.skyColors[0], ColorOrWhite(sky, "_SkyColor1"));
  SetColorUniform(p.skyColors[1], ColorOrWhite(sky, "_SkyColor2"));
  SetColorUniform(p.skyColors[2], ColorOrWhite(sky, "_SkyColor3"));
  BindTexture(kMainTextureUnit, texture);
  SetBlend(false);
  // At the far plane: it shows where the depth buffer is still clear.
  SetDepth(true, false);
  glDepthFunc(GL_LEQUAL);
  SetCull(false);
  BindVao(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LESS);
}

void GlesRenderBackend::Gpu::UIPass(RenderStats& stats) {
  const UIMesh& mesh = *ui;
  if (mesh.Indices().empty()) return;
  UploadFontPages();
  Program& p = programs[static_cast<std::size_t>(GlesProgram::UI)];
  UseProgram(p);
  SetUniform(p.screenSize, Vector2(static_cast<float>(std::max(view.width, 1)),
                                   static_cast<float>(std::max(view.height, 1))));
  SetBlend(true);
  SetDepth(false, false);
  SetCull(false);
  BindVao(uiVao);
  // Fresh stores each frame, grown by doubling: last frame's draws may still read the old ones.
  auto stream = [](GLenum target, GLsizeiptr bytes, GLsizeiptr& capacity, const void* data) {
    if (bytes > capacity) capacity = std::max({kMinInstanceBytes, bytes, capacity * 2});
    glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, bytes, data);
  };
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer);
  stream(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(UIVertex)),
         uiVertexCapacity, mesh.Vertices().data());
  stream(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
         uiIndexCapacity, mesh.Indices().data());
  for (const UIBatch& run : mesh.Batches()) {
    if (run.indexCount == 0) continue;
    const auto page = static_cast<std::size_t>(run.fontPage);
    const GLuint glyphs = run.fontPage >= 0 && page < fontPages.size() ? fontPages[page] : whiteTexture;
    BindTexture(kMainTextureUnit, TextureFor(run.texture));
    BindTexture(kFontTextureUnit, glyphs);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
  }
}

// A new page goes up whole; after that only what was baked since the last upload.
void GlesRenderBackend::Gpu::UploadFontPages() {
  if (!uiFont) return;
  if (fontPagesOf != uiFont) {
    ReleaseFontPages();
    fontPagesOf = uiFont;
  }
  const std::vector<AtlasPage>& pages = uiFont->Pages();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const AtlasPage& page = pages[i];
    const AtlasRect dirty = uiFont->TakeDirty(static_cast<int>(i));
    if (i >= fontPages.size()) {
      GLuint id = 0;
      glGenTextures(1, &id);
      fontPages.push_back(id);
      BindTexture(kFontTextureUnit, id);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.width, page.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   page.pixels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      continue;
    }
    if (dirty.Empty()) continue;
    BindTexture(kFontTextureUnit, fontPages[i]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, page.width);
    const std::size_t first = static_cast<std::size_t>(dirty.y0) * static_cast<std::size_t>(page.width) +
                              static_cast<std::size_t>(dirty.x0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x0, dirty.y0, dirty.x1 - dirty.x0, dirty.y1 - dirty.y0, GL_RED,
                    GL_UNSIGNED_BYTE, page.pixels.data() + first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GlesRenderBackend::Gpu::ReleaseFontPages() {
  for (GLuint id : fontPages) {
    for (GLuint& bound : boundTextures)
      if (bound == id) bound = 0;
    glDeleteTextures(1, &id);
  }
  fontPages.clear();
  fontPagesOf = nullptr;
}

void GlesRenderBackend::Gpu::SendFrameUniforms(Program& p) {
  if (p.frameStamp == frame) return;
  p.frameStamp = frame;
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  SetUniform(p.cameraPosition, view.cameraPosition);
  const float length = glm::length(view.sun.direction);
  const Vector3 direction = length > 1e-6f ? view.sun.direction / length : Vector3(0, -1, 0);
  SetUniform(p.sunDirection, direction);
  const float power = view.sun.enabled ? view.sun.intensity : 0.0f;
  SetUniform(p.sunColor, Vector3(view.sun.color.r, view.sun.color.g, view.sun.color.b) * power);
  SetUniform(p.ambient, Vector3(view.ambientLight.r, view.ambientLight.g, view.ambientLight.b));
  SetUniform(p.fogColor, Vector3(view.fog.color.r, view.fog.color.g, view.fog.color.b));
  SetUniform(p.fog, Vector3(view.fog.enabled ? 1.0f : 0.0f, view.fog.start, view.fog.end));
  if (p.shadow < 0) return;
  glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  SetUniform(p.shadowNormalOffset, shadowNormalOffset);
  SendShadowSwitch(p, shadowsOn);
}

void GlesRenderBackend::Gpu::SendShadowSwitch(Program& p, bool receives) {
  p.shadowReceiving = receives;
  SetUniform(p.shadow, Vector4(receives ? 1.0f : 0.0f, view.shadow.strength, view.shadow.soft ? 1.0f : 0.0f,
                               1.0f / static_cast<float>(kShadowMapSize)));
}

void GlesRenderBackend::Gpu::SendMaterialUniforms(Program& p, const Material& m, GlesProgram which) {
  // Texture placement is a plain field that changes without a new revision: always sent.
  SetUniform(p.mainTexST, Vector4(m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                                  m.mainTextureOffset.y));
  if (p.materialId == m.GetInstanceID() && p.materialRevision == m.Revision()) return;
  p.materialId = m.GetInstanceID();
  p.materialRevision = m.Revision();
  const bool toon = which == GlesProgram::ToonSpecial;
  SetColorUniform(p.color, toon ? ToonSurfaceColor(m) : m.Color());
  SetColorUniform(p.tint, ColorOrWhite(m, "_TintColor"));
  SetColorUniform(p.colorAdd, m.GetColor("_ColorAdd"));
  SetUniform(p.emissionOn, m.IsKeywordEnabled("_EMISSION") ? 1.0f : 0.0f);
  SetColorUniform(p.emissionColor, m.GetColor("_EmissionColor"));
}

const MeshEntry& GlesRenderBackend::Gpu::MeshFor(const Mesh& mesh) {
  const MeshData& data = mesh.Data();
  MeshEntry& e = meshes[&mesh];
  e.lastUsed = frame;
  if (e.vao && e.source == data.vertices.data() && e.vertexCount == data.vertices.size() &&
      e.sourceIndexCount == data.indices.size())
    return e;
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vertexBuffer);
    glGenBuffers(1, &e.indexBuffer);
  }
  e.source = data.vertices.data();
  e.vertexCount = data.vertices.size();
  e.sourceIndexCount = data.indices.size();
  e.indexCount = static_cast<GLsizei>(data.indices.size());
  BindVao(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(GlesAttribute::kPosition);
  glVertexAttribPointer(GlesAttribute::kPosition, 3, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(GlesAttribute::kNormal);
  glVertexAttribPointer(GlesAttribute::kNormal, 3, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(GlesAttribute::kUv);
  glVertexAttribPointer(GlesAttribute::kUv, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  // Instance attributes read the shared stream; each draw points them at its own slice.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(GlesAttribute::kModel0 + i);
    glVertexAttribDivisor(GlesAttribute::kModel0 + i, 1);
  }
  glEnableVertexAttribArray(GlesAttribute::kColor);
  glVertexAttribDivisor(GlesAttribute::kColor, 1);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  return e;
}

GLuint GlesRenderBackend::Gpu::TextureFor(const Texture* texture) {
  if (!texture) return whiteTexture;
  TextureEntry& e = textures[texture->GetInstanceID()];
  e.lastUsed = frame;
  if (e.id && e.revision == texture->Revision()) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  e.revision = texture->Revision();
  const std::vector<uint8_t>& pixels = texture->Pixels();
  BindTexture(kMainTextureUnit, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows run from the bottom, as GL expects: v = 0 is the first row.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return e.id;
}

void GlesRenderBackend::Gpu::Draw(const RecordedBatch& r, RenderStats& stats) {
  const DrawBatch& batch = r.batch;
  const Material& material = *batch.material;
  const GlesProgram which = r.which;
  const MeshEntry& mesh = MeshFor(*batch.mesh);
  if (mesh.indexCount == 0) return;

  const bool particles = which == GlesProgram::ParticlesUnlit;
  const bool emissive = which == GlesProgram::Standard || which == GlesProgram::ToonSpecial;
  const GLuint mainTexture = TextureFor(material.MainTexture());
  const GLuint emissionMap = emissive ? TextureFor(material.GetTexture("_EmissionMap")) : whiteTexture;

  Program& p = programs[static_cast<std::size_t>(which)];
  UseProgram(p);
  SendFrameUniforms(p);
  SendMaterialUniforms(p, material, which);
  // See-through surfaces show what lies behind them, so a shadow on them would float in mid-air.
  const bool receives = shadowsOn && !r.blended;
  if (p.shadow >= 0 && p.shadowReceiving != receives) SendShadowSwitch(p, receives);
  BindTexture(kMainTextureUnit, mainTexture);
  BindTexture(kEmissionTextureUnit, emissionMap);
  SetBlend(r.blended);
  SetDepth(true, !r.blended);
  // Particle quads are seen from both sides, as particle shaders usually are.
  SetCull(!particles);
  // A mirroring placement turns the winding over: its front faces wind the other way.
  if (mirrored.Set(batch.mirrored)) glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
  DrawInstances(mesh, r, stats);
}

void GlesRenderBackend::Gpu::DrawInstances(const MeshEntry& mesh, const RecordedBatch& r,
                                           RenderStats& stats) {
  BindVao(mesh.vao);
  PointInstances(r.offset);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(r.batch.instances.size()));
  ++stats.drawCalls;
}

// Instance attributes read the shared stream; each draw points them at its own slice.
void GlesRenderBackend::Gpu::PointInstances(GLsizeiptr offset) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(InstanceData));
  for (GLuint i = 0; i < 4; ++i) {
    glVertexAttribPointer(
        GlesAttribute::kModel0 + i, 4, GL_FLOAT, GL_FALSE, kStride,
        reinterpret_cast<const void*>(offset + static_cast<GLsizeiptr>(i * sizeof(Vector4))));
  }
  glVertexAttribPointer(
      GlesAttribute::kColor, 4, GL_FLOAT, GL_FALSE, kStride,
      reinterpret_cast<const void*>(offset + static_cast<GLsizeiptr>(offsetof(InstanceData, color))));
}

void GlesRenderBackend::Gpu::Finish() {
  // Leave the context as a UI pass or a screenshot expects it.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  boundVao = 0;
  depthWrite = GlSwitch{};
  if (frame % kSweepEveryFrames == 0) Sweep();
#if TILTCRUSH_DEVELOPMENT_BUILD
  // Once a frame and reported once: enough to notice a mistake without flooding the log.
  GLenum code = glGetError();
  if (code != GL_NO_ERROR && !errorReported) {
    errorReported = true;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(code));
    Log::Error("GlesRenderBackend: OpenGL ES error " + std::string(hex) + " during a frame");
  }
  for (int i = 0; code != GL_NO_ERROR && i < 16; ++i) code = glGetError();
#endif
}

void GlesRenderBackend::Gpu::Sweep() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (frame - it->second.lastUsed > kUnusedFramesBeforeFree) {
      FreeMesh(it->second);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (frame - it->second.lastUsed > kUnusedFramesBeforeFree) {
      // Unbound first, so the binding cache never names a deleted texture.
      for (GLuint& bound : boundTextures)
        if (bound == it->second.id) bound = 0;
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

GlesRenderBackend::GlesRenderBackend() : gpu_(std::make_unique<Gpu>()) {
  if (!glGetString(GL_VERSION)) {
    error_ = "GlesRenderBackend needs a current OpenGL ES 3 context";
    Log::Error(error_);
    return;
  }
  if (!gpu_->Build(error_)) Log::Error(error_);
}

GlesRenderBackend::~GlesRenderBackend() {
  gpu_->Release();
}

void GlesRenderBackend::BeginFrame(const FrameView& frame) {
  current_ = {};
  gpu_->Begin(frame, Ok());
}

void GlesRenderBackend::Draw(const DrawBatch& batch) {
  if (Ok()) gpu_->Record(batch, current_);
}

void GlesRenderBackend::DrawUI(const UIMesh& mesh, Font* font) {
  gpu_->ui = &mesh;
  gpu_->uiFont = font;
}

void GlesRenderBackend::EndFrame() {
  gpu_->End(current_);
  last_ = current_;
}

bool GlesRenderBackend::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
  if (width <= 0 || height <= 0) return false;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(row * static_cast<std::size_t>(height));
  // Errors left from earlier work must not be taken for this read's.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL reads from the bottom row; images are written from the top.
  for (int y = 0; y < height / 2; ++y) {
    auto top = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
    auto bottom = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y));
    std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace Engine
