/*
 * Checks the camera rig's following and freezing, and that component references written in JSON
 * templates resolve inside the instantiated copy. The fixture builds a player, a section and a rig
 * in code; the second test goes through files, the asset database and Instantiate instead.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "actors/ai.h"
#include "actors/player.h"
#include "actors/register_types.h"
#include "actors/rotating_level.h"
#include "engine/register_types.h"
#include "gameflow/cam_controller.h"
#include "gameflow/register_types.h"
#include "gameflow/section.h"
#include "support/temp_dir.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    // A fixed step of 1 s is longer than the 31 frames of 1/60 s run here, about 0.52 s, so no
    // physics step moves the player.
    scene.GetClock().fixedDeltaTime = 1.0f;
    Engine::GameObject& p = scene.CreateGameObject("Player");
    // Inactive while it is put together, so deathHandler is already set when the player becomes
    // active.
    p.SetActive(false);
    death = &p.AddComponent<DeathHandler>();
    player = &p.AddComponent<Player>();
    player->deathHandler = death;
    p.SetActive(true);
    Engine::GameObject& s = scene.CreateGameObject("Section");
    section = &s.AddComponent<Section>();
    Engine::GameObject& body = scene.CreateGameObject("Body", &s.Transform());
    body.Transform().SetPosition({0, -3, 20});
    rig = &scene.CreateGameObject("Rig").AddComponent<CamController>();
    player->Transform().SetPosition({5, 1, 5});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60);
  }
  Engine::Scene scene;
  Player* player;
  DeathHandler* death;
  Section* section;
  CamController* rig;
};

TEST_F(CameraTest, SnapsOnSetupThenSmoothsAndFreezesAtDeath) {
  rig->Setup(player, section);
  EXPECT_EQ(rig->Transform().Position(), Engine::Vector3(5, 1, 5));
  player->Transform().SetPosition({5, 1, 8});
  Frames(1);
  const float z = rig->Transform().Position().z;
  // One frame must cover part of the 3 units from z 5 to z 8: neither standing still nor jumping
  // there passes.
  EXPECT_GT(z, 5);
  EXPECT_LT(z, 8);
  death->DieNow();
  const Engine::Vector3 frozen = rig->Transform().Position();
  // A drop of 21 units would pull a rig that still followed, so exact equality after 30 frames
  // shows it has stopped.
  player->Transform().SetPosition({5, -20, 8});
  Frames(30);
  EXPECT_EQ(rig->Transform().Position(), frozen);
}

// Fields kept for tools: a designer file may set them, and copies point at their own parts.
TEST(DesignerReferencesTest, TheRigsCameraAndTheCharactersRendererAreRead) {
  // Registered before loading, because the JSON names its component types as strings.
  Engine::RegisterEngineTypes();
  RegisterGameflowTypes();
  RegisterActorsTypes();
  TestSupport::TempDir dir;
  // The temporary stream closes at the end of the statement, so the file is complete before
  // LoadFolder reads it.
  std::ofstream(dir.File("Rig.json")) << R"({"type": "Template", "root": {"name": "Rig",
      "components": [{"type": "CamController", "fields": {"cam": {"ref": "Camera"}}}],
      "children": [{"name": "Camera", "components": [{"type": "Camera"}]}]}})";
  std::ofstream(dir.File("Character.json")) << R"({"type": "Template", "root": {"name": "Character",
      "components": [{"type": "AI", "fields": {"renderer": {"ref": "Body"}}}],
      "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}]}]}})";
  Engine::AssetDatabase db;
  ASSERT_TRUE(db.LoadFolder(dir.Path())) << db.Problems().front().ToString();
  Engine::Scene scene;
  CamController& rig = scene.Instantiate(*db.Load<CamController>("Rig"));
  ASSERT_TRUE(rig.cam);
  // Compares addresses: the reference must lead to this instance's own child, not to the
  // template's.
  EXPECT_EQ(&rig.cam->GameObject(), &rig.Transform().Find("Camera")->GameObject());
  AI& character = scene.Instantiate(*db.Load<AI>("Character"));
  ASSERT_TRUE(character.renderer);
  EXPECT_EQ(&character.renderer->GameObject(), &character.Transform().Find("Body")->GameObject());
}

}  // namespace
