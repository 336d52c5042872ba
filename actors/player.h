#pragma once
// Player: the root of the player template, holding the ball and its two fate handlers, and
// wiring them together at creation: a death forbids winning, a win disables dying.
//
// It subscribes before anyone else can (at creation), so on a death Player::OnDie runs before
// the game flow's game over, and on a win Player::OnWin before the game flow's win.

#include "actors/death_handler.h"
#include "actors/rolling_ball.h"
#include "actors/win_handler.h"
#include "gameflow/core_behaviour.h"

class Player : public CoreBehaviour {
 public:
  Engine::Ref<WinHandler> winHandler;
  Engine::Ref<DeathHandler> deathHandler;
  Engine::Ref<RollingBall> ball;

  void Awake() override;
  void OnDie();
  void OnWin();

  static void Reflect(Engine::Fields<Player>& f) {
    f.Field("winHandler", &Player::winHandler)
        .Field("deathHandler", &Player::deathHandler)
        .Field("ball", &Player::ball);
  }
};
