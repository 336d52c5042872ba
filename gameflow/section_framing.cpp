#include "gameflow/section_framing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/mesh_filter.h"
#include "gameflow/section.h"
#include "toolkit/ui/camera_utils.h"

using Vorn::Toolkit::CameraUtils;

namespace {
// The active mesh filters on the floor and wall layers, depth-first as GetComponentsInChildren.
void CollectBoardFilters(const Engine::GameObject& go, int ground, int level,
                         std::vector<Engine::MeshFilter*>& out) {
  if (!go.ActiveInHierarchy()) return;
  if (go.Layer() == ground || go.Layer() == level) go.GetComponents(out);
  for (const Engine::Transform* child : go.Transform().Children())
    CollectBoardFilters(child->GameObject(), ground, level, out);
}
}  // namespace

SectionFraming::Extent SectionFraming::Measure(Section& section) {
  Extent e;
  const int ground = Engine::PhysicsLayers::NameToLayer("Ground");
  const int level = Engine::PhysicsLayers::NameToLayer("Level");
  // The layer is read before any component is looked at: a section carries thousands of
  // characters, and asking every one of their components whether it is a mesh filter took a
  // quarter of a warm-up.
  std::vector<Engine::MeshFilter*> filters;
  CollectBoardFilters(section.GameObject(), ground, level, filters);
  bool any = false, anyFloor = false;
  for (Engine::MeshFilter* filter : filters) {
    const int layer = filter->GameObject().Layer();
    const Engine::Mesh* mesh = filter->SharedMesh();
    if (!mesh) continue;
    const Engine::Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    for (int corner = 0; corner < 8; ++corner) {
      const Engine::Vector3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                  (corner & 4) ? hi.z : lo.z);
      const Engine::Vector3 p = filter->Transform().TransformPoint(local);
      if (!any) {
        e.minZ = e.maxZ = p.z;
        e.groundY = p.y;
        any = true;
      }
      // Across, the floor alone: walls may run off the screen's sides, the floor never does.
      if (layer == ground) {
        e.minX = anyFloor ? std::min(e.minX, p.x) : p.x;
        e.maxX = anyFloor ? std::max(e.maxX, p.x) : p.x;
        anyFloor = true;
      }
      e.minZ = std::min(e.minZ, p.z);
      e.maxZ = std::max(e.maxZ, p.z);
      if (layer == ground) e.groundY = std::max(e.groundY, p.y);
    }
  }
  e.valid = anyFloor && e.maxX > e.minX;
  return e;
}

void SectionFraming::Frame(Section* section) {
  Engine::Camera* camera = cam.Get();
  if (!section || !camera) return;
  if (measured_.Get() != section || section->Transform().LocalScale() != measuredScale_) {
    extent_ = Measure(*section);
    measured_ = section;
    measuredAt_ = section->Transform().Position();
    measuredScale_ = section->Transform().LocalScale();
  }
  if (!extent_.valid) return;
  const Engine::Transform* rig = Transform().Parent();
  const Engine::Vector3 ball = rig ? rig->Position() : Transform().Position();
  const float pitch = camera->Transform().LocalEulerAngles().x;
  const float fov = camera->fieldOfView;
  const float aspect = camera->Aspect();
  // Measured where the section stood; it has moved with its tilt since.
  const Engine::Vector3 moved = section->Transform().Position() - measuredAt_;
  const float minX = extent_.minX + moved.x, maxX = extent_.maxX + moved.x;
  const float minZ = extent_.minZ + moved.z, maxZ = extent_.maxZ + moved.z;
  const float width = maxX - minX;
  const float height =
      CameraUtils::HeightForGroundWidth(width / std::max(fill, 0.01f), pitch, fov, aspect, ballRow);
  if (!(height > 0)) return;
  const auto ahead = [&](float row) { return CameraUtils::GroundAheadAtRow(height, pitch, fov, row); };
  // Where the camera stands along z: the ball at its row, then kept over the board, then the
  // ball kept on screen whatever the board asks.
  float z = ball.z - ahead(ballRow);
  const float topAhead = ahead(1.0f);
  if (std::isfinite(topAhead)) z = std::min(z, maxZ - topAhead);
  z = std::max(z, minZ - ahead(-1.0f));
  z = std::clamp(z, ball.z - ahead(highestRow), ball.z - ahead(lowestRow));
  // Heights from the ball's own: the board sinks and rises as it tilts under the ball.
  Transform().SetPosition({(minX + maxX) * 0.5f, ball.y + height, z});
}
