#pragma once
// Base of everything the engine owns: scene objects, components, data assets.
//
//   Object       — a name, a run-unique instance id, and a handle slot for weak references
//   Ref<T>       — a weak reference that reads as empty once its object is destroyed
//   IsAlive(ref) — the test for destroyed objects
//
// Weak references use a slot table with generations (the idea of Box2D's ids): a slot is
// recycled after its object is gone, but with a new generation, so an old reference never
// resolves to the newcomer. Resolving a reference is two loads and a compare, no allocation.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int32_t GetInstanceID() const { return instanceId_; }
  // Scene objects and assets keep their own names; a component answers with its object's, so
  // the crowd's many components carry no string of their own.
  virtual const std::string& Name() const = 0;
  virtual void SetName(std::string name) = 0;

  // Marks this object for destruction at the end of the frame (or at once outside a frame).
  // Scene objects and components override how; plain assets cannot be destroyed.
  virtual void RequestDestroy() {}

  uint32_t HandleIndex() const { return handleIndex_; }
  uint32_t HandleGeneration() const { return handleGeneration_; }

  // Objects come and go during play (every sound is a new object with its components): the
  // memory of a destroyed object waits for the next object of its size instead of going back to
  // the heap, so a warm game allocates nothing for them. Sanitizer builds use the heap directly,
  // to keep catching use after free.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;

 private:
  int32_t instanceId_;
  uint32_t handleIndex_;
  uint32_t handleGeneration_;
};

namespace detail {
// The handle table's generations (odd = live), as every Ref reads them: a Ref is checked at each
// use, tens of times per character when a level comes and goes, so the check is two loads
// inline. Rebound each time the table grows; the table itself is never freed.
struct HandleGenerations {
  const uint32_t* slots = nullptr;
  std::size_t size = 0;
};
inline HandleGenerations g_handleGenerations;
// Generation of a live handle slot, or a value that never matches once the object is gone.
inline bool HandleAlive(uint32_t index, uint32_t generation) {
  return index < g_handleGenerations.size && g_handleGenerations.slots[index] == generation;
}
// The recycled blocks objects are made of (see Object::operator new), for the lists objects own.
void* RecycledAllocate(std::size_t size);
void RecycledFree(void* memory, std::size_t size) noexcept;
}  // namespace detail

// An allocator over the recycled blocks: the lists every object carries (its components, a
// transform's children) come back with the next object instead of from the heap.
template <class T>
struct RecycledAllocator {
  using value_type = T;
  RecycledAllocator() = default;
  template <class U>
  RecycledAllocator(const RecycledAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(detail::RecycledAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { detail::RecycledFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const RecycledAllocator<U>&) const {
    return true;
  }
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  Ref(T& object) { Reset(&object); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* object) {
    ptr_ = object;
    if (object) {
      const Object* base = object;
      index_ = base->HandleIndex();
      generation_ = base->HandleGeneration();
    }
  }

  T* Get() const { return ptr_ && detail::HandleAlive(index_, generation_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // True when the reference was set to something, alive or not (a "destroyed" reference).
  bool WasSet() const { return ptr_ != nullptr; }

  // Identity comparison that does not need the object to be alive.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(const T* other) const { return Get() == other; }
  // Set to the very same object, alive or not, without asking whether it lives: loops over many
  // references to a few objects look each one up only when it changes.
  bool SameTarget(const Ref& other) const {
    return ptr_ == other.ptr_ && index_ == other.index_ && generation_ == other.generation_;
  }

 private:
  T* ptr_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

template <class T>
bool IsAlive(const Ref<T>& ref) {
  return ref.Get() != nullptr;
}

}  // namespace Engine
