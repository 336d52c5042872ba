// The project's layer table: process-wide configuration, not scene state, because every scene
// and template of the game names the same layers. Worlds read it through CollisionMask and
// notice changes through Version.

#include <array>
#include <string>

#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace Engine {
namespace {

// collides is kept symmetric: IgnoreLayerCollision writes both layers' entries, so a pair can be
// looked up from either side.
struct LayerTable {
  std::array<std::string, PhysicsLayers::kCount> names;
  std::array<uint32_t, PhysicsLayers::kCount> collides;  // bit j of entry i: i and j collide
  uint32_t version = 1;
  Vector3 gravity{0, -9.81f, 0};
};

// Leaves version alone, so that a reset moves the count forward instead of back to a number a
// reader may already have seen.
void FillDefaults(LayerTable& t) {
  t.names = {};
  t.names[0] = "Default";
  t.names[1] = "TransparentFX";
  t.names[2] = "Ignore Raycast";
  t.names[4] = "Water";
  t.names[5] = "UI";
  t.collides.fill(~0u);
  t.gravity = Vector3(0, -9.81f, 0);
}

// Built on the first call, so code that runs during static initialisation also finds a filled
// table.
LayerTable& Layers() {
  static LayerTable table = [] {
    LayerTable t;
    FillDefaults(t);
    return t;
  }();
  return table;
}

bool InRange(int layer) {
  return layer >= 0 && layer < PhysicsLayers::kCount;
}

}  // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them (layer 3 in the default table).
  if (name.empty()) return -1;
  const auto& names = Layers().names;
  for (int i = 0; i < kCount; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string PhysicsLayers::LayerToName(int layer) {
  return InRange(layer) ? Layers().names[static_cast<std::size_t>(layer)] : std::string();
}

// Unknown names add no bit. With the default names, "Water" and "UI" give 1<<4 | 1<<5 = 0x30.
uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void PhysicsLayers::SetLayerName(int layer, std::string name) {
  if (!InRange(layer)) {
    Log::Warning("Physics layer numbers run from 0 to 31; " + std::to_string(layer) + " is ignored");
    return;
  }
  LayerTable& t = Layers();
  t.names[static_cast<std::size_t>(layer)] = std::move(name);
  ++t.version;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!InRange(a) || !InRange(b)) {
    Log::Warning("Physics layer numbers run from 0 to 31; the pair " + std::to_string(a) + ", " +
                 std::to_string(b) + " is ignored");
    return;
  }
  LayerTable& t = Layers();
  auto& ra = t.collides[static_cast<std::size_t>(a)];
  auto& rb = t.collides[static_cast<std::size_t>(b)];
  if (ignore) {
    // For the pair 2, 5 this clears bit 5 of entry 2 and bit 2 of entry 5. When a equals b, both
    // lines touch the same bit, which does no harm.
    ra &= ~(1u << b);
    rb &= ~(1u << a);
  } else {
    ra |= 1u << b;
    rb |= 1u << a;
  }
  ++t.version;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) {
  // A layer out of range counts as not ignored here, while CollisionMask gives it an empty mask.
  if (!InRange(a) || !InRange(b)) return false;
  return (Layers().collides[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

void PhysicsLayers::ResetToDefaults() {
  LayerTable& t = Layers();
  FillDefaults(t);
  ++t.version;
}

uint32_t PhysicsLayers::CollisionMask(int layer) {
  return InRange(layer) ? Layers().collides[static_cast<std::size_t>(layer)] : 0u;
}

uint32_t PhysicsLayers::Version() {
  return Layers().version;
}

namespace PhysicsDetail {
Vector3 DefaultGravity() {
  return Layers().gravity;
}
// Does not raise version, so a gravity change can't be noticed through Version().
void SetDefaultGravity(const Vector3& g) {
  Layers().gravity = g;
}
}  // namespace PhysicsDetail

}  // namespace Engine
