#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ai.h"
#include "actors/rolling_ball.h"
#include "engine/alloc_counter.h"
#include "toolkit/vibration/vibration_manager.h"

namespace {

// A level object holding characters on a line along x, a ball, and the registry.
class CrowdTest : public ::testing::Test {
 protected:
  CrowdTest() {
    scene.GetClock().fixedDeltaTime = 1.0f;  // no physics steps needed here
    manager = &scene.CreateGameObject("Crowd").AddComponent<AIManager>();
    level = &scene.CreateGameObject("Level");
    Engine::GameObject& b = scene.CreateGameObject("Ball");
    ball = &b.AddComponent<RollingBall>();
    ball->sqrRadius = 1.0f;
    ballCollider = &b.AddComponent<Engine::SphereCollider>();
    ballCollider->isTrigger = true;
    MoveBall({100, 0, 0});
  }

  AI& AddCharacter(float x) {
    Engine::GameObject& go = scene.CreateGameObject("Character", &level->Transform());
    go.SetActive(false);
    go.Transform().SetLocalPosition({x, 0, 0});
    auto& ai = go.AddComponent<AI>();
    Engine::GameObject& body = scene.CreateGameObject("Body", &go.Transform());
    ai.specialColor = &body.AddComponent<Ambiance::AmbianceSpecialColor>();
    ai.touchColorId = "touched";
    ai.killedColorId = "killed";
    ai.winColorId = "won";
    ai.comeBackCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    ai.Setup(ball);
    go.SetActive(true);
    manager->Register(ai);
    return ai;
  }
  void MoveBall(const Engine::Vector3& p) { ball->Transform().SetPosition(p); }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
  static const std::string& Shown(const AI& ai) { return ai.specialColor->AppliedId(); }

  Engine::Scene scene;
  AIManager* manager;
  Engine::GameObject* level;
  RollingBall* ball;
  Engine::SphereCollider* ballCollider;
};

TEST_F(CrowdTest, TouchIsStrictAndACrushedCharacterShowsTheTouchColour) {
  AI& rim = AddCharacter(1.0f);       // squared offset exactly sqrRadius: untouched
  AI& inside = AddCharacter(-0.99f);  // just inside
  int deaths = 0;
  inside.onDie.Add([&] { ++deaths; });
  manager->CanUpdate = true;
  MoveBall({0, 3, 0});  // height does not count: the offset is taken at height 0
  Frames(1);
  EXPECT_TRUE(rim.Alive());
  EXPECT_FALSE(inside.Alive());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Shown(inside), "touched");  // the killed colour of Kill was replaced this update
  MoveBall({100, 0, 0});
  Frames(1);
  EXPECT_EQ(Shown(inside), "killed");
  inside.Kill();  // a dead character ignores Kill
  EXPECT_EQ(deaths, 1);
}

// Taken out of a pool, a character takes room for its touched, crushed and winning looks' ids:
// its first crush in play reaches no heap, however long the id (past what a string holds in
// place).
TEST_F(CrowdTest, ACharactersFirstCrushTakesNothingFromTheHeap) {
  Vorn::Toolkit::VibrationManager::SetLogEnabled(false);
  AddCharacter(5).Kill();  // the session's first crush sets the phone's vibration up, once
  AI& ai = AddCharacter(0);
  ai.killedColorId = "crowd_crushed_by_the_ball";
  ai.OnReset();  // as its pool does when it takes it out
  const int64_t before = Engine::AllocationCount();
  ai.Kill();
  EXPECT_EQ(Engine::AllocationCount() - before, 0);
  EXPECT_EQ(Shown(ai), "crowd_crushed_by_the_ball");
}

TEST_F(CrowdTest, ASecondUpdateInTheSameFrameSeesWhereTheBallAndTheLevelAreNow) {
  AI& byBall = AddCharacter(5.0f);
  AI& byLevel = AddCharacter(-5.0f);
  manager->CanUpdate = true;
  Frames(1);
  manager->ForceUpdate();  // the ball's point is measured for this frame
  MoveBall({5, 0, 0});
  manager->ForceUpdate();
  EXPECT_FALSE(byBall.Alive());
  level->Transform().SetPosition({10, 0, 0});  // the level slides its other character under the ball
  manager->ForceUpdate();
  EXPECT_FALSE(byLevel.Alive());
}

// Leaving moves the last character into the hole; a pass under way still updates everyone once.
TEST_F(CrowdTest, ACharacterLeavingDuringAPassCostsNoOtherItsUpdate) {
  std::vector<AI*> crowd;
  for (int i = 0; i < 6; ++i) crowd.push_back(&AddCharacter(0.1f * static_cast<float>(i)));
  crowd[2]->onDie.Add([&] {
    scene.DestroyImmediate(&crowd[0]->GameObject());  // updated already
    scene.DestroyImmediate(&crowd[4]->GameObject());  // not yet
  });
  MoveBall({0, 0, 0});
  manager->ForceUpdate();
  for (int i : {1, 2, 3, 5}) EXPECT_FALSE(crowd[static_cast<std::size_t>(i)]->Alive()) << i;
  std::vector<AI*> left = manager->allAis;
  std::sort(left.begin(), left.end());
  std::vector<AI*> expected = {crowd[1], crowd[2], crowd[3], crowd[5]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);

  // One appended by hand is found and removed all the same; one already cleared is not looked for.
  Engine::GameObject& extra = scene.CreateGameObject("Extra", &level->Transform());
  manager->allAis.push_back(&extra.AddComponent<AI>());
  scene.DestroyImmediate(&extra);
  EXPECT_EQ(manager->allAis.size(), 4u);
  manager->Clear();
  AI& fresh = AddCharacter(9);
  scene.DestroyImmediate(&crowd[1]->GameObject());
  EXPECT_EQ(manager->allAis, (std::vector<AI*>{&fresh}));
}

TEST_F(CrowdTest, PushedCharacterTiltsAwayThenComesBackUpright) {
  AI& ai = AddCharacter(0.5f);
  // Upright before the end of the return: the rotation is no longer written after it.
  ai.comeBackCurve = Engine::AnimationCurve::Linear(0, 0, 0.8f, 1);
  manager->CanUpdate = true;
  MoveBall({0, 0, 0});
  Frames(10);
  const Engine::Vector3 up = ai.Transform().LocalRotation() * Engine::Vector3(0, 1, 0);
  EXPECT_GT(up.x, 0.2f);  // the top leans away from the ball, toward +x
  MoveBall({100, 0, 0});
  Frames(60);
  EXPECT_LT(Engine::Math::Angle(ai.Transform().LocalRotation(), Engine::Math::Identity()), 0.5f);
}

TEST_F(CrowdTest, BombKillsWithinReachNearestFirstAndVanishes) {
  AI& near = AddCharacter(2.0f);
  AI& far = AddCharacter(4.0f);
  AI& beyond = AddCharacter(4.01f);
  Engine::GameObject& b = scene.CreateGameObject("Bomb", &level->Transform());
  auto& bomb = b.AddComponent<Bomb>();
  bomb.explosionRadius = 4;
  bomb.explosionSpeed = 4;
  Engine::Ref<Engine::GameObject> bombRef(b);
  std::vector<AI*> order;
  for (AI* ai : {&near, &far, &beyond}) ai->onDie.Add([&order, ai] { order.push_back(ai); });
  manager->CanUpdate = true;
  bomb.OnTriggerEnter(*ballCollider);
  bomb.OnTriggerEnter(*ballCollider);  // a second contact changes nothing
  // |d|^2 / speed: 1 s for the near one, 4 s for the far one.
  Frames(45, 0.02f);  // 0.9 s
  EXPECT_TRUE(order.empty());
  Frames(10, 0.02f);  // 1.1 s
  EXPECT_EQ(order, (std::vector<AI*>{&near}));
  Frames(150, 0.02f);  // 4.1 s
  EXPECT_EQ(order, (std::vector<AI*>{&near, &far}));
  EXPECT_TRUE(beyond.Alive());
  EXPECT_FALSE(bombRef);
}

TEST_F(CrowdTest, WinWaveTurnsSurvivorsButNotTheBombed) {
  AI& bombed = AddCharacter(1.5f);
  AI& survivor = AddCharacter(3.0f);
  bombed.DelayPush(level->Transform(), 0.1f, [&] { bombed.Kill(); });
  manager->CanUpdate = true;
  Frames(20);
  EXPECT_FALSE(bombed.Alive());
  MoveBall({0, 0, 0});  // the wave spreads from the ball
  for (AI* ai : manager->allAis) ai->Win();
  Frames(60);
  EXPECT_TRUE(survivor.Won());
  EXPECT_EQ(Shown(survivor), "won");
  EXPECT_FALSE(bombed.Won());
}

TEST_F(CrowdTest, PendingPushWaitsWhileUpdatesAreOff) {
  AI& ai = AddCharacter(1.0f);
  bool fired = false;
  ai.DelayPush(level->Transform(), 0.1f, [&] { fired = true; });
  Frames(30);
  EXPECT_FALSE(fired);
  manager->CanUpdate = true;
  Frames(1);
  EXPECT_TRUE(fired);
  manager->Clear();
  EXPECT_FALSE(manager->CanUpdate);
  EXPECT_TRUE(manager->allAis.empty());
}

}  // namespace
