#pragma once
// FX: a one-shot effect template, played at a spot in the scene.
//
//   FX::TryPlayInstance(template, spot, otherParent) — nothing for an empty template
//   fx.PlayInstance(spot, otherParent)               — plays an instance taken from the pools
//   fx.PlayNow()                                     — the same at defaultSpawningCont
//   fx.StopParticles()                               — stops particles, then particlesArray
//
// Placement: with no other parent the instance sits under the spot and follows it; with one, it
// sits under that parent at the spot's pose and stays where the spot was. The instance lives
// until a component of the template gives it back (DelayedDestroy, ...); FX never releases it.
//
// Playing fires, in this order: the animator's "Play" trigger, particles, each of
// particlesArray, the sound, and cameraTrigger on the main camera's FXCamAnimator. Every part is
// optional; a missing one is skipped without a word, since most effects use only a few.

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "toolkit/fx/sfx.h"
#include "toolkit/fx/sfx_instance.h"
#include "toolkit/pooling/pooled_object_listener.h"

namespace Vorn::Toolkit {

class FX : public Engine::Component, public PooledObjectListener {
 public:
  static constexpr const char* kPlayTrigger = "Play";

  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<Engine::ParticleSystem> particles;
  std::vector<Engine::Ref<Engine::ParticleSystem>> particlesArray;
  SFX soundFx;
  std::string cameraTrigger;
  Engine::Ref<Engine::Transform> defaultSpawningCont;

  static void TryPlayInstance(FX* fxTemplate, Engine::Transform* spawnerObj, Engine::Transform* otherParent);
  FX* PlayInstance(Engine::Transform* spawnerObj, Engine::Transform* otherParent);
  void PlayNow() { PlayInstance(nullptr, nullptr); }
  void StopParticles();

  // Made for a pool: its particles' storage, the place and the memory of its sound are taken
  // now, so its plays during a level take nothing from the heap.
  void OnPreload() override;
  void OnRelease() override {}
  void OnReset() override {}

  // The sound started by the last play of this instance; empty when soundFx describes none.
  SFXInstance* SfxInstance() const { return sfxInstance_.Get(); }

  // How many times this instance was played; tests and tools read it.
  int PlayCount() const { return playCount_; }

  static void Reflect(Engine::Fields<FX>& f) {
    f.Field("animator", &FX::animator)
        .Field("particles", &FX::particles)
        .Field("particlesArray", &FX::particlesArray)
        .Field("soundFx", &FX::soundFx)
        .Field("cameraTrigger", &FX::cameraTrigger)
        .Field("defaultSpawningCont", &FX::defaultSpawningCont);
  }

 private:
  void Play();
  int playCount_ = 0;
  Engine::Ref<SFXInstance> sfxInstance_;
};

}  // namespace Vorn::Toolkit
