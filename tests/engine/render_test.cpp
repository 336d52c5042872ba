/*
 * Checks the engine's rendering side, from materials, built-in meshes and designer JSON through
 * camera conversions to what a frame draws. The frame tests build a Scene with a Camera and
 * renderers, run Scene::Frame, then read counts from the Renderer or the view and batches that a
 * substitute backend was handed. RenderSettings, Camera::Main and Screen are reached through
 * static calls, so a Scene has to exist before its settings are changed, and tests that work out
 * pixel positions or sizes set the resolution first. The particle tests mostly skip the frame and
 * step Simulate directly, which makes the elapsed time exact enough to count particles by hand.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "engine/register_types.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/screen.h"
#include "support/expect_color.h"
#include "support/scene_fixture.h"

using namespace Engine;

namespace {

using TestSupport::ExpectColorNear;

// ---- materials ------------------------------------------------------------------------------

struct HasPropertyCase {
  const char* shader;
  const char* property;
  // May be false, so a row can also pin a property that the shader must not claim.
  bool expected;
};

class MaterialHasPropertyTest : public ::testing::TestWithParam<HasPropertyCase> {};

TEST_P(MaterialHasPropertyTest, AsksTheShader) {
  const Shader* shader = Shader::Find(GetParam().shader);
  // ASSERT rather than EXPECT: the Material below is built on this pointer, so a name that Find
  // doesn't know has to end the case here.
  ASSERT_NE(shader, nullptr);
  Material m(shader);
  EXPECT_EQ(m.HasProperty(GetParam().property), GetParam().expected);
}

// "_TintColor" appears twice with opposite answers, so a HasProperty that ignored its shader could
// not pass every row.
INSTANTIATE_TEST_SUITE_P(BuiltIns, MaterialHasPropertyTest,
                         ::testing::Values(HasPropertyCase{"Standard", "_EmissionColor", true},
                                           HasPropertyCase{"Standard", "_TintColor", false},
                                           HasPropertyCase{"Toon/Special", "_ColorAdd", true},
                                           HasPropertyCase{"Particles/Unlit", "_TintColor", true},
                                           HasPropertyCase{"Skybox/Panoramic", "_SkyColor3", true},
                                           HasPropertyCase{"Skybox/Panoramic", "_Color", false}));

// The colour is checked both ways: written by name and read through Color(), then written through
// the one-argument SetColor and read by name. Both routes must reach the same stored value, or
// code using one would miss changes made by the other.
TEST(MaterialTest, MainColourAndTextureAreTheNamedProperties) {
  Material m;
  Texture tex(2, 2);
  m.SetColor("_Color", {1, 0, 0, 1});
  m.SetTexture("_MainTex", &tex);
  EXPECT_EQ(m.Color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(m.MainTexture(), &tex);
  m.SetColor(Color{0, 1, 0, 1});
  EXPECT_EQ(m.GetColor("_Color"), (Color{0, 1, 0, 1}));
}

// HasProperty describes the shader and does not gate the setters: a value set under a name the
// shader lacks reads back unchanged. A texture that was never set reads as null.
TEST(MaterialTest, PropertiesTheShaderLacksAreStillStored) {
  Material m(&Shader::Standard());
  // Guards the premise: if Standard declared this property, the rest would no longer show anything
  // about missing ones.
  ASSERT_FALSE(m.HasProperty("_TintColor"));
  m.SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 1});
  m.SetFloat("_Glossiness", 0.25f);
  EXPECT_EQ(m.GetColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.25f);
  EXPECT_EQ(m.GetTexture("_EmissionMap"), nullptr);
}

// Enabling is not counted. Two calls leave one entry in the list, so a single DisableKeyword is
// enough to switch the keyword off.
TEST(MaterialTest, KeywordsToggleOnceEach) {
  Material m;
  m.EnableKeyword("_EMISSION");
  m.EnableKeyword("_EMISSION");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.ShaderKeywords().size(), 1u);
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

// Works in two halves: the copy must first match its source, then changes to the copy's colours,
// texture and keywords must leave the source as it was. Each kind of state is changed on its own,
// since any one of them could be shared while the others are not.
TEST(MaterialTest, InstantiateMakesAnIndependentCopy) {
  Texture tex(1, 1);
  Material original(Shader::Find("Toon/Special"));
  original.SetName("Ground");
  original.SetColor({1, 1, 0, 1});
  original.SetColor("_ColorAdd", {0.1f, 0, 0, 1});
  original.mainTextureScale = {2, 3};
  original.EnableKeyword("_EMISSION");

  std::unique_ptr<Material> copy = Material::Instantiate(original);
  EXPECT_EQ(copy->Name(), "Ground");
  // Compared by address: the copy has its own values but refers to the same Shader object.
  EXPECT_EQ(&copy->Shader(), &original.Shader());
  EXPECT_EQ(copy->GetColor("_ColorAdd"), (Color{0.1f, 0, 0, 1}));
  EXPECT_EQ(copy->mainTextureScale, Vector2(2, 3));

  copy->SetColor({0, 0, 1, 1});
  copy->SetColor("_ColorAdd", {0, 0, 0, 1});
  copy->SetMainTexture(&tex);
  copy->DisableKeyword("_EMISSION");
  EXPECT_EQ(original.Color(), (Color{1, 1, 0, 1}));
  EXPECT_EQ(original.GetColor("_ColorAdd"), (Color{0.1f, 0, 0, 1}));
  EXPECT_EQ(original.MainTexture(), nullptr);
  EXPECT_TRUE(original.IsKeywordEnabled("_EMISSION"));
}

// The sun's depth pass draws round primitives coarser: fewer triangles, the same outline to
// within a centimetre per unit of size (a shadow texel is about four).
TEST(MeshTest, RoundPrimitivesCastWithACoarserMeshOfTheSameOutline) {
  for (const char* name : {"sphere", "capsule"}) {
    const Mesh* full = Mesh::Primitive(name);
    ASSERT_NE(full, nullptr);
    const Mesh* caster = full->ShadowCaster();
    // A mesh with no coarser caster returns itself, as the box does below, and would then match
    // its own bounds trivially.
    ASSERT_NE(caster, full) << name;
    // Doubling the left side asks for fewer than half the indices, not merely fewer.
    EXPECT_LT(caster->Data().indices.size() * 2, full->Data().indices.size()) << name;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(caster->BoundsMin()[axis], full->BoundsMin()[axis], 0.02f) << name;
      EXPECT_NEAR(caster->BoundsMax()[axis], full->BoundsMax()[axis], 0.02f) << name;
    }
    EXPECT_NEAR(caster->BoundingRadius(), full->BoundingRadius(), 0.01f) << name;
  }
  EXPECT_EQ(Mesh::Primitive("box")->ShadowCaster(), Mesh::Primitive("box"));
  EXPECT_EQ(Mesh::Primitive("capsule (shadow)"), nullptr);  // not a primitive designers can name
}

// Seen from afar the figure is drawn coarser, in three steps, each with the outline of the full
// one; the farther ones still cast the coarse shadow. A mesh without coarser ones stays itself.
TEST(MeshTest, TheFigureDrawsCoarserFarAwayWithTheSameOutline) {
  const Mesh* full = Mesh::Primitive("figure");
  ASSERT_NE(full, nullptr);
  // The argument is a height on screen in pixels. These three sizes each land in a different step;
  // the exact thresholds between steps are not pinned here.
  const Mesh* coarse = full->AtPixels(10);
  const Mesh* far = full->AtPixels(4);
  const Mesh* tiny = full->AtPixels(2);
  EXPECT_EQ(full->AtPixels(100), full);
  // A coarser mesh can be asked again and must agree with the full one: it stays itself at its own
  // size and leads on to the next step at a smaller one. The answer then doesn't depend on which
  // step the caller started from.
  EXPECT_EQ(coarse->AtPixels(10), coarse);
  EXPECT_EQ(coarse->AtPixels(4), far);
  EXPECT_EQ(far->AtPixels(2), tiny);
  // Less than half, less than half again, then less than two thirds: the last step has under a
  // sixth of the full mesh's indices. The strict comparisons also prove that the steps are
  // different meshes.
  EXPECT_LT(coarse->Data().indices.size() * 2, full->Data().indices.size());
  EXPECT_LT(far->Data().indices.size() * 2, coarse->Data().indices.size());
  EXPECT_LT(tiny->Data().indices.size() * 3, far->Data().indices.size() * 2);
  for (const Mesh* m : {coarse, far, tiny}) {
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(m->BoundsMin()[axis], full->BoundsMin()[axis], 0.02f) << m->Name();
      EXPECT_NEAR(m->BoundsMax()[axis], full->BoundsMax()[axis], 0.02f) << m->Name();
    }
  }
  EXPECT_EQ(far->ShadowCaster(), full->ShadowCaster());
  EXPECT_EQ(tiny->ShadowCaster(), full->ShadowCaster());
  EXPECT_EQ(Mesh::Primitive("box")->AtPixels(0.5f), Mesh::Primitive("box"));
}

// ---- designer data --------------------------------------------------------------------------

class RenderAssetsTest : public TestSupport::SceneFixture {
 protected:
  // The JSON names its types as strings, so they must be registered before LoadAssets runs. SetUp
  // runs before each test of the fixture, so registering has to bear being repeated within one
  // process.
  void SetUp() override { RegisterEngineTypes(); }
};

// The assets refer to one another by name: the template's renderer uses the material, which uses
// the sky texture. They are all written first and loaded together, then followed from the material
// down to single pixels and from a spawned copy back to the material.
TEST_F(RenderAssetsTest, MaterialsTexturesAndRenderersLoadFromJson) {
  // Three rows for three colours, so each row lands exactly on one of them and no blend has to be
  // worked out. Row 0 takes the first colour.
  Write("sky.json", R"({"type": "Texture", "fields": {"recipe": "panorama", "width": 8,
    "height": 3, "colors": [[0, 0, 0, 1], [1, 0, 0, 1], [1, 1, 1, 1]]}})");
  Write("puff.json", R"({"type": "Texture", "fields": {"recipe": "disc", "width": 16,
    "height": 16, "colors": [[1, 1, 1, 1], [1, 1, 1, 0]]}})");
  Write("panel.json", R"({"type": "Texture", "fields": {"recipe": "rounded", "width": 32,
    "height": 24, "radius": 8, "colors": [[1, 1, 1, 1], [1, 1, 1, 0]]}})");
  Write("skymat.json", R"({"type": "Material", "fields": {"shaderName": "Skybox/Panoramic",
    "mainTexture": {"asset": "sky"}, "colors": [{"name": "_SkyColor1", "value": "#00FF00"}]}})");
  // The null in the materials list is deliberate data: it must survive as an empty slot, so that
  // the slots keep their positions.
  Write("block.json", R"({"type": "Template", "root": {"name": "Block", "components": [
    {"type": "MeshFilter", "fields": {"mesh": "sphere"}},
    {"type": "MeshRenderer", "fields": {"materials": [{"asset": "skymat"}, null],
                                        "sortingOrder": 3}}]}})");
  ASSERT_TRUE(LoadAssets()) << FirstProblem();

  Material* sky = db.Load<Material>("skymat");
  ASSERT_NE(sky, nullptr);
  EXPECT_TRUE(sky->HasProperty("_SkyColor2"));
  EXPECT_EQ(sky->GetColor("_SkyColor1"), (Color{0, 1, 0, 1}));
  Texture* pano = sky->MainTexture();
  ASSERT_NE(pano, nullptr);
  ExpectColorNear(pano->GetPixel(0, 0), Color::Black());     // ground
  ExpectColorNear(pano->GetPixel(3, 1), Color{1, 0, 0, 1});  // horizon
  ExpectColorNear(pano->GetPixel(7, 2), Color::White());     // zenith

  Texture* puff = db.Load<Texture>("puff");
  ASSERT_NE(puff, nullptr);
  // Measured from the middle of the 16 by 16 image to pixel centres, (8, 8) is about 0.7 away, (1,
  // 8) about 6.5, (0, 8) about 7.5 and (0, 0) about 10.6. The circle that fits the image has
  // radius 8, so these samples run from well inside, across the soft edge, to outside.
  EXPECT_FLOAT_EQ(puff->GetPixel(8, 8).a, 1);    // the centre
  EXPECT_FLOAT_EQ(puff->GetPixel(0, 0).a, 0);    // a corner, outside the circle
  EXPECT_LT(puff->GetPixel(0, 8).a, 0.15f);      // almost gone at the rim
  const float between = puff->GetPixel(1, 8).a;  // on the soft edge
  EXPECT_GT(between, 0.3f);
  EXPECT_LT(between, 0.95f);

  Texture* panel = db.Load<Texture>("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->GetPixel(16, 12).a, 1);  // the middle
  EXPECT_FLOAT_EQ(panel->GetPixel(0, 12).a, 1);   // straight edges reach the border
  EXPECT_FLOAT_EQ(panel->GetPixel(16, 23).a, 1);
  // With radius 8 the corner's circle is centred 8 pixels in from both sides. From there to pixel
  // centres along the diagonal, (0, 0) is about 10.6 away and outside, (2, 2) about 7.8 and on the
  // rim, (3, 3) about 6.4 and inside.
  EXPECT_FLOAT_EQ(panel->GetPixel(0, 0).a, 0);  // each corner is cut round
  EXPECT_FLOAT_EQ(panel->GetPixel(31, 23).a, 0);
  EXPECT_FLOAT_EQ(panel->GetPixel(3, 3).a, 1);  // inside the quarter circle
  const float rim = panel->GetPixel(2, 2).a;    // on its soft edge
  EXPECT_GT(rim, 0.3f);
  EXPECT_LT(rim, 0.95f);

  GameObject& copy = Spawn("block");
  auto* renderer = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Compared by pointer: the spawned renderer shares the very material that db.Load returns, not a
  // copy of it.
  EXPECT_EQ(renderer->SharedMaterials(), (std::vector<Material*>{sky, nullptr}));
  EXPECT_EQ(renderer->sortingOrder, 3);
  EXPECT_EQ(renderer->CurrentMesh(), Mesh::Primitive("sphere"));
}

TEST_F(RenderAssetsTest, BadRecipesAndShaderNamesAreReported) {
  Write("bad_tex.json", R"({"type": "Texture", "fields": {"recipe": "plasma"}})");
  Write("bad_mat.json", R"({"type": "Material", "fields": {"shaderName": "Nope"}})");
  EXPECT_FALSE(LoadAssets());
  // One problem for each file, so loading carries on past the first bad asset and reports them all
  // in one go.
  EXPECT_EQ(db.Problems().size(), 2u);
  // Still usable: a texture of the right size rather than a crash.
  Texture* tex = db.Load<Texture>("bad_tex");
  ASSERT_NE(tex, nullptr);
  // The JSON gives no width or height: the texture is then 4 by 4, with four entries in Pixels()
  // for each pixel.
  EXPECT_EQ(tex->Pixels().size(), 4u * 4u * 4u);
  // An unknown shader name falls back to Standard, so Shader() still has something to refer to.
  EXPECT_EQ(&db.Load<Material>("bad_mat")->Shader(), &Shader::Standard());
}

// ---- renderers ------------------------------------------------------------------------------

TEST(MeshRendererTest, SharedMaterialsAreReadAsACopyAndWrittenBack) {
  Scene scene;
  auto& r = scene.CreateGameObject("r").AddComponent<MeshRenderer>();
  Material a, b, c;
  r.SetSharedMaterials({&a, &b});
  std::vector<Material*> slots = r.SharedMaterials();
  // Changes the local list alone. The renderer goes on reporting &b in this slot until the whole
  // list is handed back through SetSharedMaterials.
  slots[1] = &c;
  EXPECT_EQ(r.SharedMaterialAt(1), &b);
  r.SetSharedMaterials(slots);
  EXPECT_EQ(r.SharedMaterials(), (std::vector<Material*>{&a, &c}));
  EXPECT_EQ(r.SharedMaterial(), &a);
}

TEST(MeshRendererTest, SetSharedMaterialFillsTheFirstSlot) {
  Scene scene;
  auto& r = scene.CreateGameObject("r").AddComponent<MeshRenderer>();
  Material a;
  r.SetSharedMaterial(&a);
  // A renderer that was never given a list ends up with exactly one slot.
  EXPECT_EQ(r.MaterialCount(), 1);
  EXPECT_EQ(r.SharedMaterial(), &a);
}

// ---- camera ---------------------------------------------------------------------------------

class CameraTest : public ::testing::TestWithParam<Vector3> {
 protected:
  // The camera is both moved and turned about two axes, so the round trip goes through a full view
  // transform and not one that is close to identity.
  Camera& MakeCamera() {
    GameObject& go = scene.CreateGameObject("cam");
    go.Transform().SetPosition({1, 8, -10});
    go.Transform().SetEulerAngles({30, 15, 0});
    return go.AddComponent<Camera>();
  }
  Scene scene;
};

// The screen point keeps the depth in z, and the way back needs it: x and y alone name a whole ray
// of world points, and the depth picks one of them.
TEST_P(CameraTest, WorldScreenRoundTrip) {
  Camera& cam = MakeCamera();
  const Vector3 screen = cam.WorldToScreenPoint(GetParam());
  const Vector3 back = cam.ScreenToWorldPoint(screen);
  EXPECT_NEAR(back.x, GetParam().x, 1e-3f);
  EXPECT_NEAR(back.y, GetParam().y, 1e-3f);
  EXPECT_NEAR(back.z, GetParam().z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Points, CameraTest,
                         ::testing::Values(Vector3(0, 0, 0), Vector3(3, -2, 20), Vector3(-5, 1, 4),
                                           Vector3(10, 30, 100)));

TEST(CameraProjectionTest, AxisProjectsToTheCentreAndMatchesTheMatrices) {
  Scene scene;
  Screen::SetResolution(800, 1600);
  GameObject& go = scene.CreateGameObject("cam");
  go.Transform().SetPosition({0, 5, 0});
  auto& cam = go.AddComponent<Camera>();
  // Straight ahead of the camera, 12 units away: it must land on the middle of the 800 by 1600
  // screen, with the distance along the view in z.
  const Vector3 centre = cam.WorldToScreenPoint({0, 5, 12});
  EXPECT_NEAR(centre.x, 400, 1e-3f);
  EXPECT_NEAR(centre.y, 800, 1e-3f);
  EXPECT_NEAR(centre.z, 12, 1e-4f);

  // The GPU path must put a point where the conversions say it is.
  const Vector3 world{2, 7, 15};
  // Read from right to left: world to camera, then camera to clip space. Dividing by w gives -1 to
  // 1 across the view, and (v + 1) / 2 turns that into the viewport's 0 to 1.
  const Vector4 clip = cam.ProjectionMatrix() * cam.WorldToCameraMatrix() * Vector4(world, 1);
  const Vector3 viewport = cam.WorldToViewportPoint(world);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, viewport.x, 1e-4f);
  EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, viewport.y, 1e-4f);
  // Viewport corners at depth 10 lie on the edges of the view.
  const Vector3 topRight = cam.ViewportToWorldPoint({1, 1, 10});
  // Half the view's height at depth 10 is 10 * tan(30 degrees), about 5.77, for a vertical field
  // of view of 60 degrees; the 5 is the camera's own height. The width follows the aspect, 800 /
  // 1600 = 0.5, so half of it is about 2.89.
  EXPECT_NEAR(topRight.y - 5, 10 * std::tan(30 * Math::kDeg2Rad), 1e-3f);
  EXPECT_NEAR(topRight.x, (topRight.y - 5) * 0.5f, 1e-3f);
}

// Takes Main() through its cases in turn: no camera gives null, unmarked cameras give the first
// one made, a mark beats that order, and a marked camera on an inactive object is passed over. The
// mark and the active state are changed between calls, so the answer must follow them.
TEST(CameraMainTest, PrefersTheMarkedCameraElseTheFirstEnabled) {
  Scene scene;
  EXPECT_EQ(Camera::Main(), nullptr);
  auto& first = scene.CreateGameObject("a").AddComponent<Camera>();
  auto& marked = scene.CreateGameObject("b").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &first);
  marked.isMain = true;
  EXPECT_EQ(Camera::Main(), &marked);
  marked.GameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &first);
}

// ---- batching -------------------------------------------------------------------------------

class BatchingTest : public ::testing::Test {
 protected:
  // The camera stands at z = -60 and looks along +z, so an object at world z is z + 60 units deep.
  // The tests below rely on this when they place things behind the camera or at a chosen distance.
  BatchingTest() {
    GameObject& cam = scene.CreateGameObject("cam");
    cam.Transform().SetPosition({0, 0, -60});
    cam.AddComponent<Camera>();
    renderer = Renderer::Of(scene);
  }
  // Objects may share the default place, since batches are decided by mesh and material and not by
  // position. The mesh is given by name, so a test can also ask for one that doesn't exist.
  MeshRenderer& Add(Material* material, const Vector3& at = {0, 0, 0}, const char* mesh = "box") {
    GameObject& go = scene.CreateGameObject("r");
    go.Transform().SetPosition(at);
    go.AddComponent<MeshFilter>().mesh = mesh;
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(material);
    return r;
  }
  void Frame() { scene.Frame(1.0f / 60); }

  Scene scene;
  Renderer* renderer = nullptr;
  // No test gives these a colour: they are equal in content and differ only as objects. Two
  // batches for red and blue therefore show that batches are split by the Material's identity.
  Material red, blue;
};

TEST_F(BatchingTest, ACrowdSharingMeshAndMaterialIsOneDrawCall) {
  // A grid of 40 columns by 25 rows, x from -20 to 19 and y from -12 to 12. The instance count
  // below proves that none of it was culled.
  for (int i = 0; i < 1000; ++i)
    Add(&red, {static_cast<float>(i % 40) - 20, static_cast<float>(i / 40) - 12, 0});
  Frame();
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 1);
  EXPECT_EQ(renderer->InstancesLastFrame(), 1000);
}

TEST_F(BatchingTest, DrawCallsFollowMaterialsAndMeshes) {
  // Five boxes of each material, one mesh: two batches. The red sphere added later makes a third,
  // because sharing a material is not enough without sharing the mesh.
  for (int i = 0; i < 10; ++i) Add(i % 2 ? &red : &blue);
  Frame();
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 2);
  Add(&red, {0, 0, 0}, "sphere");
  Frame();
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 3);
}

TEST_F(BatchingTest, EachFilledMaterialSlotIsDrawn) {
  MeshRenderer& r = Add(&red);
  // Replaces the single slot that Add filled. The mesh is drawn once for each filled slot, so one
  // renderer yields two instances, and the null slot is skipped without ending the list.
  r.SetSharedMaterials({&red, nullptr, &blue});
  Frame();
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 2);
  EXPECT_EQ(renderer->InstancesLastFrame(), 2);
}

TEST_F(BatchingTest, HiddenRenderersCostNothing) {
  MeshRenderer& disabled = Add(&red);
  MeshRenderer& inactive = Add(&blue);
  // 40 units behind the camera, which looks the other way from z = -60.
  MeshRenderer& behind = Add(&red, {0, 0, -100});
  Add(&red, {0, 0, 0}, "teapot");  // no such mesh: skipped, not drawn
  disabled.SetEnabled(false);
  inactive.GameObject().SetActive(false);
  Frame();
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 0);

  disabled.SetEnabled(true);
  inactive.GameObject().SetActive(true);
  behind.Transform().SetPosition({0, 0, 10});
  Frame();
  // The two red boxes share one batch and the blue one has its own, three instances in all. The
  // renderer with the unknown mesh still adds nothing.
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 2);
  EXPECT_EQ(renderer->InstancesLastFrame(), 3);
}

TEST_F(BatchingTest, DestroyedRenderersAndMaterialsLeaveTheFrame) {
  MeshRenderer& a = Add(&red);
  Add(&red);
  scene.Destroy(&a.GameObject());
  Frame();  // destruction happens at the end of this frame
  Frame();
  EXPECT_EQ(renderer->InstancesLastFrame(), 1);
  {
    auto temporary = Material::Instantiate(blue);
    Add(temporary.get());
    Frame();
    // The instantiated copy of blue is a material of its own, so it adds a batch to the red one.
    EXPECT_EQ(renderer->DrawCallsLastFrame(), 2);
  }
  // The material has been freed here, but the renderer that used it is still in the scene. The
  // frame must drop that draw rather than follow a stale pointer.
  Frame();
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 1);
}

TEST_F(BatchingTest, AWarmFrameAllocatesNothing) {
  for (int i = 0; i < 200; ++i) Add(i % 3 ? &red : &blue, {static_cast<float>(i % 20), 0, 0});
  auto& fx = scene.CreateGameObject("fx").AddComponent<ParticleSystem>();
  fx.material = &red;
  fx.emission.rateOverTime = 100;
  fx.main.startLifetime = 0.05f;  // a steady particle count once warm
  // Ten frames last about 0.17 s, longer than a particle's 0.05 s, so particles already die as
  // fast as they are born and the count has levelled off near 100 * 0.05 = 5. Buffers that grow on
  // first use have grown by then.
  for (int i = 0; i < 10; ++i) Frame();
  const int64_t before = AllocationCount();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(AllocationCount() - before, 0);
  // Without live particles the zero above would say nothing about the particle path.
  EXPECT_GT(fx.ParticleCount(), 0);
}

// The same draws, suddenly in many more batches than any frame before (each box given a look of
// its own, as when a screen of the interface comes up over the level).
TEST_F(BatchingTest, AFrameOfMoreBatchesThanAnyBeforeAllocatesNothing) {
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 24; ++i) boxes.push_back(&Add(&red, {static_cast<float>(i) - 12, 0, 0}));
  // Built at full size before counting starts, so its own allocation stays out of the count. It
  // must not be resized later, because the renderers keep pointers to its elements.
  std::vector<Material> looks(boxes.size());
  for (int i = 0; i < 5; ++i) Frame();
  const int64_t before = AllocationCount();
  // Inside the counted span on purpose: swapping the material in a filled slot must not allocate
  // either. The frame then goes from one batch to 24.
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetSharedMaterial(&looks[i]);
  Frame();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 24);
}

// Puffs from a pool, all bursting in one frame after frames that showed none: the room the pool
// took for them at its warm-up holds the burst's particles.
TEST_F(BatchingTest, ABurstOfPooledParticlesBiggerThanAnyFrameBeforeAllocatesNothing) {
  for (int i = 0; i < 20; ++i) Add(&red, {static_cast<float>(i), 0, 0});
  std::vector<ParticleSystem*> puffs;
  for (int i = 0; i < 8; ++i) {
    GameObject& go = scene.CreateGameObject("puff");
    go.SetActive(false);  // set up before it wakes, as a pool's copy is
    auto& puff = go.AddComponent<ParticleSystem>();
    puff.material = &red;
    puff.main.maxParticles = 200;
    // Waking must not start the puff, or the warm-up frames would already hold its particles and
    // the burst would no longer be the first.
    puff.main.playOnAwake = false;
    puff.main.startLifetime = 1;
    puff.emission.rateOverTime = 0;
    puff.emission.bursts = {{0, 200}};
    puff.ReserveStorage();  // as a pooled effect does when its pool makes it
    // Called once, with the number of puffs that the loop makes, and before the first one is
    // activated.
    if (i == 0) scene.ReserveActivations(go, 8);
    go.SetActive(true);
    puffs.push_back(&puff);
  }
  for (int i = 0; i < 5; ++i) Frame();
  const int64_t before = AllocationCount();
  for (ParticleSystem* puff : puffs) puff->Play();
  Frame();
  EXPECT_EQ(AllocationCount() - before, 0);
  // 1620 in all. The burst equals maxParticles, so the cap cuts nothing off, and a lifetime of one
  // second keeps every particle alive through the frame.
  EXPECT_EQ(renderer->InstancesLastFrame(), 20 + 8 * 200);
}

// Keeps the materials in the order they were drawn.
class RecordingBackend : public RenderBackend {
 public:
  // Clearing here and not in EndFrame leaves the last frame's lists readable after Scene::Frame
  // returns.
  void BeginFrame(const FrameView&) override {
    drawn.clear();
    meshes.clear();
  }
  void Draw(const DrawBatch& batch) override {
    drawn.push_back(batch.material);
    meshes.push_back(batch.mesh);
  }
  void DrawUI(const UIMesh&, Font*) override {}
  void EndFrame() override {}
  // Built from the recorded list, so it counts batches and not the instances inside them.
  RenderStats LastFrameStats() const override {
    return {static_cast<int>(drawn.size()), 0, static_cast<int>(drawn.size())};
  }
  // Filled together in Draw: entry i of both lists describes the same batch. The pointers are
  // borrowed and are valid only while their objects live.
  std::vector<const Material*> drawn;
  std::vector<const Mesh*> meshes;
};

TEST_F(BatchingTest, SortingLayersAndOrdersDecideTheDrawOrder) {
  // The place in this list is the layer's rank: all of "Default" is drawn before "UI", whatever
  // the sorting orders are.
  renderer->SetSortingLayers({"Default", "UI"});
  RecordingBackend backend;
  renderer->SetBackend(&backend);
  Material green;
  Add(&red).sortingLayerName = "UI";
  Add(&blue).sortingOrder = 5;
  Add(&green).sortingLayerName = "Nowhere";  // unknown layers draw with the first
  Add(&red);
  Frame();
  // Red twice: the same material on two layers cannot share a batch.
  ASSERT_EQ(backend.drawn.size(), 4u);
  // The layer decides first: this red is on "UI" and comes last although its order is lower than
  // blue's 5. The first two places go to green and the plain red, which tie on layer and order, so
  // their sequence is not checked.
  EXPECT_EQ(backend.drawn[3], &red);
  EXPECT_EQ(backend.drawn[2], &blue);
  // backend is a local and dies before the fixture's scene, so the renderer must not be left
  // holding its address.
  renderer->SetBackend(nullptr);
}

TEST_F(BatchingTest, TransparentDrawsComeLastAndFromTheFarthest) {
  RecordingBackend backend;
  renderer->SetBackend(&backend);
  Material nearGlass, farGlass, opaqueOnTop;
  // The queue is what marks a material as transparent here; opaqueOnTop keeps the default one.
  nearGlass.renderQueue = farGlass.renderQueue = Material::kTransparentQueue;
  Add(&nearGlass, {0, 0, -10});
  Add(&opaqueOnTop).sortingOrder = 9;  // a higher order does not put the opaque after glass
  Add(&farGlass, {0, 0, 10});
  Frame();
  // From z = -60 the far glass is 70 deep and the near one 50. Glass blends over what is already
  // there, so the farther has to be drawn first.
  EXPECT_EQ(backend.drawn, (std::vector<const Material*>{&opaqueOnTop, &farGlass, &nearGlass}));
  // The camera goes round to the other side: the order of the glass turns over.
  scene.FindObjectOfType<Camera>()->Transform().SetPosition({0, 0, 60});
  // From z = 60, turned to look along -z, the glass at z = 10 is now 50 deep and the one at -10 is
  // 70. The opaque stays first from both sides.
  scene.FindObjectOfType<Camera>()->Transform().SetEulerAngles({0, 180, 0});
  Frame();
  EXPECT_EQ(backend.drawn, (std::vector<const Material*>{&opaqueOnTop, &nearGlass, &farGlass}));
  renderer->SetBackend(nullptr);
}

// A figure a unit tall spans about 83 pixels of a 960-pixel screen 10 units away, 10 pixels at
// 80, 4 at 200 and under 2 at 500: each distance draws its own mesh, so each is a batch of its own.
TEST_F(BatchingTest, FiguresFartherAwayDrawCoarserMeshes) {
  // The step is chosen by height in pixels, so the screen's height has to be known: with a 60
  // degree view, pixels = 960 / (2 * tan(30 degrees)) / depth, or about 831 / depth.
  Screen::SetResolution(540, 960);
  RecordingBackend backend;
  renderer->SetBackend(&backend);
  // Subtracting 60 turns a depth into a world z for the fixture's camera. The figures at 10 and 12
  // both use the full mesh and share a batch, so five figures give four.
  for (float depth : {200.0f, 10.0f, 500.0f, 80.0f, 12.0f}) Add(&red, {0, -0.5f, depth - 60}, "figure");
  Frame();
  const Mesh* full = Mesh::Primitive("figure");
  std::vector<const Mesh*> expected{full, full->AtPixels(10), full->AtPixels(4), full->AtPixels(2)};
  // Both lists are sorted by address, because the order of the batches is not what is tested, only
  // which meshes were drawn and that none came twice.
  std::sort(expected.begin(), expected.end());
  std::vector<const Mesh*> drawn = backend.meshes;
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, expected);
  renderer->SetBackend(nullptr);
}

TEST_F(BatchingTest, NoCameraDrawsNothing) {
  Add(&red);
  // The box is still in front of the camera, so the zero comes from the camera being disabled.
  scene.FindObjectOfType<Camera>()->SetEnabled(false);
  Frame();
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 0);
}

// ---- scene settings -------------------------------------------------------------------------

TEST(RenderSettingsTest, FogAndSkyBelongToTheScene) {
  Material sky(Shader::Find("Skybox/Panoramic"));
  {
    Scene scene;
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor({0.2f, 0.3f, 0.4f, 1});
    RenderSettings::SetFogStartDistance(240);
    RenderSettings::SetFogEndDistance(500);
    RenderSettings::SetSkybox(&sky);
    scene.CreateGameObject("cam").AddComponent<Camera>();
    auto& sun = scene.CreateGameObject("sun").AddComponent<Light>();
    sun.intensity = 0.8f;
    Renderer* renderer = Renderer::Of(scene);
    NullRenderBackend backend;
    renderer->SetBackend(&backend);
    scene.Frame(1.0f / 60);

    const FrameView& frame = backend.LastFrame();
    EXPECT_TRUE(frame.fog.enabled);
    EXPECT_EQ(frame.fog.color, (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(frame.fog.start, 240);
    EXPECT_EQ(frame.fog.end, 500);
    EXPECT_EQ(frame.skybox, &sky);
    EXPECT_TRUE(frame.sun.enabled);
    EXPECT_EQ(frame.sun.intensity, 0.8f);
    EXPECT_EQ(renderer->DrawCallsLastFrame(), 1);  // the sky alone
  }
  // A new scene starts from the defaults, so nothing set for the previous one may carry over,
  // including the pointer to the sky.
  Scene next;
  EXPECT_FALSE(RenderSettings::Fog());
  EXPECT_EQ(RenderSettings::FogEndDistance(), 300);
  EXPECT_EQ(RenderSettings::Skybox(), nullptr);
}

struct SunShadowCase {
  // Also becomes the test's name through the generator below, so it must be unique and made of
  // letters and digits, as GoogleTest requires.
  const char* name;
  LightShadows shadows;
  float strength;
  float distance;
  // The rows fill this in the order enabled, strength, soft, distance.
  ShadowView expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const SunShadowCase& c, std::ostream* os) {
  *os << c.name;
}

class SunShadowTest : public ::testing::TestWithParam<SunShadowCase> {};

TEST_P(SunShadowTest, TheFrameCarriesTheSunsShadowSettings) {
  const SunShadowCase& c = GetParam();
  Scene scene;
  RenderSettings::SetShadowDistance(c.distance);
  scene.CreateGameObject("cam").AddComponent<Camera>();
  auto& sun = scene.CreateGameObject("sun").AddComponent<Light>();
  sun.shadows = c.shadows;
  sun.shadowStrength = c.strength;
  NullRenderBackend backend;
  Renderer::Of(scene)->SetBackend(&backend);
  scene.Frame(1.0f / 60);

  const ShadowView& shadow = backend.LastFrame().shadow;
  EXPECT_EQ(shadow.enabled, c.expected.enabled);
  // With shadows off the other fields carry no meaning, so the values in the "None" row are not
  // compared.
  if (!c.expected.enabled) return;
  EXPECT_EQ(shadow.soft, c.expected.soft);
  EXPECT_FLOAT_EQ(shadow.strength, c.expected.strength);
  // Distances below 1 arrive as 1, here from -5 and from NaN. NaN is a case of its own because it
  // compares false with every number: a clamp that only asks whether the distance is less than 1
  // would let it through.
  EXPECT_FLOAT_EQ(shadow.distance, c.expected.distance);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Render, SunShadowTest,
    ::testing::Values(
        SunShadowCase{"NoneCastsNothing", LightShadows::None, 1, 40, {false, 1, false, 40}},
        SunShadowCase{"Hard", LightShadows::Hard, 0.3f, 25, {true, 0.3f, false, 25}},
        SunShadowCase{"Soft", LightShadows::Soft, 0.55f, 40, {true, 0.55f, true, 40}},
        // Designer data out of range: never a brighter-than-lit shadow, never a box of no size.
        SunShadowCase{"StrengthAboveOneIsFull", LightShadows::Hard, 3, 40, {true, 1, false, 40}},
        SunShadowCase{"NegativeStrengthIsNone", LightShadows::Hard, -1, 40, {true, 0, false, 40}},
        SunShadowCase{"DistanceHeldAtOne", LightShadows::Hard, 1, -5, {true, 1, false, 1}},
        SunShadowCase{"NanDistanceHeldAtOne", LightShadows::Hard, 1, std::nanf(""),
                      {true, 1, false, 1}}),
    [](const ::testing::TestParamInfo<SunShadowCase>& test) { return test.param.name; });
// clang-format on

TEST(RenderSettingsTest, ShadowDistanceBelongsToTheScene) {
  {
    Scene scene;
    RenderSettings::SetShadowDistance(12);
    EXPECT_EQ(RenderSettings::ShadowDistance(), 12);
  }
  Scene next;
  // The default of 40, not the 12 set in the scene that has ended.
  EXPECT_EQ(RenderSettings::ShadowDistance(), 40);
}

// ---- particles ------------------------------------------------------------------------------

class ParticleTest : public ::testing::Test {
 protected:
  // A one-shot of one second that emits nothing by itself: each test adds the burst or rate it
  // needs, so every particle counted is one it asked for.
  ParticleSystem& Make() {
    auto& ps = scene.CreateGameObject("fx").AddComponent<ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.loop = false;
    ps.main.duration = 1;
    ps.main.startLifetime = 0.5f;
    ps.emission.rateOverTime = 0;
    return ps;
  }
  // Steps the system directly, without a scene frame, so the time passed is steps * dt.
  void Run(ParticleSystem& ps, int steps, float dt = 0.1f) {
    for (int i = 0; i < steps; ++i) ps.Simulate(dt);
  }
  Scene scene;
};

TEST_F(ParticleTest, BurstsFireAtTheirTimeForEachCycle) {
  ParticleSystem& ps = Make();
  ps.main.startLifetime = 5;
  // A burst is time, count, cycles, interval. The second one fires 3 particles at 0.35 and again
  // 0.2 later at 0.55, so the total goes 7, 10, 13. The lifetime of 5 seconds keeps deaths out of
  // the count.
  ps.emission.bursts = {{0, 7, 1, 0}, {0.35f, 3, 2, 0.2f}};
  ps.Play();
  Run(ps, 1);
  EXPECT_EQ(ps.ParticleCount(), 7);
  Run(ps, 3);  // 0.4: the first cycle of the second burst
  EXPECT_EQ(ps.ParticleCount(), 10);
  Run(ps, 2);  // 0.6: its second cycle at 0.55
  EXPECT_EQ(ps.ParticleCount(), 13);
}

TEST_F(ParticleTest, RateEmitsOverTimeAndStopEndsEmission) {
  ParticleSystem& ps = Make();
  ps.main.startLifetime = 10;
  ps.main.loop = true;
  ps.emission.rateOverTime = 20;
  ps.Play();
  // 20 a second over steps of 0.05 s is one particle a step, five in all.
  Run(ps, 5, 0.05f);
  EXPECT_EQ(ps.ParticleCount(), 5);
  // A plain Stop ends emission but leaves the living particles to run out their lives; passing
  // true removes them at once.
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  Run(ps, 5, 0.05f);
  EXPECT_EQ(ps.ParticleCount(), 5);
  ps.Stop(true);
  EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetimeAndTheSystemFinishes) {
  ParticleSystem& ps = Make();
  ps.emission.bursts = {{0, 4, 1, 0}};
  ps.Play();
  Run(ps, 4);  // oldest 0.3 s
  EXPECT_EQ(ps.ParticleCount(), 4);
  // Seven steps in all: the particles are about 0.6 s old, past their 0.5, while the system has
  // played 0.7 of its 1 second. Four more steps take it to 1.1 and it finishes.
  Run(ps, 3);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_TRUE(ps.IsPlaying());  // a one-shot plays to its duration
  Run(ps, 4);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleTest, ColourAndSizeFollowTheirLife) {
  ParticleSystem& ps = Make();
  ps.main.startLifetime = 1;
  ps.main.SetStartColor({1, 1, 1, 1});
  ps.main.startSize = 2;
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.keys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}};
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
  // Emits directly, with no Play and no burst, so the particle's age after the step is exactly
  // 0.5, half its life.
  ps.Emit(1);
  ps.Simulate(0.5f);
  ASSERT_EQ(ps.ParticleCount(), 1);
  const Particle& p = ps.Particles().front();
  // Halfway from opaque red to clear blue is (0.5, 0, 0.5, 0.5), tinted by a white start colour
  // that changes nothing. The size curve gives 0.5 there, times the start size of 2, which is 1.
  ExpectColorNear(ps.CurrentColor(p), {0.5f, 0, 0.5f, 0.5f});
  EXPECT_NEAR(ps.CurrentSize(p), 1, 1e-4f);
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  ParticleSystem& ps = Make();
  ps.main.maxParticles = 5;
  // Ten times the cap: the burst fills the system to 5 and goes no further.
  ps.emission.bursts = {{0, 50, 1, 0}};
  ps.Play();
  Run(ps, 1);
  EXPECT_EQ(ps.ParticleCount(), 5);
}

TEST_F(ParticleTest, PlaysOnEnableAndIsDrawnAsOneBatch) {
  GameObject& cam = scene.CreateGameObject("cam");
  cam.Transform().SetPosition({0, 0, -20});
  cam.AddComponent<Camera>();
  Renderer* renderer = Renderer::Of(scene);
  Material confetti(Shader::Find("Particles/Unlit"));
  GameObject& go = scene.CreateGameObject("fx");
  // The object is inactive while the system is set up, so playing on awake waits for
  // SetActive(true) and starts with this material and burst instead of the defaults.
  go.SetActive(false);
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.material = &confetti;
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {{0, 30, 1, 0}};
  EXPECT_FALSE(ps.IsPlaying());
  go.SetActive(true);
  EXPECT_TRUE(ps.IsPlaying());
  scene.Frame(0.1f);
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 1);
  EXPECT_EQ(renderer->InstancesLastFrame(), 30);
  go.SetActive(false);  // a pooled effect comes back empty
  EXPECT_EQ(ps.ParticleCount(), 0);
}

}  // namespace
