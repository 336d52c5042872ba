#pragma once
// AmbiantParticleColor: gives the particle system on its object the start colour that the current
// (base, never fire) ambiance assigns to the special-colour id `id`, from its first frame and
// after every ambiance change. Particles already emitted keep their colour. In a pool it listens
// from the moment it is made (OnPreload), so its first play adds no listener.

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render/particle_system.h"
#include "toolkit/pooling/pooled_object_listener.h"

namespace Ambiance {

class AmbiantParticleColor : public Engine::Component, public Vorn::Toolkit::PooledObjectListener {
 public:
  std::string id;
  // Replaced before the first frame by the particle system on the same object.
  Engine::Ref<Engine::ParticleSystem> part;

  void Start() override;
  // A pooled effect listens from the moment it is made, not at its first play during a level.
  void OnPreload() override;
  void OnRelease() override {}
  void OnReset() override {}

  static void Reflect(Engine::Fields<AmbiantParticleColor>& f) {
    f.Field("id", &AmbiantParticleColor::id).Field("part", &AmbiantParticleColor::part);
  }

 private:
  void onAmbianceChange();
  bool listening_ = false;
};

}  // namespace Ambiance
