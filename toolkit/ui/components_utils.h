#pragma once
// Fillers for component references, for Awake code that tolerates designer-set or missing ones.
//
//   GetRequiredComponent<T>(c)              — the T on c's own object, or null
//   GetRequiredComponent(c, ref)            — keeps a ref that is already set (true); otherwise
//   GetRequiredComponentInChildren(c, ref)    looks on the object / below it / above it, stores
//   GetRequiredComponentInParent(c, ref)      what it found (possibly nothing) and answers
//                                             whether it found something
//
// A reference to a destroyed component reads as empty (Engine::Ref), so it is looked up again.

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace Vorn::Toolkit {

class ComponentsUtils {
 public:
  template <class T>
  static T* GetRequiredComponent(const Engine::Component& component) {
    return component.GetComponent<T>();
  }

  template <class T>
  static bool GetRequiredComponent(const Engine::Component& component, Engine::Ref<T>& ref) {
    if (ref) return true;
    ref = component.GetComponent<T>();
    return static_cast<bool>(ref);
  }

  template <class T>
  static bool GetRequiredComponentInChildren(const Engine::Component& component, Engine::Ref<T>& ref) {
    if (ref) return true;
    ref = component.GetComponentInChildren<T>();
    return static_cast<bool>(ref);
  }

  template <class T>
  static bool GetRequiredComponentInParent(const Engine::Component& component, Engine::Ref<T>& ref) {
    if (ref) return true;
    ref = component.GetComponentInParent<T>();
    return static_cast<bool>(ref);
  }
};

}  // namespace Vorn::Toolkit
