#include <gtest/gtest.h>

#include "actors/player.h"
#include "actors/rotating_level.h"
#include "gameflow/cam_controller.h"
#include "gameflow/section.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    scene.GetClock().fixedDeltaTime = 1.0f;
    Engine::GameObject& p = scene.CreateGameObject("Player");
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
  EXPECT_GT(z, 5);
  EXPECT_LT(z, 8);
  death->DieNow();
  const Engine::Vector3 frozen = rig->Transform().Position();
  player->Transform().SetPosition({5, -20, 8});
  Frames(30);
  EXPECT_EQ(rig->Transform().Position(), frozen);
}

}  // namespace
