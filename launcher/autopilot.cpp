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
  const int steps = static_cast<int>(length / 0.5f);
  for (int i = 1; i <= steps; ++i)
    if (!GroundBelow(from + d * (static_cast<float>(i) / static_cast<float>(steps + 1)))) return false;
  return true;
}

bool Autopilot::FindTarget(CoreController& core, const Engine::Vector3& ball, Engine::Vector3& target) const {
  // The nearest character the ball can reach in a straight line over ground; any character when
  // none can.
  float best = std::numeric_limits<float>::max();
  float bestBlocked = std::numeric_limits<float>::max();
  Engine::Vector3 blocked = ball;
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
  if (best < std::numeric_limits<float>::max()) return true;
  if (bestBlocked < std::numeric_limits<float>::max()) {
    target = blocked;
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
  const float cruise = 5.0f * aggressiveness;
  Engine::Vector3 desired = Engine::Math::Normalized(toTarget) * std::min(cruise, distance * 2.5f + 0.5f);
  // Brake and turn back when the ground ahead runs out, sooner the faster the ball goes.
  for (float t : {0.25f, 0.5f, 0.8f}) {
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

}  // namespace Launcher
