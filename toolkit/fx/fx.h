#pragma once
// FX: a one-shot effect template, played at a spot in the scene.
//
//   FX::TryPlayInstance(template, spot, otherParent) — nothing for an empty template
//   fx.PlayInstance(spot, otherParent)               — takes an instance from the pools and plays it
//   fx.PlayNow()                                     — the same at defaultSpawningCont
//
// Placement: with no other parent the instance sits under the spot and follows it; with one, it
// sits under that parent at the spot's pose and stays where the spot was. The instance lives
// until a component of the template gives it back (DelayedDestroy, ...); FX never releases it.
// Particles and the camera's trigger join when the renderer arrives.

#include <string>

#include "engine/engine.h"
#include "toolkit/fx/sfx.h"
#include "toolkit/fx/sfx_instance.h"

namespace Vorn::Toolkit {

class FX : public Engine::Component {
 public:
  SFX soundFx;
  std::string cameraTrigger;
  Engine::Ref<Engine::Transform> defaultSpawningCont;

  static void TryPlayInstance(FX* fxTemplate, Engine::Transform* spawnerObj, Engine::Transform* otherParent);
  FX* PlayInstance(Engine::Transform* spawnerObj, Engine::Transform* otherParent);
  void PlayNow() { PlayInstance(nullptr, nullptr); }

  // The sound started by the last play of this instance; empty when soundFx describes none.
  SFXInstance* SfxInstance() const { return sfxInstance_.Get(); }

  // How many times this instance was played; tests and tools read it.
  int PlayCount() const { return playCount_; }

  static void Reflect(Engine::Fields<FX>& f) {
    f.Field("soundFx", &FX::soundFx)
        .Field("cameraTrigger", &FX::cameraTrigger)
        .Field("defaultSpawningCont", &FX::defaultSpawningCont);
  }

 private:
  void Play();
  int playCount_ = 0;
  Engine::Ref<SFXInstance> sfxInstance_;
};

}  // namespace Vorn::Toolkit
