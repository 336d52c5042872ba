#pragma once
// Private to engine/physics: what a collider looks like to Bullet.
//
//   ShapeDesc   — a collider's settings, read once when it is attached
//   ShapeCache  — one Bullet shape per (kind, scaled size, layer), shared by every collider that
//                 looks the same (a crowd of ten thousand characters holds one box), counted
//   CrowdCompound — a btCompoundShape whose bounds follow its child tree, so moving one child
//                 costs a tree update instead of a pass over every child
//
// Triangle meshes are baked at their scale (mirrors included) from the generated primitives, so
// ray normals and contacts are exact for any scale.

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace Engine {
class Collider;
struct MeshData;

namespace PhysicsDetail {

enum class ShapeKind : uint8_t { Sphere, Box, Capsule, Mesh };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center{0};
  Vector3 size{1};  // sphere: radius in x; box: full size; capsule: radius in x, height in y
  std::string mesh;
};

// False for a collider class the world does not know.
bool Describe(const Collider& collider, ShapeDesc& out);

// The world-space bounds of a collider from its transform and settings alone.
void ColliderBounds(const Collider& collider, Vector3& min, Vector3& max);

class CrowdCompound : public btCompoundShape {
 public:
  explicit CrowdCompound(int capacity) : btCompoundShape(true, capacity) {}
  // Bounds from the child tree's root: exact after every add, remove and move, and O(1).
  void RefreshBounds();

  // A crowd entering the world: its children go in without their leaves in the child tree, and
  // InsertHeld builds their part of the tree all at once, balanced over space. Added one by one
  // in the order a crowd is laid out, ring after ring, the tree grows a hundred levels deep and
  // each insert, each move and each query walks down it. Nothing may read, move or remove a held
  // child before InsertHeld.
  void AddChildHeld(const btTransform& offset, btCollisionShape* shape);
  bool HasHeld() const { return held_ > 0; }
  void ReserveChildren(int count) { m_children.reserve(count); }
  void InsertHeld();

 private:
  int firstHeld_ = 0;
  int held_ = 0;
};

class ShapeCache {
 public:
  struct Entry;

  ShapeCache();
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // The shape for desc scaled by scale (signed), tagged with layer for child-pair filtering;
  // nullptr when it would be empty or the mesh is unknown (problem says why).
  Entry* Acquire(const ShapeDesc& desc, const Vector3& scale, int layer, std::string& problem);
  void Release(Entry* entry);
  static btCollisionShape* ShapeOf(const Entry* entry);

 private:
  struct Key {
    ShapeKind kind;
    float a, b, c;
    int layer;
    std::string mesh;
    bool operator<(const Key& o) const;
  };
  struct BakedMesh;
  std::map<Key, std::unique_ptr<Entry>> entries_;
};

// Smallest distance from a shape's centre to its surface: the sphere swept for continuous
// collision must fit inside the body.
float InnerRadius(const btCollisionShape& shape);

}  // namespace PhysicsDetail
}  // namespace Engine
