#include <algorithm>
#include <string>
#include <vector>

#include "actors/ai_spawner.h"
#include "actors/zones.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "gameflow/cam_controller.h"
#include "integration/game_fixture.h"
#include "toolkit/fx/fx.h"

namespace {

using TestSupport::GameFixture;

class GameTest : public GameFixture {};

// A board closed all round by walls, with no hole in its floor: no floor point of a fine grid
// has a neighbour with nothing under it, so a ball that stays on the floor cannot fall off.
bool FullyWalled() {
  Engine::Physics::SyncTransforms();
  const int ground = Engine::PhysicsLayers::NameToLayer("Ground");
  const uint32_t mask = Engine::PhysicsLayers::GetMask({"Ground", "Level"});
  constexpr int kHalf = 80;      // 20 units each way at 0.25
  auto at = [&](int i, int j) {  // 0 nothing, 1 floor, 2 wall
    Engine::RaycastHit hit;
    const Engine::Vector3 from(static_cast<float>(i) * 0.25f, 10, static_cast<float>(j) * 0.25f);
    if (!Engine::Physics::Raycast(from, {0, -1, 0}, hit, 30, mask)) return 0;
    return hit.collider->GameObject().Layer() == ground ? 1 : 2;
  };
  int floor = 0;
  for (int i = -kHalf + 1; i < kHalf; ++i)
    for (int j = -kHalf + 1; j < kHalf; ++j) {
      if (at(i, j) != 1) continue;
      ++floor;
      if (!at(i + 1, j) || !at(i - 1, j) || !at(i, j + 1) || !at(i, j - 1)) return false;
    }
  return floor > 0;
}

// Full tilt toward the top, the left, the bottom and the right, 2.5 s each, twice over: the
// ball runs along the walls into every corner.
void DriveIntoTheCorners(Engine::ScriptedTouches& touches) {
  const Engine::Vector2 centre{540, 960};
  auto& script = touches.Script().Wait(20);
  for (int round = 0; round < 2; ++round)
    for (Engine::Vector2 to : {Engine::Vector2{540, 1900}, {0, 960}, {540, 20}, {1080, 960}})
      script.Press(centre).DragTo(to, 8).Hold(141).Release();
}

TEST_F(GameTest, DraggingUpTiltsTheLevelAndTheBallRollsAway) {
  Engine::ScriptedTouches touches;
  auto& s = StartAlone(touches, "sections/easy_grid");
  s.StartLevel(0);
  Frames(30);  // the ball settles on the floor
  const Engine::Vector3 before = ThePlayer().Transform().Position();
  touches.Script().Press({540, 800}).DragTo({540, 1100}, 10).Hold(60).Release();
  Frames(70);
  const RotatingLevel* level = Core().CurrentSection()->rotatingLevel;
  EXPECT_GT(level->CurrentRotation().x, 5.0f);  // tilted about x, +z side down
  const Engine::Vector3 after = ThePlayer().Transform().Position();
  EXPECT_GT(after.z - before.z, 1.0f);
  EXPECT_LT(std::abs(after.x - before.x), 0.5f);
}

TEST_F(GameTest, CrushingTheWholeCrowdWinsWithEventsInOrder) {
  Launcher::Autopilot pilot;
  auto& s = StartAlone(pilot, "sections/easy_circle");
  // Without its gate the section ends only with its last character.
  s.Core().onWarmup.Add([&] {
    std::vector<TargetGate*> gates;
    s.Core().CurrentSection()->GameObject().GetComponentsInChildren(gates);
    for (TargetGate* gate : gates) gate->GameObject().SetActive(false);
  });
  std::vector<std::string> events;
  CoreController& core = s.Core();
  core.onWarmup.Add([&] { events.push_back("warmup"); });
  core.onGameStarted.Add([&] { events.push_back("started"); });
  core.onGameWon.Add([&] {
    events.push_back("won " + std::to_string(core.AiKilled()) + "/" + std::to_string(core.AiToKill()));
  });
  core.onGameOver.Add([&] { events.push_back("over"); });
  const Launcher::LevelOutcome o = s.PlayLevel(0, 90);
  ASSERT_TRUE(o.won) << "after " << o.gameTime << " s, " << o.crushed << " crushed";
  const std::string all = std::to_string(o.crowd) + "/" + std::to_string(o.crowd);
  EXPECT_EQ(events, (std::vector<std::string>{"warmup", "started", "won " + all}));
  EXPECT_TRUE(ThePlayer().winHandler->Won());
  EXPECT_FALSE(ThePlayer().deathHandler->Enabled());
}

TEST_F(GameTest, FallingOffAnEdgeLosesAndFreezesCameraAndLevel) {
  Engine::ScriptedTouches touches;
  auto& s = StartAlone(touches, "sections/hard_open_rows");
  s.StartLevel(0);
  bool over = false;
  s.Core().onGameOver.Add([&] { over = true; });
  touches.Script().Wait(20).Press({540, 960}).DragTo({1000, 960}, 5).Hold(600);
  for (int i = 0; i < 600 && !over; ++i) Frames(1);
  ASSERT_TRUE(over);
  EXPECT_TRUE(ThePlayer().deathHandler->Dead());
  EXPECT_EQ(s.Core().GameStateMachine.CurrentState(), &s.Core().GS_GAME_OVER);
  const auto* cam = s.Scene().FindObjectOfType<CamController>();
  const Engine::Vector3 camAt = cam->Transform().Position();
  const Engine::Vector3 tilt = s.Core().CurrentSection()->rotatingLevel->CurrentRotation();
  Frames(60);
  EXPECT_EQ(cam->Transform().Position(), camAt);
  EXPECT_EQ(s.Core().CurrentSection()->rotatingLevel->CurrentRotation(), tilt);
}

// A tilt pivots under the ball, so every roll downhill lowers ball and board together; the abyss
// must keep its distance under the board, or a few hard tilts on a walled board kill.
TEST_F(GameTest, FullTiltIntoTheCornersOfAWalledBoardNeverLoses) {
  std::vector<std::string> paths = {"sections/intro_runway", "sections/finale_arena"};
  for (const auto& s : Db().Load<ProgressionDef>("Progression")->sections)
    paths.push_back(Db().PathOf(&s->GameObject()));
  int walled = 0;
  for (const auto& path : paths) {
    Engine::ScriptedTouches touches;
    auto& s = StartAlone(touches, path);
    s.StartLevel(0);
    if (!FullyWalled()) continue;
    ++walled;
    // Nothing to win on the way: the drive goes on for the whole 20 s.
    for (AI* ai : AIManager::Instance()->allAis) ai->GameObject().SetActive(false);
    std::vector<WinZone*> zones;
    s.Core().CurrentSection()->GameObject().GetComponentsInChildren(zones);
    for (WinZone* zone : zones) zone->GameObject().SetActive(false);
    std::vector<TargetGate*> gates;
    s.Core().CurrentSection()->GameObject().GetComponentsInChildren(gates);
    for (TargetGate* gate : gates) gate->GameObject().SetActive(false);
    bool over = false;
    s.Core().onGameOver.Add([&] { over = true; });
    DriveIntoTheCorners(touches);
    const float start = Engine::Time::GameTime();
    while (!over && Engine::Time::GameTime() - start < 20) Frames(1);
    EXPECT_FALSE(over) << path << ": lost after " << Engine::Time::GameTime() - start << " s, ball at height "
                       << ThePlayer().Transform().Position().y;
  }
  EXPECT_GE(walled, 5);
}

// The same drive on a board without side walls throws the ball off.
TEST_F(GameTest, FullTiltOnABoardWithOpenSidesLoses) {
  Engine::ScriptedTouches touches;
  auto& s = StartAlone(touches, "sections/hard_open_rows");
  s.StartLevel(0);
  ASSERT_FALSE(FullyWalled());
  bool over = false;
  s.Core().onGameOver.Add([&] { over = true; });
  DriveIntoTheCorners(touches);
  for (int i = 0; i < 1200 && !over; ++i) Frames(1);
  EXPECT_TRUE(over);
}

// The shipped second level: the opening runway (a gate), one drawn crowd and the finale. Clearing
// a crowd (or rolling through its gate) before the last section opens the next one; only the
// finale wins.
TEST_F(GameTest, AThreeSectionLevelIsPlayedToItsLastSection) {
  Launcher::Autopilot pilot;
  auto& s = Start(pilot);
  CoreController& core = s.Core();
  std::vector<std::string> events;
  core.onSectionCompleted.Add(
      [&] { events.push_back("completed " + std::to_string(core.CurrentSectionIndex())); });
  core.onSectionChanged.Add(
      [&] { events.push_back("changed " + std::to_string(core.CurrentSectionIndex())); });
  int32_t wonKilled = -1, wonToKill = -2;
  core.onGameWon.Add([&] {
    events.push_back("won " + std::to_string(core.CurrentSectionIndex()));
    wonKilled = core.AiKilled();
    wonToKill = core.AiToKill();
  });
  const Launcher::LevelOutcome o = s.PlayLevel(1, 240);
  ASSERT_EQ(core.CurrentLevelPrefabs().size(), 3u);
  ASSERT_TRUE(o.won) << "after " << o.gameTime << " s, " << o.crushed << " of " << o.crowd << " crushed";
  EXPECT_EQ(events,
            (std::vector<std::string>{"completed 0", "changed 1", "completed 1", "changed 2", "won 2"}));
  // The finale is won at its win zone, where the autopilot heads once most of its crowd is down.
  EXPECT_GT(wonToKill, 0);
  EXPECT_GE(wonKilled * 100, wonToKill * Launcher::Autopilot::kFinishShare);
}

// A spawner places its whole count: a grid point over a hole or an obstacle is made up for by
// the next one, and no shipped section asks for more than its layouts hold.
TEST_F(GameTest, EveryShippedSpawnerPlacesItsFullCount) {
  std::vector<std::string> paths = {"sections/intro_runway", "sections/finale_arena"};
  for (const auto& s : Db().Load<ProgressionDef>("Progression")->sections)
    paths.push_back(Db().PathOf(&s->GameObject()));
  Engine::ScriptedTouches touches;
  for (const auto& path : paths) {
    auto& s = StartAlone(touches, path);
    s.StartLevel(0);
    int32_t wanted = 0;
    for (const AISpawner* spawner : s.Core().CurrentSection()->aiSpawners) wanted += spawner->count;
    EXPECT_EQ(s.Core().AiToKill(), wanted) << path;
  }
}

TEST_F(GameTest, ReplayingALostLevelRebuildsTheSameLevel) {
  Engine::ScriptedTouches touches;
  auto& s = Start(touches, 3);
  for (int64_t levelIdx : {2, 7, 12}) {
    s.StartLevel(levelIdx);
    const std::vector<Engine::Ref<Section>> first = s.Core().CurrentLevelPrefabs();
    const Engine::Vector3 mirror = s.Core().CurrentSection()->Transform().LocalScale();
    s.Core().GameOver();
    Frames(2);
    s.StartLevel(levelIdx);
    EXPECT_EQ(s.Core().CurrentLevelPrefabs(), first) << "level " << levelIdx;
    EXPECT_EQ(s.Core().CurrentSection()->Transform().LocalScale(), mirror) << "level " << levelIdx;
    Frames(2);
  }
}

TEST_F(GameTest, RollingOntoABombKnocksOverTheCrowdNearestFirst) {
  Engine::ScriptedTouches touches;
  auto& s = StartAlone(touches, "sections/medium_bomb");
  s.StartLevel(0);
  std::vector<Bomb*> bombs;
  s.Core().CurrentSection()->GameObject().GetComponentsInChildren(bombs);
  ASSERT_FALSE(bombs.empty());
  Bomb* bomb = bombs.front();
  const Engine::Vector3 at = bomb->Transform().Position();
  Engine::Transform& level = *bomb->Transform().Parent();
  const Engine::Vector3 spot = bomb->Transform().LocalPosition();
  // The characters within reach of this bomb, nearest first.
  std::vector<std::pair<float, AI*>> inReach;
  for (AI* ai : AIManager::Instance()->allAis) {
    const float d = glm::length(ai->GetLocalDelta(bomb->Transform()));
    if (d <= bomb->explosionRadius) inReach.push_back({d, ai});
  }
  std::sort(inReach.begin(), inReach.end(), [](auto& a, auto& b) { return a.first < b.first; });
  ASSERT_GT(inReach.size(), 3u);
  std::vector<AI*> blasted;
  Engine::Ref<Engine::GameObject> bombObject(bomb->GameObject());
  for (AI* ai : AIManager::Instance()->allAis)
    ai->onDie.Add([&blasted, &bombObject, ai] {
      if (!bombObject) blasted.push_back(ai);
    });
  // Drop the ball onto the bomb; once it has gone off, take the ball out of the way, so only the
  // blast knocks the crowd over from then on.
  Player& player = ThePlayer();
  player.Transform().SetPosition(at + Engine::Vector3(0, 2, 0));
  for (int i = 0; i < 120 && bombObject; ++i) Frames(1);
  ASSERT_FALSE(bombObject);
  // The blast stays on the level where the bomb was, and plays.
  int blasts = 0;
  for (Engine::Transform* child : level.Children()) {
    auto* fx = child->GameObject().GetComponent<Vorn::Toolkit::FX>();
    if (!fx || !child->GameObject().ActiveInHierarchy() || glm::length(child->LocalPosition() - spot) > 1e-3f)
      continue;
    ++blasts;
    EXPECT_TRUE(fx->particles && fx->particles->IsPlaying());
    EXPECT_NE(fx->SfxInstance(), nullptr);
  }
  EXPECT_EQ(blasts, 1);
  player.ball->body->SetKinematic(true);
  player.Transform().SetPosition({0, 50, 0});
  Frames(600);
  EXPECT_GT(blasted.size(), 3u);
  // Nearest first; characters of one ring stand at the same distance and go in the same frame.
  auto distance = [&](AI* ai) {
    for (auto& [d, r] : inReach)
      if (r == ai) return d;
    return 1e9f;
  };
  for (std::size_t i = 1; i < blasted.size(); ++i)
    EXPECT_LE(distance(blasted[i - 1]), distance(blasted[i]) + 0.05f) << "death " << i;
  for (auto& [d, ai] : inReach) EXPECT_FALSE(ai->Alive());
}

TEST_F(GameTest, ReachingTheWinZoneWinsAndTheWaveColoursTheSurvivors) {
  Engine::ScriptedTouches touches;
  auto& s = StartAlone(touches, "sections/finale_arena");
  s.StartLevel(0);
  std::vector<WinZone*> zones;
  s.Core().CurrentSection()->GameObject().GetComponentsInChildren(zones);
  ASSERT_EQ(zones.size(), 1u);
  bool won = false;
  s.Core().onGameWon.Add([&] { won = true; });
  ThePlayer().Transform().SetPosition(zones.front()->Transform().Position() + Engine::Vector3(0, 0.6f, 0));
  for (int i = 0; i < 120 && !won; ++i) Frames(1);
  ASSERT_TRUE(won);
  Frames(240);
  int survivors = 0;
  for (AI* ai : AIManager::Instance()->allAis) {
    if (!ai->Alive()) continue;
    ++survivors;
    EXPECT_TRUE(ai->Won());
    EXPECT_EQ(ai->specialColor->AppliedId(), ai->winColorId);
  }
  EXPECT_GT(survivors, 0);
}

// Draw calls grow with the materials in view, not with the crowd: the characters are instanced.
TEST_F(GameTest, ACrowdCostsDrawCallsPerMaterialNotPerCharacter) {
  Engine::ScriptedTouches touches;
  auto& s = StartAlone(touches, "bench/crowd_arena", true);
  AISpawner* spawner =
      Db().Load<Section>("bench/crowd_arena")->GameObject().GetComponentInChildren<AISpawner>(true);
  const int32_t saved = spawner->count;
  int draws[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    spawner->count = i == 0 ? 50 : 2000;
    s.StartLevel(0);
    Frames(2);
    draws[i] = Engine::Renderer::Find(s.Scene())->DrawCallsLastFrame();
  }
  spawner->count = saved;
  EXPECT_GT(draws[0], 0);
  EXPECT_LE(draws[1], draws[0] + 2);
  EXPECT_LT(draws[1], 30);
}

// The sections every level plays, and one of each layout and hazard, are winnable by someone
// who plays sensibly. Every section of every band is played by the content report
// (tiltcrush --headless --content-report), which is too long a run for the tests.
TEST_F(GameTest, TheAutopilotWinsTheSectionsEveryLevelPlaysAndOneOfEachKind) {
  Launcher::Autopilot pilot;
  const std::vector<std::string> paths = {
      "sections/intro_runway", "sections/first_bomb",       "sections/finale_arena",   "sections/easy_grid",
      "sections/easy_lines",   "sections/medium_obstacles", "sections/hard_bomb_holes"};
  for (const auto& path : paths) {
    auto& session = StartAlone(pilot, path);
    const Launcher::LevelOutcome o = session.PlayLevel(0, 120);
    EXPECT_TRUE(o.won) << path << ": " << (o.timedOut ? "out of time" : "lost") << " after " << o.gameTime
                       << " s, " << o.crushed << " of " << o.crowd << " crushed";
  }
}

}  // namespace
