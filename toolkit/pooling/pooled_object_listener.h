#pragma once
// What a component on a pooled object hears about its object's trips in and out of the pool.
//
//   PooledObjectListener — OnRelease (the object was put back and parked), OnReset (the object
//                          was taken out again), OnPreload (the object was just made for the
//                          pool, ahead of any use: take now what a first use would ask of the
//                          heap during play). A component implements it by inheriting it
//                          alongside Engine::Component; PooledObject finds listeners by asking
//                          each component of its object tree.

namespace Vorn::Toolkit {

class PooledObjectListener {
 public:
  virtual ~PooledObjectListener() = default;

  virtual void OnRelease() = 0;
  virtual void OnReset() = 0;
  virtual void OnPreload() {}
};

}  // namespace Vorn::Toolkit
