#include "launcher/autopilot.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "actors/ai.h"
#include "actors/player.h"
#include "actors/rotating_level.h"
#include "actors/zones.h"
#include "engine/screen.h"
#include "engine/ui/rect_transform.h"
#include "gameflow/core_controller.h"
#include "gameflow/section.h"
#include "services/corva_ads_view.h"
#include "ui/ui_root_controller.h"

namespace Launcher {
namespace {
Engine::Vector3 Flat(Engine::Vector3 v) {
  v.y = 0;
  return v;
}
}  // namespace

bool Autopilot::GroundBelow(const Engine::Vector3& point) const {
  const int ground = Engine::PhysicsLayers::NameToLayer("Ground");
  const uint32_t mask = ground >= 0 ? 1u << ground : ~0u;
  return Engine::Physics::Raycast(point + Engine::Vector3(0, 3, 0), Engine::Vector3(0, -1, 0), 8, mask);
}

bool Autopilot::PathClear(const Engine::Vector3& from, const Engine::Vector3& to) const {
  const Engine::Vector3 d = Flat(to - from);
  const float length = glm::length(d);
  // Walls and obstacles stop the ball as surely as a hole drops it.
  const int level = Engine::PhysicsLayers::NameToLayer("Level");
  if (level >= 0 && length > 0.01f &&
      Engine::Physics::Raycast(from + Engine::Vector3(0, 0.1f, 0), d / length, length, 1u << level))
    return false;
  const int steps = static_cast<int>(length / 0.5f);
  for (int i = 1; i <= steps; ++i)
    if (!GroundBelow(from + d * (static_cast<float>(i) / static_cast<float>(steps + 1)))) return false;
  return true;
}

Engine::Vector3 Autopilot::Waypoint(const Engine::Vector3& ball, const Engine::Vector3& goal) const {
  // Kept a moment: the search costs a few thousand ray casts.
  if (waypointFrames_ > 0 && Engine::Math::SqrMagnitude(Flat(goal - waypointGoal_)) < 1.0f &&
      Engine::Math::SqrMagnitude(Flat(waypoint_ - ball)) > 0.8f) {
    --waypointFrames_;
    return waypoint_;
  }
  // A point the ball reaches in a straight line over ground, from which the goal is reached the
  // same way: around a hole rather than through it. Failing that, the reachable point nearest
  // the goal.
  float best = std::numeric_limits<float>::max();
  float fallback = std::numeric_limits<float>::max();
  Engine::Vector3 chosen = goal, nearest = ball;
  for (float radius : {1.5f, 3.0f, 4.5f, 6.0f, 8.0f}) {
    for (int k = 0; k < 16; ++k) {
      const float a = static_cast<float>(k) * (2.0f * Engine::Math::kPi / 16.0f);
      const Engine::Vector3 c = ball + Engine::Vector3(std::cos(a), 0, std::sin(a)) * radius;
      if (!GroundBelow(c) || !PathClear(ball, c)) continue;
      const float toGoal = glm::length(Flat(goal - c));
      if (toGoal < fallback) {
        fallback = toGoal;
        nearest = c;
      }
      const float total = radius + toGoal;
      if (total < best && PathClear(c, goal)) {
        best = total;
        chosen = c;
      }
    }
  }
  waypoint_ = best < std::numeric_limits<float>::max() ? chosen : nearest;
  waypointGoal_ = goal;
  waypointFrames_ = 20;
  return waypoint_;
}

bool Autopilot::FindTarget(CoreController& core, const Engine::Vector3& ball, Engine::Vector3& target) const {
  // The nearest character the ball can reach in a straight line over ground; any character when
  // none can.
  float best = std::numeric_limits<float>::max();
  float bestBlocked = std::numeric_limits<float>::max();
  Engine::Vector3 blocked = ball;
  // With most of the crowd down a player heads for the finish rather than chase the last few.
  const bool finishing = core.AiToKill() > 0 && core.AiKilled() * 100 >= core.AiToKill() * kFinishShare;
  Section* current = core.CurrentSection();
  if (finishing && current) {
    std::vector<WinZone*> zones;
    current->GameObject().GetComponentsInChildren(zones, false);
    std::vector<TargetGate*> gates;
    current->GameObject().GetComponentsInChildren(gates, false);
    Engine::Transform* finish = !zones.empty()   ? &zones.front()->Transform()
                                : !gates.empty() ? &gates.front()->Transform()
                                                 : nullptr;
    if (finish) {
      target = PathClear(ball, finish->Position()) ? finish->Position() : Waypoint(ball, finish->Position());
      return true;
    }
  }
  if (AIManager* manager = AIManager::Instance()) {
    for (AI* ai : manager->allAis) {
      if (!ai->Alive()) continue;
      const Engine::Vector3 p = ai->Transform().Position();
      const float d = Engine::Math::SqrMagnitude(Flat(p - ball));
      if (d >= best) continue;
      if (PathClear(ball, p)) {
        best = d;
        target = p;
      } else if (d < bestBlocked) {
        bestBlocked = d;
        blocked = p;
      }
    }
  }
  // A bomb with a crowd around it is worth more than the nearest character: go for it first.
  AIManager* manager = AIManager::Instance();
  bool aimingAtBomb = false;
  if (best < std::numeric_limits<float>::max() && manager) {
    Section* section = core.CurrentSection();
    std::vector<Bomb*> bombs;
    if (section) section->GameObject().GetComponentsInChildren(bombs, false);
    float bestBomb = std::numeric_limits<float>::max();
    for (Bomb* bomb : bombs) {
      const Engine::Vector3 p = bomb->Transform().Position();
      const float r2 = bomb->explosionRadius * bomb->explosionRadius;
      int around = 0;
      for (AI* ai : manager->allAis)
        if (ai->Alive() && Engine::Math::SqrMagnitude(Flat(ai->Transform().Position() - p)) <= r2) ++around;
      const float d = Engine::Math::SqrMagnitude(Flat(p - ball));
      if (around >= kBombWorth && d < bestBomb && PathClear(ball, p)) {
        bestBomb = d;
        target = p;
        aimingAtBomb = true;
      }
    }
  }
  if (best < std::numeric_limits<float>::max()) {
    // Into the crowd rather than along its rim: the middle of the living characters around the
    // nearest one, unless a bomb was chosen.
    if (manager && target != ball && !aimingAtBomb) {
      Engine::Vector3 sum(0);
      int n = 0;
      const Engine::Vector3 nearest = target;
      for (AI* ai : manager->allAis) {
        if (!ai->Alive()) continue;
        const Engine::Vector3 p = ai->Transform().Position();
        if (Engine::Math::SqrMagnitude(Flat(p - nearest)) > kCrowdReach * kCrowdReach) continue;
        sum += p;
        ++n;
      }
      const Engine::Vector3 middle = sum / static_cast<float>(std::max(n, 1));
      if (n > 1 && PathClear(ball, middle)) target = middle;
    }
    return true;
  }
  if (bestBlocked < std::numeric_limits<float>::max()) {
    target = Waypoint(ball, blocked);
    return true;
  }
  Section* section = core.CurrentSection();
  if (!section) return false;
  std::vector<WinZone*> zones;
  section->GameObject().GetComponentsInChildren(zones, false);
  std::vector<TargetGate*> gates;
  section->GameObject().GetComponentsInChildren(gates, false);
  if (!zones.empty()) {
    target = zones.front()->Transform().Position();
    return true;
  }
  if (!gates.empty()) {
    target = gates.front()->Transform().Position();
    return true;
  }
  return false;
}

bool Autopilot::TapScreenButton(Engine::Scene& scene, Engine::InputFrame& out) {
  // A test ad over the screens is watched to the end, then closed, as a patient player would.
  if (const Corva::CorvaAdsView* ads = Corva::CorvaAdsView::Instance()) {
    for (const Vorn::Toolkit::Ads::UIFakeVideoAd* ad : {ads->interstitial.Get(), ads->rewarded.Get()}) {
      if (!ad || !ad->GameObject().ActiveInHierarchy()) continue;
      const Engine::GameObject* finish = ad->finishButton.Get();
      if (!finish || !finish->ActiveInHierarchy()) {
        lookFrames_ = 0;
        return true;
      }
      return Tap(finish->Transform(), out);
    }
  }
  const UIRootController* root = scene.FindObjectOfType<UIRootController>();
  if (!root) return false;
  const std::pair<UIMenu*, const char*> buttons[] = {
      {root->mainMenu.Get(), "Play"}, {root->victory.Get(), "Continue"}, {root->gameOver.Get(), "Retry"}};
  for (const auto& [screen, name] : buttons) {
    if (!screen || !screen->GameObject().ActiveInHierarchy()) continue;
    const Engine::Transform* t = screen->Transform().Find(name);
    if (!t || !t->GameObject().ActiveInHierarchy()) continue;
    if (Tap(*t, out)) return true;
  }
  lookFrames_ = 0;
  return false;
}

bool Autopilot::Tap(const Engine::Transform& button, Engine::InputFrame& out) {
  const auto* rect = button.GameObject().GetComponent<Engine::RectTransform>();
  if (!rect) return false;
  if (tapping_) {  // the finger comes up on the button: that is the tap
    tapping_ = false;
    lookFrames_ = 0;
    return true;
  }
  if (++lookFrames_ < kLookFrames) return true;
  const Engine::Rect r = rect->ScreenRect();
  out.pointerDown = true;
  out.pointerPosition = {r.x + r.width / 2, r.y + r.height / 2};
  tapping_ = true;
  return true;
}

void Autopilot::Poll(Engine::InputFrame& out) {
  Engine::Scene* scene = Engine::Scene::Current();
  CoreController* core = scene ? scene->FindObjectOfType<CoreController>() : nullptr;
  Player* player = core ? core->CurrentPlayer() : nullptr;
  const bool playing = core && player && core->GameStateMachine.CurrentState() == &core->GS_STARTED;
  if (!playing) {
    // Lift the finger between games, so the next one starts with a fresh touch.
    down_ = false;
    if (scene && tapsScreens) TapScreenButton(*scene, out);
    return;
  }
  lookFrames_ = 0;
  tapping_ = false;
  const Engine::Vector2 centre(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                               static_cast<float>(Engine::Screen::Height()) * 0.5f);
  out.pointerDown = true;
  if (!down_) {
    down_ = true;
    out.pointerPosition = centre;
    return;
  }
  const Engine::Vector3 ball = player->Transform().Position();
  const Engine::Vector3 velocity =
      player->ball && player->ball->body ? Flat(player->ball->body->Velocity()) : Engine::Vector3(0);
  Engine::Vector3 target = ball;
  FindTarget(*core, ball, target);

  const Engine::Vector3 toTarget = Flat(target - ball);
  const float distance = glm::length(toTarget);
  const float cruise = 6.0f * aggressiveness;
  // Through a crowd at full speed, the ball crushes as it goes; it slows only for a last target
  // (the gate, the win zone), which it must not overshoot into a hole.
  const bool crowdLeft = AIManager::Instance() && core->AiKilled() < core->AiToKill();
  const float speed = crowdLeft ? cruise : std::min(cruise, distance * 2.5f + 0.5f);
  Engine::Vector3 desired = Engine::Math::Normalized(toTarget) * speed;
  // Brake and turn back when the ground ahead runs out, sooner the faster the ball goes.
  for (float t : {0.25f, 0.5f, 0.8f, 1.1f}) {
    const Engine::Vector3 ahead = ball + velocity * t + Engine::Math::Normalized(velocity) * 0.6f;
    if (GroundBelow(ahead)) continue;
    desired = -Engine::Math::Normalized(velocity) * cruise;
    break;
  }

  const Engine::Vector3 steer = (desired - velocity) * 0.45f;
  Engine::Vector2 deflection(steer.x, steer.z);
  const float len = glm::length(deflection);
  if (len > 1.0f) deflection /= len;
  const RotatingLevel* level = core->CurrentSection() ? core->CurrentSection()->rotatingLevel : nullptr;
  const float ratio = level && level->Joystick() ? level->Joystick()->maxScreenRatio : 0.25f;
  const float radius = ratio * static_cast<float>(Engine::Screen::Height());
  out.pointerPosition = centre + deflection * radius * 0.98f;
}

void HumanPilot::Poll(Engine::InputFrame& out) {
  if (!seeded_) {
    random_ = Engine::SeededRandom(seed);
    seeded_ = true;
  }
  Autopilot::Poll(out);
  if (!out.pointerDown) {
    wasDown_ = false;
    pending_.clear();
    return;
  }
  // A new touch lands where it was meant: the delay is in following the drag, not in pressing.
  if (!wasDown_) {
    wasDown_ = true;
    pending_.assign(static_cast<std::size_t>(reactionFrames), out.pointerPosition);
    return;
  }
  pending_.push_back(out.pointerPosition);
  const Engine::Vector2 meant = pending_.front();
  while (pending_.size() > static_cast<std::size_t>(reactionFrames)) pending_.pop_front();
  // The error drifts: a random walk pulled back towards zero.
  const float radius = 0.25f * static_cast<float>(Engine::Screen::Height());
  const Engine::Vector2 kick(static_cast<float>(random_.NextDouble()) - 0.5f,
                             static_cast<float>(random_.NextDouble()) - 0.5f);
  error_ = error_ * 0.96f + kick * (aimError * radius * 0.4f);
  out.pointerPosition = meant + error_;
}

}  // namespace Launcher
