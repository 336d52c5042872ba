// Real frames through the OpenGL ES 3 backend, in a hidden window, read back pixel by pixel.
// Without a display the suite skips; TILTCRUSH_REQUIRE_GL (set by the ctest that runs it under
// a virtual display) turns that into a failure, so a broken set-up cannot pass unnoticed.

#include "engine/render/gles/gles_backend.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/screen.h"
#include "engine/window/window.h"
#include "render_gl/gl_context.h"

using namespace Engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
// Eight-bit rounding, plus a little for interpolated normals and directions.
constexpr float kTolerance = 0.025f;

class GlesBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl_.Open(64, 96);
    if (IsSkipped() || HasFatalFailure()) return;

    Screen::SetResolution(gl_.width, gl_.height);
    renderer = Renderer::Of(scene);
    renderer->SetBackend(gl_.backend.get());
    GameObject& cam = scene.CreateGameObject("camera");
    cam.Transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    camera->backgroundColor = kBlue;
  }

  void TearDown() override {
    if (renderer) renderer->SetBackend(nullptr);
    gl_.Close();
  }

  Material& NewMaterial(const char* shader, const Color& color) {
    materials_.push_back(std::make_unique<Material>(Shader::Find(shader)));
    materials_.back()->SetColor(color);
    return *materials_.back();
  }

  MeshRenderer& AddBox(Material& material, const Vector3& at, const Vector3& scale = {1, 1, 1},
                       const char* mesh = "box") {
    GameObject& go = scene.CreateGameObject(mesh);
    go.Transform().SetPosition(at);
    go.Transform().SetLocalScale(scale);
    go.AddComponent<MeshFilter>().mesh = mesh;
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(&material);
    return r;
  }

  void AddSun(float yawDegrees, float intensity) {
    GameObject& go = scene.CreateGameObject("sun");
    go.Transform().SetEulerAngles({0, yawDegrees, 0});
    go.AddComponent<Light>().intensity = intensity;
  }

  void DrawFrame() {
    scene.Frame(1.0f / 60);
    ASSERT_TRUE(gl_.backend->ReadPixels(gl_.width, gl_.height, pixels_));
  }

  // The pixel at a fraction of the width from the left and of the height from the top.
  Color At(float fx, float fy) const {
    const int x = std::min(gl_.width - 1, static_cast<int>(fx * static_cast<float>(gl_.width)));
    const int y = std::min(gl_.height - 1, static_cast<int>(fy * static_cast<float>(gl_.height)));
    const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(gl_.width) +
                                 static_cast<std::size_t>(x)) *
                                4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }

  ::testing::AssertionResult Shows(float fx, float fy, const Color& expected,
                                   float tolerance = kTolerance) const {
    const Color c = At(fx, fy);
    if (std::fabs(c.r - expected.r) <= tolerance && std::fabs(c.g - expected.g) <= tolerance &&
        std::fabs(c.b - expected.b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << fx << ", " << fy << ") is (" << c.r << ", " << c.g << ", " << c.b
           << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
  }

  // Declared before the scene so they outlive every renderer that holds them.
  std::vector<std::unique_ptr<Material>> materials_;
  std::vector<std::unique_ptr<Texture>> textures_;
  Scene scene;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;

 private:
  TestSupport::GlContext gl_;
  std::vector<uint8_t> pixels_;
};

// ---- a frame -------------------------------------------------------------------------------

TEST_F(GlesBackendTest, UnlitBoxShowsInFrontOfTheClearColour) {
  AddBox(NewMaterial("Unlit/Color", kRed), {0, 0, 0}, {4, 4, 1});
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.5f, kRed));
  EXPECT_TRUE(Shows(0.02f, 0.02f, kBlue));
  EXPECT_TRUE(Shows(0.98f, 0.98f, kBlue));
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 1);
}

TEST_F(GlesBackendTest, MirroredBoxesShowTheirFrontFacesToo) {
  // A mirrored section's boxes wind the other way round: culled as if plain, the far inside
  // face would show instead, turned away from the sun.
  Material& lit = NewMaterial("Standard", kRed);
  AddSun(0, 1);
  AddBox(lit, {-2, 0, 0}, {2, 2, 1});
  AddBox(lit, {2, 0, 0}, {-2, 2, 1});
  DrawFrame();
  const Color plain = At(0.25f, 0.5f);
  EXPECT_GT(plain.r, 0.5f);
  EXPECT_TRUE(Shows(0.75f, 0.5f, plain));
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 2);
}

TEST_F(GlesBackendTest, ReadPixelsGivesTheTopRowFirst) {
  AddBox(NewMaterial("Unlit/Color", kRed), {0, 3, 0}, {2, 2, 1});
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.22f, kRed));
  EXPECT_TRUE(Shows(0.5f, 0.78f, kBlue));
}

TEST_F(GlesBackendTest, ACrowdOfOneMeshAndMaterialIsOneInstancedDrawCall) {
  // A wall of 20 x 10 touching boxes: every instance must land in its own place to close it.
  Material& red = NewMaterial("Unlit/Color", kRed);
  for (int i = 0; i < 200; ++i)
    AddBox(red, {static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) - 4.5f, 20});
  DrawFrame();
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 1);
  EXPECT_EQ(renderer->InstancesLastFrame(), 200);
  for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
    for (float fy : {0.4f, 0.6f}) EXPECT_TRUE(Shows(fx, fy, kRed));
  EXPECT_TRUE(Shows(0.5f, 0.2f, kBlue));
}

TEST_F(GlesBackendTest, ATextureIsUploadedAgainWhenItsPixelsChange) {
  textures_.push_back(std::make_unique<Texture>(1, 1));
  Texture& texture = *textures_.back();
  texture.SetPixel(0, 0, kRed);
  Material& m = NewMaterial("Unlit/Color", Color::White());
  m.SetMainTexture(&texture);
  AddBox(m, {0, 0, 0}, {4, 4, 1});
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.5f, kRed));
  texture.SetPixel(0, 0, kGreen);
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.5f, kGreen));
}

// ---- shading -------------------------------------------------------------------------------

struct ShadingCase {
  const char* name;
  const char* shader;  // nullptr: a shader asset of a name the backend does not know
  Color ambient;
  float sunYaw;  // NaN: no sun; 0: the light travels into the box's front face
  float sunIntensity;
  std::function<void(Material&)> setup;
  Color expected;
};
void PrintTo(const ShadingCase& c, std::ostream* os) {
  *os << c.name;
}

class GlesBackendShading : public GlesBackendTest, public ::testing::WithParamInterface<ShadingCase> {};

TEST_P(GlesBackendShading, LightsAndColoursTheFrontFace) {
  const ShadingCase& c = GetParam();
  RenderSettings::SetAmbientLight(c.ambient);
  if (!std::isnan(c.sunYaw)) AddSun(c.sunYaw, c.sunIntensity);
  Shader unknown("Custom/Unknown", {});
  Material& m = NewMaterial(c.shader ? c.shader : "Standard", {0.5f, 0.5f, 0.5f, 1});
  if (!c.shader) m.SetShader(&unknown);
  if (c.setup) c.setup(m);
  AddBox(m, {0, 0, 0}, {4, 4, 1});
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.5f, c.expected));
}

const float kNoSun = std::nanf("");
// The sun's direction makes cos = 0.3 with the face: inside the toon ramp's middle band.
const float kGrazing = std::acos(0.3f) * Math::kRad2Deg;
const Color kGrey{0.2f, 0.2f, 0.2f, 1};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    GlesBackend, GlesBackendShading,
    ::testing::Values(
        ShadingCase{"SunOnTheFace", "Standard", kGrey, 0, 0.6f, nullptr, {0.4f, 0.4f, 0.4f, 1}},
        ShadingCase{"SunBehind", "Standard", kGrey, 180, 0.6f, nullptr, {0.1f, 0.1f, 0.1f, 1}},
        ShadingCase{"LambertAtAnAngle", "Standard", kGrey, kGrazing, 1, nullptr,
                    {0.25f, 0.25f, 0.25f, 1}},
        ShadingCase{"ToonRampSteps", "Toon/Special", kGrey, kGrazing, 1, nullptr,
                    {0.4f, 0.4f, 0.4f, 1}},
        ShadingCase{"ToonWithoutTintIsNotBlack", "Toon/Special", Color::White(), kNoSun, 0,
                    nullptr, {0.5f, 0.5f, 0.5f, 1}},
        // The ambiance writes its colour to both: the tint stands for the colour, not squared.
        ShadingCase{"ToonTintIsTheColourPlusAdd", "Toon/Special", Color::White(), kNoSun, 0,
                    [](Material& m) {
                      m.SetColor({0.6f, 0.5f, 0, 1});
                      m.SetColor("_TintColor", {0.6f, 0.5f, 0, 1});
                      m.SetColor("_ColorAdd", {0, 0, 0.3f, 0});
                    },
                    {0.6f, 0.5f, 0.3f, 1}},
        ShadingCase{"EmissionWithTheKeyword", "Standard", Color::Black(), kNoSun, 0,
                    [](Material& m) {
                      m.SetColor("_EmissionColor", {0, 0.6f, 0, 1});
                      m.EnableKeyword("_EMISSION");
                    },
                    {0, 0.6f, 0, 1}},
        ShadingCase{"NoEmissionWithoutTheKeyword", "Standard", Color::Black(), kNoSun, 0,
                    [](Material& m) { m.SetColor("_EmissionColor", {0, 0.6f, 0, 1}); },
                    {0, 0, 0, 1}},
        ShadingCase{"UnlitIgnoresLight", "Unlit/Color", Color::Black(), 180, 1, nullptr,
                    {0.5f, 0.5f, 0.5f, 1}},
        ShadingCase{"UnknownShaderDrawsAsStandard", nullptr, kGrey, 0, 0.6f, nullptr,
                    {0.4f, 0.4f, 0.4f, 1}}),
    [](const ::testing::TestParamInfo<ShadingCase>& test) { return test.param.name; });
// clang-format on

// ---- blending ------------------------------------------------------------------------------

constexpr Color kPurple{0.5f, 0, 0.5f, 1};

struct BlendCase {
  const char* name;
  const char* shader;
  int32_t queue;
  Color expected;  // half-transparent red over the blue background
};
void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << c.name;
}

class GlesBackendBlending : public GlesBackendTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(GlesBackendBlending, FollowsTheRenderQueueAndTheShader) {
  Material& m = NewMaterial(GetParam().shader, {1, 0, 0, 0.5f});
  m.renderQueue = GetParam().queue;
  // One layer only: particles draw both sides, so a box would blend its back face in too.
  AddBox(m, {0, 0, 0}, {4, 4, 1}, "quad");
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.5f, GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    GlesBackend, GlesBackendBlending,
    ::testing::Values(
        BlendCase{"GeometryIsOpaque", "Unlit/Color", Material::kGeometryQueue, kRed},
        BlendCase{"TransparentBlends", "Unlit/Color", Material::kTransparentQueue, kPurple},
        BlendCase{"ParticlesAlwaysBlend", "Particles/Unlit", Material::kGeometryQueue, kPurple}),
    [](const ::testing::TestParamInfo<BlendCase>& test) { return test.param.name; });
// clang-format on

// ---- fog -----------------------------------------------------------------------------------

struct FogCase {
  const char* name;
  bool enabled;
  float start, end;
  Color expected;  // a red box 9.5 away, green fog
};
void PrintTo(const FogCase& c, std::ostream* os) {
  *os << c.name;
}

class GlesBackendFog : public GlesBackendTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(GlesBackendFog, MixesByViewDistance) {
  RenderSettings::SetFog(GetParam().enabled);
  RenderSettings::SetFogColor(kGreen);
  RenderSettings::SetFogStartDistance(GetParam().start);
  RenderSettings::SetFogEndDistance(GetParam().end);
  AddBox(NewMaterial("Unlit/Color", kRed), {0, 0, 0}, {4, 4, 1});
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.5f, GetParam().expected));
  // The background is not an object at a distance: it keeps its colour.
  EXPECT_TRUE(Shows(0.02f, 0.02f, kBlue));
}

INSTANTIATE_TEST_SUITE_P(GlesBackend, GlesBackendFog,
                         ::testing::Values(FogCase{"Off", false, 0, 1, kRed},
                                           FogCase{"BeyondTheEnd", true, 0, 1, kGreen},
                                           FogCase{"Halfway", true, 0, 19, {0.5f, 0.5f, 0, 1}},
                                           FogCase{"BeforeTheStart", true, 20, 30, kRed}),
                         [](const ::testing::TestParamInfo<FogCase>& test) { return test.param.name; });

// ---- sky box -------------------------------------------------------------------------------

struct SkyCase {
  const char* name;
  bool panorama;  // the colours in a texture (sky colours white), else in the sky colours
  float pitch;    // camera pitch in degrees: positive looks down
  Color expected;
};
void PrintTo(const SkyCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr Color kGround{0.8f, 0.4f, 0.1f, 1};
constexpr Color kHorizon{0.9f, 0.9f, 0.7f, 1};
constexpr Color kZenith{0.1f, 0.3f, 0.9f, 1};

class GlesBackendSky : public GlesBackendTest, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(GlesBackendSky, ShowsGroundHorizonAndZenith) {
  const SkyCase& c = GetParam();
  Material& sky = NewMaterial("Skybox/Panoramic", Color::White());
  if (c.panorama) {
    // Bands as the panorama recipe lays them out: ground at the bottom row, zenith at the top.
    textures_.push_back(std::make_unique<Texture>(8, 64));
    Texture& pano = *textures_.back();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 8; ++x) pano.SetPixel(x, y, y < 16 ? kGround : y < 48 ? kHorizon : kZenith);
    sky.SetTexture("_MainTex", &pano);
    for (const char* name : {"_SkyColor1", "_SkyColor2", "_SkyColor3"}) sky.SetColor(name, Color::White());
  } else {
    sky.SetColor("_SkyColor1", kGround);
    sky.SetColor("_SkyColor2", kHorizon);
    sky.SetColor("_SkyColor3", kZenith);
  }
  RenderSettings::SetSkybox(&sky);
  camera->Transform().SetEulerAngles({c.pitch, 0, 0});
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.5f, c.expected, 0.04f));
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 1);
}

INSTANTIATE_TEST_SUITE_P(GlesBackend, GlesBackendSky,
                         ::testing::Values(SkyCase{"GradientDown", false, 90, kGround},
                                           SkyCase{"GradientAhead", false, 0, kHorizon},
                                           SkyCase{"GradientUp", false, -90, kZenith},
                                           SkyCase{"PanoramaDown", true, 90, kGround},
                                           SkyCase{"PanoramaAhead", true, 0, kHorizon},
                                           SkyCase{"PanoramaUp", true, -90, kZenith}),
                         [](const ::testing::TestParamInfo<SkyCase>& test) { return test.param.name; });

// ---- shadows -------------------------------------------------------------------------------

struct ShadowCase {
  const char* name;
  LightShadows shadows;
  float strength;
  const char* floorShader;
  const char* casterShader;
  int32_t casterQueue;
  Color under;   // the floor right under the caster
  Color beside;  // the floor out of its shadow
  int drawCalls;
};
void PrintTo(const ShadowCase& c, std::ostream* os) {
  *os << c.name;
}

class GlesBackendShadows : public GlesBackendTest, public ::testing::WithParamInterface<ShadowCase> {};

// A box hangs above a wide floor under a sun that shines straight down; the camera looks at the
// floor from the side at 45 degrees, so the box shows well above its shadow on the screen.
TEST_P(GlesBackendShadows, TheSunIsTakenOffTheFloorUnderAnOpaqueCaster) {
  const ShadowCase& c = GetParam();
  RenderSettings::SetAmbientLight(kGrey);
  GameObject& sun = scene.CreateGameObject("sun");
  sun.Transform().SetEulerAngles({90, 0, 0});
  Light& light = sun.AddComponent<Light>();
  light.intensity = 0.6f;
  light.shadows = c.shadows;
  light.shadowStrength = c.strength;
  camera->Transform().SetPosition({0, 6, -6});
  camera->Transform().SetEulerAngles({45, 0, 0});
  AddBox(NewMaterial(c.floorShader, {0.5f, 0.5f, 0.5f, 1}), {0, -0.5f, 0}, {30, 1, 30});
  Material& caster = NewMaterial(c.casterShader, kRed);
  caster.renderQueue = c.casterQueue;
  AddBox(caster, {0, 3, 0}, {2, 1, 2});
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.5f, c.under));
  EXPECT_TRUE(Shows(0.15f, 0.5f, c.beside));
  EXPECT_EQ(renderer->BatchesLastFrame(), 2);
  // The depth pass's draws cost draw calls as well.
  EXPECT_EQ(renderer->DrawCallsLastFrame(), c.drawCalls);
}

// Lit floor: 0.5 x (ambient 0.2 + sun 0.6) = 0.4; in full shadow 0.5 x 0.2 = 0.1.
constexpr Color kLitFloor{0.4f, 0.4f, 0.4f, 1};
constexpr int32_t kOpaque = Material::kGeometryQueue;
constexpr int32_t kSeeThrough = Material::kTransparentQueue;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    GlesBackend, GlesBackendShadows,
    ::testing::Values(
        ShadowCase{"Off", LightShadows::None, 1, "Standard", "Standard", kOpaque,
                   kLitFloor, kLitFloor, 2},
        ShadowCase{"HardFullStrength", LightShadows::Hard, 1, "Standard", "Standard", kOpaque,
                   {0.1f, 0.1f, 0.1f, 1}, kLitFloor, 4},
        ShadowCase{"SoftHalfStrength", LightShadows::Soft, 0.5f, "Standard", "Standard", kOpaque,
                   {0.25f, 0.25f, 0.25f, 1}, kLitFloor, 4},
        // The floor is in the toon ramp's top band, so the sun's whole share comes off.
        ShadowCase{"ToonReceives", LightShadows::Soft, 0.5f, "Toon/Special", "Standard", kOpaque,
                   {0.25f, 0.25f, 0.25f, 1}, kLitFloor, 4},
        ShadowCase{"UnlitCasts", LightShadows::Hard, 1, "Standard", "Unlit/Color", kOpaque,
                   {0.1f, 0.1f, 0.1f, 1}, kLitFloor, 4},
        ShadowCase{"UnlitDoesNotReceive", LightShadows::Hard, 1, "Unlit/Color", "Standard", kOpaque,
                   {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 4},
        ShadowCase{"TransparentCastsNothing", LightShadows::Hard, 1, "Standard", "Standard",
                   kSeeThrough, kLitFloor, kLitFloor, 3},
        ShadowCase{"ParticlesCastNothing", LightShadows::Hard, 1, "Standard", "Particles/Unlit",
                   kOpaque, kLitFloor, kLitFloor, 3}),
    [](const ::testing::TestParamInfo<ShadowCase>& test) { return test.param.name; });
// clang-format on

TEST_F(GlesBackendTest, ATransparentSurfaceReceivesNoShadow) {
  // A see-through floor shows what lies behind it: a shadow on it would float in the air.
  RenderSettings::SetAmbientLight(kGrey);
  GameObject& sun = scene.CreateGameObject("sun");
  sun.Transform().SetEulerAngles({90, 0, 0});
  Light& light = sun.AddComponent<Light>();
  light.intensity = 0.6f;
  light.shadows = LightShadows::Hard;
  camera->Transform().SetPosition({0, 6, -6});
  camera->Transform().SetEulerAngles({45, 0, 0});
  camera->backgroundColor = Color::Black();
  Material& floor = NewMaterial("Standard", {1, 1, 1, 0.5f});
  floor.renderQueue = Material::kTransparentQueue;
  // The quad faces -z; tipped forward it faces up.
  AddBox(floor, {0, 0, 0}, {30, 30, 1}, "quad").Transform().SetEulerAngles({90, 0, 0});
  AddBox(NewMaterial("Standard", kRed), {0, 3, 0}, {2, 1, 2});
  DrawFrame();
  EXPECT_TRUE(Shows(0.5f, 0.5f, At(0.15f, 0.5f)));
}

}  // namespace
