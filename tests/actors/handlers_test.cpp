/*
 * Drives the death and win handlers of one hand-built player and checks the order of the events
 * they raise, which the fixture records as strings in a shared log. The fixture wires handlers,
 * ball and zones once; the tests then pass zone objects to CheckDeath or CheckEnd and compare the
 * log and the handlers' state. Together they pin down that dying blocks winning and winning blocks
 * dying. A separate test covers the squared radius the ball derives from its scale.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player.h"
#include "actors/zones.h"
#include "toolkit/vibration/vibration_manager.h"

namespace {

// A player built by hand: the handlers are driven through their test operations, as contacts
// would drive them.
class HandlersTest : public ::testing::Test {
 protected:
  HandlersTest() {
    Engine::GameObject& go = scene.CreateGameObject("Player");
    // Inactive until the links and the log subscriptions are in place, so that activation meets a
    // fully wired player.
    go.SetActive(false);
    death = &go.AddComponent<DeathHandler>();
    win = &go.AddComponent<WinHandler>();
    ball = &go.AddComponent<RollingBall>();
    player = &go.AddComponent<Player>();
    player->deathHandler = death;
    player->winHandler = win;
    player->ball = ball;
    death->onDie.Add([this] { log.push_back("die"); });
    death->onTouchDeath.Add([this] { log.push_back("touch death"); });
    win->onWin.Add([this] { log.push_back("win"); });
    win->onReachEnd.Add([this] { log.push_back("reach end"); });
    go.SetActive(true);
    deathZone = &scene.CreateGameObject("Hole").AddComponent<DeathZone>();
    // Has no zone of its own, so a death through it proves that the search climbs to the parent.
    child = &scene.CreateGameObject("HoleChild", &deathZone->Transform());
    winZone = &scene.CreateGameObject("Goal").AddComponent<WinZone>();
    winZone2 = &scene.CreateGameObject("Goal2").AddComponent<WinZone>();
  }
  Engine::Scene scene;
  Engine::LogCapture capture;
  std::vector<std::string> log;
  DeathHandler* death;
  WinHandler* win;
  RollingBall* ball;
  Player* player;
  DeathZone* deathZone;
  Engine::GameObject* child;
  WinZone* winZone;
  WinZone* winZone2;
};

TEST_F(HandlersTest, DeathZoneInTheAncestryKillsOnce) {
  death->CheckDeath(*child);
  death->CheckDeath(deathZone->GameObject());
  // The second touch is reported but does not kill again.
  EXPECT_EQ(log, (std::vector<std::string>{"touch death", "die", "touch death"}));
  EXPECT_TRUE(death->Dead());
  EXPECT_FALSE(win->CanWin());
  // A later win zone is recorded but does not win.
  win->CheckEnd(winZone->GameObject());
  EXPECT_FALSE(win->Won());
  EXPECT_EQ(win->WinZone(), winZone);
}

TEST_F(HandlersTest, InvincibleOrDisabledZoneDoesNothing) {
  death->invincible = true;
  death->CheckDeath(*child);
  // Lifted before the second check, so that the disabled zone alone has to prevent the death.
  death->invincible = false;
  deathZone->SetEnabled(false);
  death->CheckDeath(*child);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(death->Dead());
}

TEST_F(HandlersTest, FirstWinZoneWinsOnceAndDisablesDying) {
  win->CheckEnd(winZone->GameObject());
  // The second zone must neither replace the recorded one nor raise another reach end, and the
  // direct DidWin call after it must not win twice.
  win->CheckEnd(winZone2->GameObject());
  win->DidWin();
  EXPECT_EQ(log, (std::vector<std::string>{"reach end", "win"}));
  EXPECT_EQ(win->WinZone(), winZone);
  death->CheckDeath(*child);  // touches, but the handler is disabled after the win
  EXPECT_FALSE(death->Dead());
  EXPECT_EQ(log.back(), "touch death");
  // The small pulse of the zone, then the big one of the win, which the throttle lets through.
  EXPECT_TRUE(capture.Has(Engine::LogLevel::Info, "Vibrate SMALL"));
  EXPECT_TRUE(capture.Has(Engine::LogLevel::Info, "Vibrate BIG"));
}

TEST(RollingBallTest, CrushRadiusUsesHalfTheXScale) {
  Engine::Scene scene;
  Engine::GameObject& go = scene.CreateGameObject("ball");
  go.SetActive(false);
  go.Transform().SetLocalScale({2, 5, 7});
  auto& ball = go.AddComponent<RollingBall>();
  ball.addCollisionRadius = 0.25f;
  go.SetActive(true);
  // Half the x scale plus the extra radius, squared: (2 / 2 + 0.25)^2 = 1.5625.
  EXPECT_FLOAT_EQ(ball.sqrRadius, 1.5625f);
}

}  // namespace
