/*
 * Ties each component class to the string by which assets name it, here always the class's own
 * name. The two are independent: a class can be renamed freely while its string stays, but a
 * changed string no longer matches assets that use the old one.
 */
#include "actors/register_types.h"

#include "actors/ai.h"
#include "actors/ai_spawner.h"
#include "actors/crowd_tint.h"
#include "actors/player.h"
#include "actors/positions.h"
#include "actors/rolling_sound.h"
#include "actors/rotating_level.h"
#include "actors/score_controller.h"
#include "actors/zones.h"
#include "engine/registry.h"

void RegisterActorsTypes() {
  using Engine::TypeRegistry;
  TypeRegistry::Component<Player>("Player");
  TypeRegistry::Component<RollingBall>("RollingBall");
  TypeRegistry::Component<RollingSound>("RollingSound");
  TypeRegistry::Component<DeathHandler>("DeathHandler");
  TypeRegistry::Component<WinHandler>("WinHandler");
  TypeRegistry::Component<DeathZone>("DeathZone");
  TypeRegistry::Component<WinZone>("WinZone");
  TypeRegistry::Component<TargetGate>("TargetGate");
  TypeRegistry::Component<AI>("AI");
  TypeRegistry::Component<AIManager>("AIManager");
  TypeRegistry::Component<Bomb>("Bomb");
  TypeRegistry::Component<AISpawner>("AISpawner");
  TypeRegistry::Component<CrowdTint>("CrowdTint");
  TypeRegistry::Component<CirclePositions>("CirclePositions");
  TypeRegistry::Component<LinesPositions>("LinesPositions");
  TypeRegistry::Component<GroundGridSpawner>("GroundGridSpawner");
  TypeRegistry::Component<InputController>("InputController");
  // RotatingLevel::Awake also adds this component from code, so a level object needs no joystick
  // of its own in its asset.
  TypeRegistry::Component<JoystickController>("JoystickController");
  TypeRegistry::Component<RotatingLevel>("RotatingLevel");
  // CoreCurrenciesController from the same header has no entry because it is a plain class, not a
  // component.
  TypeRegistry::Component<ScoreController>("ScoreController");
}
