#pragma once
// WinHandler: turns the ball's arrival at a win zone, or the game flow's order once the last
// character is crushed, into the win.
//
// Only the first zone counts. Reaching it wins only while CanWin is set (the player clears it at
// death); DidWin itself wins whoever calls it, once.

#include "actors/zones.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "gameflow/core_behaviour.h"
#include "toolkit/fx/fx.h"

class WinHandler : public CoreBehaviour {
 public:
  Engine::Ref<Vorn::Toolkit::FX> winFx;

  Engine::Event<> onReachEnd;
  Engine::Event<> onWin;

  bool Won() const { return won_; }
  ::WinZone* WinZone() const { return winZone_.Get(); }
  bool CanWin() const { return _canWin; }
  // Setting true when a zone was already reached wins at once.
  void SetCanWin(bool canWin);
  // The player's death clears the flag without the win check.
  void ForbidWin() { _canWin = false; }

  void CheckEnd(Engine::GameObject& touched);
  void DidReachEnd(::WinZone& zone);
  void DidWin();

  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnTriggerEnter(Engine::Collider& other) override;

  static void Reflect(Engine::Fields<WinHandler>& f) { f.Field("winFx", &WinHandler::winFx); }

 private:
  bool won_ = false;
  bool _canWin = false;
  Engine::Ref<::WinZone> winZone_;
};
