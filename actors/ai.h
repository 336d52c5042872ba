#pragma once
// The crowd: AI is one character, AIManager the registry of the running level, Bomb a trigger
// that knocks over and kills every character within reach, nearer ones first.
//
// A character never leaves its spawn point: all its motion is a tilt about its own base, in its
// parent's space (the tilting section). The manager updates every character in one loop, so a
// character costs a handful of vector operations per frame and no per-frame hook of its own.
//
// Characters may come from a pool: taking one out (OnReset) brings it back alive, upright, not
// won, with no push pending and no death listeners, as a fresh instance would be.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ambiance/ambiance_special_color.h"
#include "engine/animation_curve.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/packed_renderers.h"
#include "gameflow/core_behaviour.h"
#include "toolkit/fx/fx.h"
#include "toolkit/pooling/pooled_object_listener.h"
#include "toolkit/pooling/unique_instance.h"

class RollingBall;

class AI : public CoreBehaviour, public Vorn::Toolkit::PooledObjectListener {
 public:
  // Settings.
  Engine::Ref<Vorn::Toolkit::FX> killFx;
  // The body's renderer, kept with the template for tools; the look changes through specialColor.
  Engine::Ref<Engine::MeshRenderer> renderer;
  Engine::Ref<Ambiance::AmbianceSpecialColor> specialColor;
  std::string touchColorId;
  std::string killedColorId;
  std::string winColorId;
  float minAngle = 10;
  float maxAngle = 80;
  float pushMaxSpeed = 720;
  float pushMinSpeed = 180;
  float comeBackDuration = 0.5f;
  Engine::AnimationCurve comeBackCurve;
  float winDelayPerDist = 0.02f;

  Engine::Event<> onDie;

  bool Alive() const { return alive_; }
  bool Won() const { return won_; }
  RollingBall* Target() const { return target_.Get(); }

  void Setup(RollingBall* target);
  void ManagedUpdate();
  void Kill();
  void Win();
  void DelayPush(Engine::Transform& from, float delay, std::function<void()> onDelayPushDone);
  // The character's local position minus the point, taken into its parent's space at height 0.
  Engine::Vector3 GetLocalDelta(const Engine::Transform& other) const;

  void OnReset() override;
  void OnRelease() override;
  void OnDestroy() override;

  static void Reflect(Engine::Fields<AI>& f);

 private:
  friend class AIManager;
  // The ball's point in the parent's space at height 0, and the parent's world up, for a frame.
  struct Frame {
    Engine::Vector3 ballLocal{0};
    Engine::Vector3 parentUp{0, 1, 0};
  };
  static Frame MakeFrame(const Engine::Transform* parent, const RollingBall* ball);
  void ManagedUpdate(const Frame& frame);
  void DelayPushStep(const Frame& frame, float now);

  // Where the manager lists this character: kUnlisted once it is known not to be there,
  // kUnknown before the manager ever saw it (the list may still hold it, appended by hand).
  static constexpr int32_t kUnlisted = -1;
  static constexpr int32_t kUnknown = -2;
  int32_t registryIndex_ = kUnknown;

  // The character's renderers the manager draws packed, and the pose it last wrote for them.
  static constexpr int kMaxPackedRenderers = 4;
  std::array<Engine::Ref<Engine::MeshRenderer>, kMaxPackedRenderers> packed_{};
  int32_t packedCount_ = 0;
  uint32_t packedVersion_ = 0;

  Engine::Ref<RollingBall> target_;
  bool alive_ = true;
  bool won_ = false;
  Engine::Quaternion lastPushedRot{0, 0, 0, 0};
  float lastPushRotTime = 0;
  bool wasTouching = false;
  float delayPushStartTime = -1;
  bool delayPushDone = false;
  Engine::Vector3 delayPushDelta{0};
  std::function<void()> delayPushAction;
};

// allAis is in spawn order until a listed character leaves it (it is destroyed while its level
// runs): the last character then takes its place, so leaving costs the same for any crowd. An
// update pass still runs every listed character exactly once, those appended during the pass
// included, whoever leaves meanwhile.
//
// A listed character's renderers (up to four with one material each) are drawn from the
// manager's packed list while it is listed under a parent: the update writes a character's
// pose there whenever its placement has changed, so the renderer reads the crowd from one array.
class AIManager : public Vorn::Toolkit::UniqueInstance<AIManager> {
 public:
  std::vector<AI*> allAis;
  bool CanUpdate = false;

  // A character under parent at a placement in the parent's space, listed; its pose is in place
  // before it is packed.
  AI* Spawn(AI& prefab, RollingBall* target, const Engine::Vector3& localPosition,
            const Engine::Quaternion& localRotation, Engine::Transform* parent);
  // Appends a character made elsewhere, as Spawn does with its own.
  void Register(AI& ai);
  void ForceUpdate();
  void Clear();
  void UnRegister(AI* ai);
  const Engine::PackedRenderers& Packed() const { return packed_; }

  void Update() override;

 private:
  friend class AI;
  void Pack(AI& ai);
  void Unpack(AI& ai);
  void WritePose(AI& ai);
  void RemoveAt(std::size_t index);
  void Place(std::size_t index, AI* ai);
  // The next index the running pass updates; everything before it has had its update.
  std::size_t next_ = 0;
  bool updating_ = false;

  // Most characters share a parent and a ball: one matrix inverse per pass, not per character.
  const AI::Frame& FrameFor(const AI& ai);
  const Engine::Transform* cachedParent_ = nullptr;
  const RollingBall* cachedBall_ = nullptr;
  bool cacheValid_ = false;
  AI::Frame cached_;

  Engine::PackedRenderers packed_;
  std::vector<Engine::MeshRenderer*> renderersScratch_;
};

class Bomb : public Engine::Component {
 public:
  float explosionRadius = 3;
  float explosionSpeed = 4;
  // The blast seen and heard as the bomb goes, left where the bomb was, on the level. Empty: a
  // silent bomb.
  Engine::Ref<Vorn::Toolkit::FX> explosionFx;

  void OnTriggerEnter(Engine::Collider& other) override;

  static void Reflect(Engine::Fields<Bomb>& f) {
    f.Field("explosionRadius", &Bomb::explosionRadius)
        .Field("explosionSpeed", &Bomb::explosionSpeed)
        .Field("explosionFx", &Bomb::explosionFx);
  }

 private:
  bool exploded_ = false;
};
