#pragma once
// CoreBehaviour: base of every game component that reads the tuning asset; CoreDefProvider: the
// component on a root object that hands that asset to everything below it.
//
// CoreDef() finds the nearest CoreDefProvider on the component's own object or its active
// ancestors the first time it is asked and caches what that provider holds (nullptr when the
// provider's coreDef is not set; the next call then looks again). A component placed outside
// every provider is a scene-building mistake that no default can paper over, so the lookup
// throws CoreDefMissing and the operation that asked stops.

#include <stdexcept>
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"
#include "gameflow/core_def.h"

class CoreDefMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CoreBehaviour : public Engine::Component {
 public:
  // Throws CoreDefMissing when no CoreDefProvider is found.
  const ::CoreDef* CoreDef() const;

 private:
  mutable Engine::Ref<const ::CoreDef> coreDef;
};

class CoreDefProvider : public Engine::Component {
 public:
  Engine::Ref<CoreDef> coreDef;

  static void Reflect(Engine::Fields<CoreDefProvider>& f);
};
