#include "actors/ai.h"

#include <algorithm>
#include <cmath>

#include "actors/rolling_ball.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/vibration/vibration_manager.h"

using Engine::Quaternion;
using Engine::Vector3;
namespace Math = Engine::Math;

void AI::Reflect(Engine::Fields<AI>& f) {
  f.Field("killFx", &AI::killFx)
      .Field("renderer", &AI::renderer)
      .Field("specialColor", &AI::specialColor)
      .Field("touchColorId", &AI::touchColorId)
      .Field("killedColorId", &AI::killedColorId)
      .Field("winColorId", &AI::winColorId)
      .Field("minAngle", &AI::minAngle)
      .Field("maxAngle", &AI::maxAngle)
      .Field("pushMaxSpeed", &AI::pushMaxSpeed)
      .Field("pushMinSpeed", &AI::pushMinSpeed)
      .Field("comeBackDuration", &AI::comeBackDuration)
      .Field("comeBackCurve", &AI::comeBackCurve)
      .Field("winDelayPerDist", &AI::winDelayPerDist);
}

void AI::Setup(RollingBall* target) {
  target_ = target;
}

Vector3 AI::GetLocalDelta(const Engine::Transform& other) const {
  const Engine::Transform* parent = Transform().Parent();
  Vector3 q = parent ? parent->InverseTransformPoint(other.Position()) : other.Position();
  q.y = 0;
  return Transform().LocalPosition() - q;
}

AI::Frame AI::MakeFrame(const Engine::Transform* parent, const RollingBall* ball) {
  Frame frame;
  const Vector3 ballWorld = ball ? ball->Transform().Position() : Vector3(0);
  frame.ballLocal = parent ? parent->InverseTransformPoint(ballWorld) : ballWorld;
  frame.ballLocal.y = 0;
  frame.parentUp = parent ? parent->Up() : Vector3(0, 1, 0);
  return frame;
}

void AI::ManagedUpdate() {
  if (target_) ManagedUpdate(MakeFrame(Transform().Parent(), target_.Get()));
}

void AI::ManagedUpdate(const Frame& frame) {
  RollingBall* ball = target_.Get();
  if (!ball) return;
  Engine::Transform& t = Transform();
  const float now = Engine::Time::GameTime();
  const Vector3 d = t.LocalPosition() - frame.ballLocal;
  // Squared distance is compared with the squared radius, which avoids a square root. The test is
  // strict, so a zero radius never touches.
  const float s = glm::dot(d, d);
  const float r = ball->sqrRadius;
  const bool touching = s < r;
  if (touching && alive_) Kill();
  const bool prev = wasTouching;
  wasTouching = touching;
  // On the fatal touch Kill has just applied the killed colour, so this must come after it to show
  // the touch colour. The killed colour returns when contact ends, and a winner keeps its win
  // colour.
  if (!alive_ && touching != prev && !won_ && specialColor) {
    specialColor->id = touching ? touchColorId : killedColorId;
    specialColor->Apply();
  }
  if (touching) {
    const float ratio = r > 0 ? s / r : 0.0f;
    // Perpendicular to both up and the direction to the ball, so a positive angle tips the
    // character away from the ball.
    const Vector3 axis = glm::cross(-Math::Normalized(d), frame.parentUp);
    // Lean and speed both drop from the centre outwards. With the default settings and the ball at
    // half the radius, ratio is 0.25: the target is 80 - 70 * 0.25 = 62.5 degrees, approached at
    // 720 - 540 * 0.25 = 585 degrees per second.
    const float angle = Math::Lerp(maxAngle, minAngle, ratio);
    const float speed = Math::Lerp(pushMaxSpeed, pushMinSpeed, ratio);
    const Quaternion targetRot = Math::AngleAxis(angle, axis);
    const Quaternion rot =
        Math::RotateTowards(t.LocalRotation(), targetRot, speed * Engine::Time::DeltaTime());
    t.SetLocalRotation(rot);
    lastPushRotTime = now;
    lastPushedRot = t.LocalRotation();
  } else {
    // The return to upright starts from the pose and time saved by the last push. After
    // comeBackDuration the rotation is no longer written, so a character at rest causes no new
    // pose writes.
    const float e = now - lastPushRotTime;
    if (e < comeBackDuration && comeBackDuration > 0)
      t.SetLocalRotation(Math::SlerpUnclamped(lastPushedRot, Math::Identity(),
                                              comeBackCurve.Evaluate(e / comeBackDuration)));
  }
  DelayPushStep(frame, now);
}

void AI::DelayPushStep(const Frame& frame, float now) {
  // A start time of zero or less means no push is scheduled; OnReset sets -1 for that.
  if (delayPushStartTime <= 0 || now <= delayPushStartTime || delayPushDone) return;
  const Vector3 axis = glm::cross(-Math::Normalized(delayPushDelta), frame.parentUp);
  Engine::Transform& t = Transform();
  // Snaps to the lean instead of turning towards it, then records it as a push so that the normal
  // comeback raises the character again.
  t.SetLocalRotation(Math::AngleAxis(minAngle, axis));
  lastPushRotTime = now;
  lastPushedRot = t.LocalRotation();
  // Taken out first: the action may schedule nothing new, but it must run only once.
  std::function<void()> action = std::move(delayPushAction);
  delayPushAction = nullptr;
  delayPushDone = true;
  if (action) action();
}

void AI::Kill() {
  if (!alive_) return;
  // Cleared before the effects and the event, so a listener that calls Kill again returns at once.
  alive_ = false;
  Vorn::Toolkit::FX::TryPlayInstance(killFx.Get(), &Transform(), Transform().Parent());
  if (specialColor) {
    specialColor->id = killedColorId;
    specialColor->Apply();
  }
  Vorn::Toolkit::VibrationManager::Vibrate(Vorn::Toolkit::VibrationType::SMALL);
  onDie.Invoke();
}

void AI::Win() {
  if (!target_) return;
  // The wait grows with distance, so the win spreads as a wave: at the default 0.02, a character
  // 10 units away reacts after 0.2 seconds. won_ changes only when the push runs.
  DelayPush(target_->Transform(), winDelayPerDist, [this] {
    if (specialColor) {
      specialColor->id = winColorId;
      specialColor->Apply();
    }
    won_ = true;
  });
}

// The delay is in seconds per unit of distance. The offset is measured now and kept, so the lean
// direction ignores later movement of the source. A new call replaces a push still waiting.
void AI::DelayPush(Engine::Transform& from, float delay, std::function<void()> onDelayPushDone) {
  delayPushDelta = GetLocalDelta(from);
  delayPushAction = std::move(onDelayPushDone);
  delayPushStartTime = Engine::Time::GameTime() + glm::length(delayPushDelta) * delay;
}

void AI::OnReset() {
  alive_ = true;
  won_ = false;
  lastPushedRot = Quaternion(0, 0, 0, 0);
  lastPushRotTime = 0;
  wasTouching = false;
  delayPushStartTime = -1;
  delayPushDone = false;
  delayPushAction = nullptr;
  onDie.RemoveAll();
  Transform().SetLocalRotation(Math::Identity());
  // Its looks' ids have room from its first warm-up on, not from its first touch or crush.
  if (specialColor)
    specialColor->ReserveId(std::max({touchColorId.size(), killedColorId.size(), winColorId.size()}));
}

void AI::OnRelease() {
  // Back in the pool it is nobody's to draw packed: it may come out under another parent.
  if (packedCount_ > 0)
    if (AIManager* manager = AIManager::Instance()) manager->Unpack(*this);
}

void AI::OnDestroy() {
  if (AIManager* manager = AIManager::Instance()) manager->UnRegister(this);
}

// ---- AIManager ---------------------------------------------------------------------------------

AI* AIManager::Spawn(AI& prefab, RollingBall* target, const Vector3& localPosition,
                     const Quaternion& localRotation, Engine::Transform* parent) {
  AI* ai = Vorn::Toolkit::PoolsManager::InstantiatePrefab(&prefab, parent, localPosition,
                                                          Quaternion(0, 0, 0, 0), false);
  if (!ai) return nullptr;
  ai->Setup(target);
  // After the pool's reset, which stands a character upright.
  ai->Transform().SetLocalRotation(localRotation);
  // Packed while still switched off: its renderer goes straight to the packed list, where
  // switching it on first would put it in the general draw list only for packing to take it out.
  Register(*ai);
  ai->GameObject().SetActive(true);
  return ai;
}

void AIManager::Register(AI& ai) {
  ai.registryIndex_ = static_cast<int32_t>(allAis.size());
  allAis.push_back(&ai);
  Pack(ai);
}

void AIManager::Pack(AI& ai) {
  const Engine::Transform* space = ai.Transform().Parent();
  if (!space || ai.packedCount_ > 0) return;
  renderersScratch_.clear();
  ai.GameObject().GetComponentsInChildren(renderersScratch_, true);
  for (Engine::MeshRenderer* r : renderersScratch_) {
    if (ai.packedCount_ == AI::kMaxPackedRenderers) break;
    if (packed_.Add(*r, *space)) ai.packed_[static_cast<std::size_t>(ai.packedCount_++)] = r;
  }
  ai.packedVersion_ = ai.Transform().LocalVersion();
}

void AIManager::Unpack(AI& ai) {
  for (int32_t i = 0; i < ai.packedCount_; ++i) {
    auto& ref = ai.packed_[static_cast<std::size_t>(i)];
    if (Engine::MeshRenderer* r = ref.Get()) packed_.Remove(*r);
    ref = nullptr;
  }
  ai.packedCount_ = 0;
}

void AIManager::WritePose(AI& ai) {
  // Recorded even without a parent, so that the same change is not tried again at each pass.
  ai.packedVersion_ = ai.Transform().LocalVersion();
  const Engine::Transform* space = ai.Transform().Parent();
  if (!space) return;
  for (int32_t i = 0; i < ai.packedCount_; ++i)
    if (Engine::MeshRenderer* r = ai.packed_[static_cast<std::size_t>(i)].Get())
      packed_.Place(*r, Engine::PackedRenderers::PlacementIn(r->Transform(), *space));
}

const AI::Frame& AIManager::FrameFor(const AI& ai) {
  const Engine::Transform* parent = ai.Transform().Parent();
  const RollingBall* ball = ai.target_.Get();
  // One entry is enough when neighbours in the list share a parent and ball. Parents in the order
  // A, A, B, B cost two computations, but A, B, A, B cost four.
  if (!cacheValid_ || parent != cachedParent_ || ball != cachedBall_) {
    cachedParent_ = parent;
    cachedBall_ = ball;
    cacheValid_ = true;
    cached_ = AI::MakeFrame(parent, ball);
  }
  return cached_;
}

void AIManager::ForceUpdate() {
  // Measured again at every pass: between two passes of one frame the ball or the level may
  // have moved (a forced update after a teleport, a physics step in between).
  cacheValid_ = false;
  updating_ = true;
  // Re-reads the count: characters appended meanwhile are updated in the same pass.
  for (next_ = 0; next_ < allAis.size();) {
    // Advanced before the update, so a character that leaves during its own update already counts
    // as done in RemoveAt.
    const std::size_t i = next_++;
    // The crowd lies all over the heap: its next members' memory is asked for ahead of time.
    if (i + 8 < allAis.size()) __builtin_prefetch(allAis[i + 8]);
    // Transform() reads the character itself, whose memory was requested four steps earlier.
    if (i + 4 < allAis.size()) __builtin_prefetch(&allAis[i + 4]->Transform());
    AI* ai = allAis[i];
    if (ai->target_) ai->ManagedUpdate(FrameFor(*ai));
    if (ai->packedCount_ > 0 && ai->Transform().LocalVersion() != ai->packedVersion_) WritePose(*ai);
  }
  updating_ = false;
}

void AIManager::Clear() {
  for (AI* ai : allAis) {
    // Makes a later UnRegister, such as the one from OnDestroy, return without searching the list.
    ai->registryIndex_ = AI::kUnlisted;
    ai->packed_.fill(nullptr);
    ai->packedCount_ = 0;
  }
  packed_.Clear();
  allAis.clear();
  CanUpdate = false;
}

void AIManager::UnRegister(AI* ai) {
  if (!ai || ai->registryIndex_ == AI::kUnlisted) return;
  const auto index = static_cast<std::size_t>(ai->registryIndex_);
  // The stored index is used only if that slot still holds this character; kUnknown is negative
  // and goes to the search.
  if (ai->registryIndex_ >= 0 && index < allAis.size() && allAis[index] == ai) {
    RemoveAt(index);
  } else {
    // Appended by hand, or the list was edited: look for it.
    const auto it = std::find(allAis.begin(), allAis.end(), ai);
    if (it != allAis.end()) RemoveAt(static_cast<std::size_t>(it - allAis.begin()));
  }
  ai->registryIndex_ = AI::kUnlisted;
  Unpack(*ai);
}

void AIManager::Place(std::size_t index, AI* ai) {
  allAis[index] = ai;
  ai->registryIndex_ = static_cast<int32_t>(index);
}

void AIManager::RemoveAt(std::size_t index) {
  const std::size_t last = allAis.size() - 1;
  // Example: with a, b, c, d, e listed and next_ at 3, removing a moves c to slot 0 and e to slot
  // 2, and next_ becomes 2. The list is c, b, e, d, and the pass goes on with e and d. Filling
  // slot 0 with e directly would skip its update.
  if (updating_ && index < next_) {
    // Already updated this pass: the last updated one fills the hole, the last one of the list
    // (not updated yet) takes its place, and the pass goes on from there.
    const std::size_t done = next_ - 1;
    Place(index, allAis[done]);
    if (last != done) Place(done, allAis[last]);
    next_ = done;
  } else {
    Place(index, allAis[last]);
  }
  allAis.pop_back();
}

void AIManager::Update() {
  if (CanUpdate) {
    ForceUpdate();
    return;
  }
  // Before play the characters stand still, but whoever placed them (the spawner turns each
  // after spawning it) may have moved them since they were packed.
  for (AI* ai : allAis)
    if (ai->packedCount_ > 0 && ai->Transform().LocalVersion() != ai->packedVersion_) WritePose(*ai);
}

// ---- Bomb --------------------------------------------------------------------------------------

void Bomb::OnTriggerEnter(Engine::Collider& other) {
  if (exploded_ || !other.GetComponentInParent<RollingBall>(true)) return;
  // Set first, so further contacts cannot set off the same bomb again.
  exploded_ = true;
  if (AIManager* manager = AIManager::Instance()) {
    const float r2 = explosionRadius * explosionRadius;
    // A zero speed becomes 1 to avoid dividing by zero.
    const float speed = explosionSpeed != 0 ? explosionSpeed : 1.0f;
    for (AI* ai : manager->allAis) {
      const Vector3 d = ai->GetLocalDelta(Transform());
      if (r2 < glm::dot(d, d)) continue;
      // Characters already dead are pushed too, but Kill ignores them.
      ai->DelayPush(Transform(), glm::length(d) / speed, [ai] { ai->Kill(); });
    }
  }
  Vorn::Toolkit::FX::TryPlayInstance(explosionFx.Get(), &Transform(), Transform().Parent());
  Scene().Destroy(&GameObject());
}
