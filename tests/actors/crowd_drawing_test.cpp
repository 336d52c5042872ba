// The crowd is drawn from the registry's packed list: what is drawn must stay what the object
// model says, whatever moved since the characters were packed.

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ai.h"
#include "actors/rolling_ball.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/packed_renderers.h"
#include "engine/render/renderer.h"
#include "engine/screen.h"

namespace {

using Engine::Matrix4;
using Engine::Vector3;

struct Drawn {
  const Engine::Material* material;
  Matrix4 model;
  const Engine::Mesh* mesh = nullptr;
  bool mirrored = false;
};

class RecordingBackend : public Engine::RenderBackend {
 public:
  void BeginFrame(const Engine::FrameView&) override { drawn.clear(); }
  void Draw(const Engine::DrawBatch& batch) override {
    for (const Engine::InstanceData& i : batch.instances)
      drawn.push_back({batch.material, i.model, batch.mesh, batch.mirrored});
  }
  void DrawUI(const Engine::UIMesh&, Engine::Font*) override {}
  void EndFrame() override {}
  Engine::RenderStats LastFrameStats() const override { return {}; }
  std::vector<Drawn> drawn;
};

class CrowdDrawingTest : public ::testing::Test {
 protected:
  CrowdDrawingTest() {
    scene.GetClock().fixedDeltaTime = 1.0f;
    manager = &scene.CreateGameObject("Crowd").AddComponent<AIManager>();
    level = &scene.CreateGameObject("Level");
    Engine::GameObject& cam = scene.CreateGameObject("Camera");
    cam.Transform().SetPosition({0, 0, -30});
    cam.AddComponent<Engine::Camera>();
    Engine::GameObject& b = scene.CreateGameObject("Ball");
    ball = &b.AddComponent<RollingBall>();
    ball->sqrRadius = 1.0f;
    ball->Transform().SetPosition({100, 0, 0});
    Engine::Renderer::Of(scene)->SetBackend(&backend);
  }
  ~CrowdDrawingTest() override { Engine::Renderer::Of(scene)->SetBackend(nullptr); }

  AI& AddCharacter(float x, const Vector3& bodyOffset = {0, 0.5f, 0},
                   const Engine::Quaternion& bodyTurn = Engine::Math::Identity(),
                   const Vector3& bodyScale = Vector3(1), float scale = 1) {
    Engine::GameObject& go = scene.CreateGameObject("Character", &level->Transform());
    go.SetActive(false);
    go.Transform().SetLocalPosition({x, 0, 0});
    go.Transform().SetLocalScale(Vector3(scale));
    auto& ai = go.AddComponent<AI>();
    Engine::GameObject& body = scene.CreateGameObject("Body", &go.Transform());
    body.Transform().SetLocalPosition(bodyOffset);  // the body's own placement counts too
    body.Transform().SetLocalRotation(bodyTurn);
    body.Transform().SetLocalScale(bodyScale);
    body.AddComponent<Engine::MeshFilter>().mesh = "capsule";
    body.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(&alive);
    ai.comeBackCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    ai.Setup(ball);
    go.SetActive(true);
    manager->Register(ai);
    return ai;
  }
  static Engine::MeshRenderer& RendererOf(AI& ai) {
    return *ai.GetComponentInChildren<Engine::MeshRenderer>();
  }
  void Frame() { scene.Frame(0.02f); }
  // Every drawn copy of material m sits where a character's body is, and each body once.
  void ExpectDrawnWhereTheBodiesAre(const std::vector<AI*>& crowd, const Engine::Material* m) {
    std::vector<Drawn> seen;
    for (const Drawn& d : backend.drawn)
      if (d.material == m) seen.push_back(d);
    ASSERT_EQ(seen.size(), crowd.size());
    for (AI* ai : crowd) {
      const Matrix4& body = RendererOf(*ai).Transform().LocalToWorldMatrix();
      int matches = 0;
      for (const Drawn& d : seen) {
        float error = 0;
        for (int c = 0; c < 4; ++c) error = std::max(error, glm::length(d.model[c] - body[c]));
        matches += error < 1e-4f;
      }
      EXPECT_EQ(matches, 1) << ai->Transform().LocalPosition().x;
    }
  }

  Engine::Scene scene;
  RecordingBackend backend;
  AIManager* manager;
  Engine::GameObject* level;
  RollingBall* ball;
  Engine::Material alive, dead;
};

TEST_F(CrowdDrawingTest, PackedCharactersAreDrawnWhereTheyStandAsTheLevelTiltsAndTheyArePushed) {
  std::vector<AI*> crowd;
  for (int i = 0; i < 5; ++i) crowd.push_back(&AddCharacter(static_cast<float>(i * 2 - 4)));
  // A body where its character stands (as the game's are), and a character and body both turned
  // and stretched.
  crowd.push_back(&AddCharacter(6, Vector3(0)));
  crowd.push_back(&AddCharacter(8, {0, 0.5f, 0}, Engine::Math::Euler({0, 30, 20}), {1, 2, 0.5f}, 1.5f));
  // Turned by whoever placed them, after they were registered (the spawner does so).
  crowd[1]->Transform().SetRotation(Engine::Math::Euler({0, 180, 0}));
  Frame();
  EXPECT_TRUE(RendererOf(*crowd[0]).Packed());
  ExpectDrawnWhereTheBodiesAre(crowd, &alive);

  manager->CanUpdate = true;
  level->Transform().SetRotation(Engine::Math::Euler({10, 0, -15}));
  ball->Transform().SetPosition(level->Transform().TransformPoint({0.5f, 0, 0}));  // pushes the middle one
  Frame();
  Frame();
  EXPECT_NE(crowd[2]->Transform().LocalRotation(), Engine::Math::Identity());
  ExpectDrawnWhereTheBodiesAre(crowd, &alive);
}

TEST_F(CrowdDrawingTest, MaterialsActivityAndLeavingFollowTheObjectModel) {
  std::vector<AI*> crowd;
  for (int i = 0; i < 4; ++i) crowd.push_back(&AddCharacter(static_cast<float>(i * 2 - 3)));
  RendererOf(*crowd[0]).SetSharedMaterialAt(0, &dead);  // a crushed character's colour
  crowd[1]->GameObject().SetActive(false);
  RendererOf(*crowd[2]).SetEnabled(false);
  Frame();
  ExpectDrawnWhereTheBodiesAre({crowd[0]}, &dead);
  ExpectDrawnWhereTheBodiesAre({crowd[3]}, &alive);

  // Out of the registry it is drawn by the general list, once; a destroyed one not at all.
  crowd[1]->GameObject().SetActive(true);
  manager->UnRegister(crowd[3]);
  EXPECT_FALSE(RendererOf(*crowd[3]).Packed());
  scene.Destroy(&crowd[0]->GameObject());
  Frame();
  ExpectDrawnWhereTheBodiesAre({crowd[1], crowd[3]}, &alive);
  Frame();
  EXPECT_TRUE(std::none_of(backend.drawn.begin(), backend.drawn.end(),
                           [&](const Drawn& d) { return d.material == &dead; }));

  // Clear gives every character back to the general list, still drawn once each.
  RendererOf(*crowd[2]).SetEnabled(true);
  manager->Clear();
  Frame();
  ExpectDrawnWhereTheBodiesAre({crowd[1], crowd[2], crowd[3]}, &alive);
}

// Drawn from the packed list, a copy is culled, drawn coarser with distance and mirrored as the
// general list would draw its renderer, in a space turned and scaled alike on every axis (as a
// level is), stretched, or mirrored, and for bodies stretched or mirrored in their own placement.
TEST_F(CrowdDrawingTest, PackedCopiesAreCulledCoarsenedAndMirroredAsTheGeneralListDrawsThem) {
  Engine::Screen::SetResolution(540, 960);
  struct Space {
    const char* name;
    Vector3 turn, scale;
  };
  const Space spaces[] = {{"turned, scaled alike", {10, 30, -15}, Vector3(1.5f)},
                          {"stretched", {0, 20, 5}, {1, 2.5f, 0.5f}},
                          {"mirrored", {0, -10, 0}, {-1, 1, 1}}};
  const auto sorted = [](std::vector<Drawn> drawn) {
    const auto key = [](const Drawn& d) {
      return std::tuple(d.model[3].x, d.model[3].y, d.model[3].z, d.mesh, d.mirrored);
    };
    std::sort(drawn.begin(), drawn.end(), [&](const Drawn& a, const Drawn& b) { return key(a) < key(b); });
    return drawn;
  };
  for (const Space& space : spaces) {
    SCOPED_TRACE(space.name);
    Engine::GameObject& root = scene.CreateGameObject("Space");
    root.Transform().SetEulerAngles(space.turn);
    root.Transform().SetLocalScale(space.scale);
    std::vector<Engine::MeshRenderer*> figures;
    // Near and at each step coarser, behind the far plane, off to the side; bodies as they come,
    // stretched, and mirrored.
    int n = 0;
    for (float depth : {8.0f, 60.0f, 150.0f, 400.0f, 1500.0f})
      for (float side : {0.0f, 0.4f * depth, 2.0f * depth}) {
        Engine::GameObject& go = scene.CreateGameObject("Figure", &root.Transform());
        // Placed in the camera's view, wherever the space turns.
        go.Transform().SetPosition({side, 0, depth - 30});
        const Vector3 bodyScales[] = {Vector3(1), {1, 0.5f, 2}, {1, 1, -1}};
        go.Transform().SetLocalScale(bodyScales[(n + n / 3) % 3]);  // each kind at every depth
        ++n;
        go.AddComponent<Engine::MeshFilter>().mesh = "figure";
        auto& r = go.AddComponent<Engine::MeshRenderer>();
        r.SetSharedMaterial(&alive);
        figures.push_back(&r);
      }
    Frame();
    const std::vector<Drawn> general = sorted(backend.drawn);
    Engine::PackedRenderers packed;
    for (Engine::MeshRenderer* r : figures) ASSERT_TRUE(packed.Add(*r, root.Transform()));
    Frame();
    const std::vector<Drawn> fromPacked = sorted(backend.drawn);
    ASSERT_EQ(fromPacked.size(), general.size());
    EXPECT_GT(general.size(), 4u);
    EXPECT_LT(general.size(), figures.size());
    std::set<const Engine::Mesh*> meshes;
    bool mirrored = false;
    for (std::size_t i = 0; i < general.size(); ++i) {
      EXPECT_EQ(fromPacked[i].mesh, general[i].mesh) << i;
      EXPECT_EQ(fromPacked[i].mirrored, general[i].mirrored) << i;
      for (int c = 0; c < 4; ++c)
        EXPECT_LT(glm::length(fromPacked[i].model[c] - general[i].model[c]), 1e-3f) << i;
      meshes.insert(general[i].mesh);
      mirrored = mirrored || general[i].mirrored;
    }
    EXPECT_GE(meshes.size(), 3u);
    EXPECT_TRUE(mirrored);
    packed.Clear();
    scene.DestroyImmediate(&root);
  }
}

}  // namespace
