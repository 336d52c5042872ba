#include "ambiance/rewarded_video_gate.h"

#include "engine/scene.h"

namespace Ambiance {

namespace {
struct GateSlot {
  RewardedVideoGate* installed = nullptr;
  NotWatchedRewardedVideoGate fallback;
};
// Outside any scene there is nobody to reward: the answer is always "not watched".
NotWatchedRewardedVideoGate& SceneLessGate() {
  static NotWatchedRewardedVideoGate gate;  // stateless, so safe to share
  return gate;
}
}  // namespace

RewardedVideoGate& RewardedVideoGate::Current() {
  Engine::Scene* scene = Engine::Scene::Current();
  if (!scene) return SceneLessGate();
  GateSlot& slot = scene->Statics<GateSlot>();
  return slot.installed ? *slot.installed : slot.fallback;
}

void RewardedVideoGate::Install(RewardedVideoGate* gate) {
  if (Engine::Scene* scene = Engine::Scene::Current()) scene->Statics<GateSlot>().installed = gate;
}

}  // namespace Ambiance
