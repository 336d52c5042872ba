#include "gameflow/abyss.h"

#include "actors/rotating_level.h"
#include "gameflow/core_controller.h"
#include "gameflow/section.h"

void Abyss::Awake() {
  depth_ = Transform().Position().y;
}

void Abyss::FixedUpdate() {
  const Section* section = core ? core->CurrentSection() : nullptr;
  const RotatingLevel* level = section ? section->rotatingLevel : nullptr;
  // A section being cleaned up is parked far away and inactive: the abyss stays where it was.
  if (!level || !level->GameObject().ActiveInHierarchy()) return;
  Engine::Vector3 p = Transform().Position();
  p.y = level->Transform().Position().y + depth_;
  Transform().SetPosition(p);
}
