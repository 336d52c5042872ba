/*
 * Turns colliders into Bullet shapes and keeps one counted copy of each distinct shape. Describe
 * reduces a collider to a ShapeDesc; Acquire scales that into a key, finds or builds the entry for
 * it and counts the caller in, and Release counts it out and frees the entry at zero.
 * CrowdCompound gathers such shapes as children of one body: AddChildHeld appends them without
 * tree leaves, and InsertHeld must run before anything uses those children. ColliderBounds works
 * from the transform without Bullet, while InnerRadius measures a finished Bullet shape.
 */
#include "engine/physics/physics_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "engine/class_cast.h"
#include "engine/game_object.h"
#include "engine/mesh_primitives.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics.h"

namespace Engine::PhysicsDetail {

// The triangle array holds bare pointers into positions and indices, so both vectors must stay
// alive and unresized for as long as the Bullet shape exists.
struct ShapeCache::BakedMesh {
  std::vector<float> positions;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

// refs counts the holders. self is the entry's own place in the map, so Release erases without
// rebuilding a key; std::map keeps that iterator valid while other entries come and go.
struct ShapeCache::Entry {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<BakedMesh> mesh;
  int refs = 0;
  std::map<Key, std::unique_ptr<Entry>>::iterator self;
};

// Compares floats exactly, so scales that differ in the last bit get separate shapes. Layer takes
// part because the layer tag is stored on the shape: equal boxes on layers 0 and 8 cannot share
// one.
bool ShapeCache::Key::operator<(const Key& o) const {
  return std::tie(kind, a, b, c, layer, mesh) < std::tie(o.kind, o.a, o.b, o.c, o.layer, o.mesh);
}

// Defined here, where Entry is complete: destroying the map destroys its entries, and the header
// only declares that type.
ShapeCache::ShapeCache() = default;
ShapeCache::~ShapeCache() = default;

btCollisionShape* ShapeCache::ShapeOf(const Entry* entry) {
  return entry ? entry->shape.get() : nullptr;
}

// Each success adds one reference, which the caller must give back through Release. A failure
// fills problem and adds nothing to the map, so a later call tries again.
ShapeCache::Entry* ShapeCache::Acquire(const ShapeDesc& desc, const Vector3& scale, int layer,
                                       std::string& problem) {
  const Vector3 s = glm::abs(scale);
  Key key{desc.kind, 0, 0, 0, layer, {}};
  switch (desc.kind) {
    case ShapeKind::Sphere:
      // A Bullet sphere has one radius, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
      // gives 1.5.
      key.a = std::fabs(desc.size.x) * std::max({s.x, s.y, s.z});
      break;
    case ShapeKind::Box:
      // Bullet wants half extents: size (1, 2, 3) at scale (2, 1, 1) gives (1, 1, 1.5).
      key.a = std::fabs(desc.size.x) * s.x * 0.5f;
      key.b = std::fabs(desc.size.y) * s.y * 0.5f;
      key.c = std::fabs(desc.size.z) * s.z * 0.5f;
      break;
    case ShapeKind::Capsule:
      // Bullet's capsule height leaves out the two caps: radius 0.5 and height 2 at scale (1, 2,
      // 1) give radius 0.5 and a middle of 4 - 1 = 3. A height below the diameter is cut to 0,
      // which leaves a sphere.
      key.a = std::fabs(desc.size.x) * std::max(s.x, s.z);
      key.b = std::max(0.0f, std::fabs(desc.size.y) * s.y - 2 * key.a);
      break;
    case ShapeKind::Mesh:
      key.a = scale.x;
      key.b = scale.y;
      key.c = scale.z;
      key.mesh = desc.mesh;
      break;
  }
  // A capsule's middle may be 0, so beyond boxes only the radius is tested. NaN passes the <= 0
  // tests, hence the sum: one infinite or NaN term makes it non-finite.
  const bool flat = desc.kind == ShapeKind::Box ? (key.a <= 0 || key.b <= 0 || key.c <= 0) : key.a <= 0;
  if (desc.kind != ShapeKind::Mesh && (flat || !std::isfinite(key.a + key.b + key.c))) {
    problem = "the collider has no size";
    return nullptr;
  }

  auto found = entries_.find(key);
  if (found != entries_.end()) {
    ++found->second->refs;
    return found->second.get();
  }

  auto entry = std::make_unique<Entry>();
  switch (desc.kind) {
    case ShapeKind::Sphere:
      entry->shape = std::make_unique<btSphereShape>(key.a);
      break;
    case ShapeKind::Box: {
      // A smallest half extent of 0.1 gives a margin of 0.02; from 0.2 upwards it is 0.04.
      auto box = std::make_unique<btBoxShape>(btVector3(key.a, key.b, key.c));
      // Bullet keeps the margin inside the box; small crowd triggers need a smaller one.
      box->setMargin(std::min(0.04f, 0.2f * std::min({key.a, key.b, key.c})));
      entry->shape = std::move(box);
      break;
    }
    case ShapeKind::Capsule:
      entry->shape = std::make_unique<btCapsuleShape>(key.a, key.b);
      break;
    case ShapeKind::Mesh: {
      const MeshData* data = MeshPrimitives::Find(desc.mesh);
      if (!data || data->indices.empty()) {
        problem = "unknown mesh \"" + desc.mesh + "\"";
        return nullptr;
      }
      auto baked = std::make_unique<BakedMesh>();
      baked->positions.reserve(data->vertices.size() * 3);
      for (const auto& v : data->vertices) {
        const Vector3 p = v.position * scale;
        baked->positions.insert(baked->positions.end(), {p.x, p.y, p.z});
      }
      // Copied as int because the shape reads these indices in place, as PHY_INTEGER, for its
      // whole life.
      baked->indices.assign(data->indices.begin(), data->indices.end());
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(baked->indices.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(baked->indices.data());
      part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
      part.m_numVertices = static_cast<int>(data->vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(baked->positions.data());
      part.m_vertexStride = 3 * static_cast<int>(sizeof(float));
      part.m_vertexType = PHY_FLOAT;
      part.m_indexType = PHY_INTEGER;
      baked->array = std::make_unique<btTriangleIndexVertexArray>();
      baked->array->addIndexedMesh(part, PHY_INTEGER);
      entry->shape = std::make_unique<btBvhTriangleMeshShape>(baked->array.get(), true);
      entry->mesh = std::move(baked);
      break;
    }
  }
  // The + 1 keeps layer 0 apart from Bullet's default of -1 for an untagged shape;
  // ChildLayersCollide takes it off again.
  entry->shape->setUserIndex(layer + 1);
  entry->refs = 1;
  Entry* raw = entry.get();
  raw->self = entries_.emplace(std::move(key), std::move(entry)).first;
  return raw;
}

void ShapeCache::Release(Entry* entry) {
  // Null is accepted, so a collider that got no shape can be released too. Erasing through self
  // destroys the entry, which must not be touched afterwards.
  if (!entry || --entry->refs > 0) return;
  entries_.erase(entry->self);
}

void CrowdCompound::RefreshBounds() {
  const btDbvt* tree = getDynamicAabbTree();
  if (tree && tree->m_root) {
    m_localAabbMin = tree->m_root->volume.Mins();
    m_localAabbMax = tree->m_root->volume.Maxs();
  } else {
    recalculateLocalAabb();
  }
}

// Held children form one unbroken run at the end of m_children, starting at firstHeld_, and
// InsertHeld walks exactly that run. The bounds do not include them until then.
void CrowdCompound::AddChildHeld(const btTransform& offset, btCollisionShape* shape) {
  if (held_ == 0) firstHeld_ = m_children.size();
  ++held_;
  // As btCompoundShape::addChildShape, less the tree's leaf.
  m_updateRevision++;
  btCompoundShapeChild child;
  child.m_node = nullptr;
  child.m_transform = offset;
  child.m_childShape = shape;
  child.m_childShapeType = shape->getShapeType();
  child.m_childMargin = shape->getMargin();
  m_children.push_back(child);
}

namespace {

// Ten bits of each axis interleaved: children close in space get close codes.
uint32_t MortonCode(const btVector3& at, const btVector3& min, const btVector3& extent) {
  // Moves ten bits apart so that two empty bits lie between neighbours: 0b11 becomes 0b1001. The
  // three axes, shifted by 2, 1 and 0, then interlock without overlapping.
  const auto spread = [](uint32_t v) {
    v = (v | (v << 16)) & 0x030000FFu;
    v = (v | (v << 8)) & 0x0300F00Fu;
    v = (v | (v << 4)) & 0x030C30C3u;
    return (v | (v << 2)) & 0x09249249u;
  };
  const auto axis = [&](int i) {
    // An axis on which all children line up has no extent and gives 0 instead of dividing by zero.
    const btScalar t = extent[i] > 0 ? (at[i] - min[i]) / extent[i] : 0;
    return static_cast<uint32_t>(std::clamp(t, btScalar(0), btScalar(1)) * 1023.0f);
  };
  return (spread(axis(0)) << 2) | (spread(axis(1)) << 1) | spread(axis(2));
}

// A node as btDbvt makes its own, so the tree frees it as one of its own.
btDbvtNode* NewNode(btDbvt& tree) {
  // The tree keeps one spare node in m_free. It must be cleared once taken, or the tree would hand
  // out the same node again.
  btDbvtNode* node = tree.m_free;
  tree.m_free = nullptr;
  if (!node) node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  node->parent = nullptr;
  // Bullet takes a null childs[1] as the mark of a leaf. childs shares its storage with the leaf's
  // data, so a leaf's index has to be written after this line.
  node->childs[0] = node->childs[1] = nullptr;
  return node;
}

btDbvtNode* Join(btDbvt& tree, btDbvtNode* a, btDbvtNode* b) {
  btDbvtNode* node = NewNode(tree);
  node->childs[0] = a;
  node->childs[1] = b;
  a->parent = b->parent = node;
  Merge(a->volume, b->volume, node->volume);
  return node;
}

}  // namespace

void CrowdCompound::InsertHeld() {
  if (held_ == 0) return;
  btDbvt& tree = *getDynamicAabbTree();
  // The batch's leaves in the order of a curve through space, then paired up level by level
  // into a balanced tree: each subtree holds one neighbourhood of the crowd. Ten thousand
  // inserts, each walking down the tree and back up, cost two to three times as much, and the
  // same batch always makes the same tree. A tree that already had children takes the batch's
  // as its root's sibling.
  std::vector<uint64_t> order;  // curve position << 32 | child index
  order.reserve(static_cast<std::size_t>(held_));
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int i = 0; i < held_; ++i) {
    const btVector3& at = m_children[firstHeld_ + i].m_transform.getOrigin();
    lo.setMin(at);
    hi.setMax(at);
  }
  for (int i = 0; i < held_; ++i) {
    const btVector3& at = m_children[firstHeld_ + i].m_transform.getOrigin();
    // Sorts by curve position, then by child index, so children at the same spot still have one
    // fixed order.
    order.push_back(uint64_t{MortonCode(at, lo, hi - lo)} << 32 | static_cast<uint32_t>(firstHeld_ + i));
  }
  std::sort(order.begin(), order.end());
  std::vector<btDbvtNode*> level;  // the batch's subtrees, one level at a time
  level.reserve(order.size());
  for (const uint64_t entry : order) {
    const auto index = static_cast<int>(entry & 0xFFFFFFFFu);
    btCompoundShapeChild& child = m_children[index];
    btVector3 min, max;
    child.m_childShape->getAabb(child.m_transform, min, max);
    btDbvtNode* leaf = NewNode(tree);
    leaf->volume = btDbvtVolume::FromMM(min, max);
    // Bullet's compound code finds the child by this number, so it must be the position in
    // m_children.
    leaf->dataAsInt = index;
    child.m_node = leaf;
    level.push_back(leaf);
  }
  while (level.size() > 1) {
    std::size_t joined = 0;
    // Joins in place: joined does not pass i, so no unread subtree is overwritten. Five leaves
    // become 3 subtrees, then 2, then 1, the odd one being carried up as it is.
    for (std::size_t i = 0; i + 1 < level.size(); i += 2)
      level[joined++] = Join(tree, level[i], level[i + 1]);
    if (level.size() % 2 == 1) level[joined++] = level.back();
    level.resize(joined);
  }
  tree.m_root = tree.m_root ? Join(tree, tree.m_root, level.front()) : level.front();
  tree.m_root->parent = nullptr;
  // These nodes bypassed the tree's own insert, so its leaf count is kept up by hand.
  tree.m_leaves += held_;
  held_ = 0;
  RefreshBounds();
}

// The smallest child decides for a compound, and an empty one gives 0. So does a shape without a
// case here, such as a triangle mesh, which leaves continuous collision off in ApplyBodySettings.
float InnerRadius(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE:
      return static_cast<const btCapsuleShape&>(shape).getRadius();
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return std::min({h.x(), h.y(), h.z()});
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      float r = 0;
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const float c = InnerRadius(*compound.getChildShape(i));
        r = i == 0 ? c : std::min(r, c);
      }
      return r;
    }
    default:
      return 0;
  }
}

// center and mesh are written before the class is known; on false, kind and size still hold what
// the caller passed in. Size is unscaled and may be negative, so its users take the absolute
// value.
bool Describe(const Collider& collider, ShapeDesc& out) {
  out.center = collider.center;
  out.mesh.clear();
  if (const auto* sphere = ClassCast<SphereCollider>(&collider)) {
    out.kind = ShapeKind::Sphere;
    out.size = Vector3(sphere->radius, 0, 0);
  } else if (const auto* box = ClassCast<BoxCollider>(&collider)) {
    out.kind = ShapeKind::Box;
    out.size = box->size;
  } else if (const auto* capsule = ClassCast<CapsuleCollider>(&collider)) {
    out.kind = ShapeKind::Capsule;
    out.size = Vector3(capsule->radius, capsule->height, 0);
  } else if (const auto* mesh = ClassCast<MeshCollider>(&collider)) {
    out.kind = ShapeKind::Mesh;
    out.size = Vector3(1);
    out.mesh = mesh->mesh;
  } else {
    return false;
  }
  return true;
}

// min and max are pure outputs: the first point overwrites them. A class that Describe rejects, or
// a mesh that is unknown or empty, gives a box of no size at the centre.
void ColliderBounds(const Collider& collider, Vector3& min, Vector3& max) {
  const Matrix4& m = collider.Transform().LocalToWorldMatrix();
  const Vector3 axisScale(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
  const Vector3 centre(m * Vector4(collider.center, 1));
  bool first = true;
  auto add = [&](const Vector3& p) {
    min = first ? p : glm::min(min, p);
    max = first ? p : glm::max(max, p);
    first = false;
  };
  auto addLocalBox = [&](const Vector3& lo, const Vector3& hi) {
    // The bits of i pick the corner: i = 5 takes hi.x, lo.y and hi.z. Transforming all eight keeps
    // the bounds right under rotation.
    for (int i = 0; i < 8; ++i)
      add(Vector3(m * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1)));
  };
  ShapeDesc desc;
  if (!Describe(collider, desc)) {
    min = max = centre;
    return;
  }
  switch (desc.kind) {
    case ShapeKind::Box:
      addLocalBox(desc.center - glm::abs(desc.size) * 0.5f, desc.center + glm::abs(desc.size) * 0.5f);
      break;
    case ShapeKind::Sphere: {
      const float r = std::fabs(desc.size.x) * std::max({axisScale.x, axisScale.y, axisScale.z});
      add(centre - Vector3(r));
      add(centre + Vector3(r));
      break;
    }
    case ShapeKind::Capsule: {
      const float r = std::fabs(desc.size.x) * std::max(axisScale.x, axisScale.z);
      // Distance from the centre to a cap's centre: height 2 and radius 0.5 at scale 1 give 0.5,
      // so the tips lie 1 from the centre.
      const float half = std::max(0.0f, 0.5f * std::fabs(desc.size.y) * axisScale.y - r);
      const Vector3 axis = axisScale.y > 0 ? Vector3(m[1]) / axisScale.y : Vector3(0, 1, 0);
      for (const float side : {-1.0f, 1.0f}) {
        add(centre + axis * (half * side) - Vector3(r));
        add(centre + axis * (half * side) + Vector3(r));
      }
      break;
    }
    case ShapeKind::Mesh: {
      const MeshData* data = MeshPrimitives::Find(desc.mesh);
      if (!data || data->vertices.empty()) {
        add(centre);
        break;
      }
      for (const auto& v : data->vertices) add(Vector3(m * Vector4(v.position + desc.center, 1)));
      break;
    }
  }
}

}  // namespace Engine::PhysicsDetail
