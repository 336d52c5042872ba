#pragma once
// Placement of a scene object: local position, rotation and scale under an ordered parent.
//
// World placement is derived and cached; changing a transform marks its subtree stale and the
// next world query recomputes only what it needs. Every scene object has exactly one Transform,
// created with it and never removed.

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace Engine {

class Transform;

// Children and roots, in order, in recycled memory (a sound made under an effect lists itself
// there). Taking out one near the front is what pools do all day (the oldest parked instance
// comes out first, and a level's crowd goes back in order), so that costs the same for any
// count: the ones before it move instead of all those after it, leaving a gap at the front that
// closes once it is as long as what remains. Reads like a vector of Transform* (begin/end are
// pointers).
class TransformList {
 public:
  using value_type = Transform*;
  using const_iterator = Transform* const*;
  using iterator = const_iterator;

  const_iterator begin() const { return items_.data() + head_; }
  const_iterator end() const { return items_.data() + items_.size(); }
  std::size_t size() const { return items_.size() - head_; }
  bool empty() const { return size() == 0; }
  Transform* operator[](std::size_t i) const { return items_[head_ + i]; }
  Transform* front() const { return items_[head_]; }
  Transform* back() const { return items_.back(); }

  void clear() {
    items_.clear();
    head_ = 0;
  }
  void push_back(Transform* t) { items_.push_back(t); }
  void reserve(std::size_t n) { items_.reserve(head_ + n); }
  void insert(const_iterator at, Transform* t) {
    const auto index = static_cast<std::ptrdiff_t>(at - items_.data());
    if (at == begin() && head_ > 0) {
      items_[--head_] = t;
      return;
    }
    items_.insert(items_.begin() + index, t);
  }
  void erase(const_iterator at) {
    const auto index = static_cast<std::size_t>(at - begin());
    if (index * 2 < size()) {
      // Nearer the front: the ones before it move up into its place, and the gap grows.
      const auto first = items_.begin() + static_cast<std::ptrdiff_t>(head_);
      std::move_backward(first, first + static_cast<std::ptrdiff_t>(index),
                         first + static_cast<std::ptrdiff_t>(index) + 1);
      ++head_;
      if (head_ == items_.size()) {
        clear();
      } else if (head_ >= 16 && head_ * 2 >= items_.size()) {
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
      }
      return;
    }
    items_.erase(items_.begin() + (at - items_.data()));
  }

 private:
  std::vector<Transform*, RecycledAllocator<Transform*>> items_;
  std::size_t head_ = 0;
};

class Transform final : public Component {
 public:
  // Local placement, relative to the parent.
  const Vector3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // World placement.
  Vector3 Position() const;
  void SetPosition(const Vector3& p);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 LossyScale() const;
  const Matrix4& LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const;

  Vector3 Forward() const;
  Vector3 Right() const;
  Vector3 Up() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  // The local rotation a child of this transform needs to turn to the world rotation q.
  Quaternion InverseTransformRotation(const Quaternion& q) const;

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  // With worldPositionStays the world placement is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_[static_cast<std::size_t>(index)]; }
  const TransformList& Children() const { return children_; }
  // Room for n children, so that attaching that many later takes nothing from the heap.
  void ReserveChildren(std::size_t n) { children_.reserve(n); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // A child by relative path of names, "Body/Ball"; nothing when no such child.
  Transform* Find(std::string_view path) const;
  std::string PathFrom(const Transform& ancestor) const;

  // Set on every change of this transform or of an ancestor; cleared by whoever consumes it.
  bool HasChanged() const { return hasChanged_; }
  void SetHasChanged(bool changed) { hasChanged_ = changed; }

  // Grows with every change of the local placement or of the parent. Lets a system that caches
  // a placement relative to some ancestor (the physics world's compounds) skip unchanged ones.
  uint32_t LocalVersion() const { return localVersion_; }

  bool CanDisable() const override { return false; }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void AttachTo(Transform* parent, int index);
  void DetachFromParent();

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  TransformList children_;
  mutable Matrix4 world_{1.0f};
  mutable bool dirty_ = true;
  bool hasChanged_ = true;
  uint32_t localVersion_ = 0;
};

}  // namespace Engine
