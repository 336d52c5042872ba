#pragma once
// Scene singletons.
//
//   UniqueInstance<T> — component base that makes T reachable as T::Instance() in the current
//                       scene. The first T to be created registers itself; a later one logs a
//                       warning, stays unregistered and lives on. Subclasses put their creation
//                       code in AwakeInstance, which runs for every instance, registered or not.
//
// The registration lives in the scene's Statics, so every new scene starts without one, and a
// destroyed instance reads as absent (weak reference) so a newcomer can take its place.

#include <string>
#include <typeinfo>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace Vorn::Toolkit {

// "Vorn.Toolkit.PoolsManager" for Vorn::Toolkit::PoolsManager: the dotted name our tools and logs
// have always shown, without compiler decorations such as "(anonymous namespace)".
std::string DottedClassName(const std::type_info& type);

template <class T>
class UniqueInstance : public Engine::Component {
 public:
  // The registered instance of the current scene, or null.
  static T* Instance() {
    Engine::Scene* scene = Engine::Scene::Current();
    return scene ? InstanceIn(*scene) : nullptr;
  }
  // The registered instance of a given scene, for code that may run while another is current.
  static T* InstanceIn(Engine::Scene& scene) { return scene.Statics<Slot>().instance.Get(); }

  // Final so that a subclass cannot skip the registration by mistake: override AwakeInstance.
  void Awake() final {
    Engine::Ref<T>& slot = Scene().template Statics<Slot>().instance;
    if (slot) {
      Engine::Log::Warning("There is more than one instance of type " + DottedClassName(typeid(T)), this);
    } else {
      slot = static_cast<T*>(this);
    }
    AwakeInstance();
  }

  virtual void AwakeInstance() {}

 private:
  struct Slot {
    Engine::Ref<T> instance;
  };
};

}  // namespace Vorn::Toolkit
