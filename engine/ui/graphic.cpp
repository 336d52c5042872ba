/*
 * Multiplies a graphic's colour, tint and group alpha into one vertex colour, names its texture to
 * the mesh, then lets the derived class add its vertices.
 */
#include "engine/ui/graphic.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {

RectTransform* Graphic::GetRectTransform() const {
  // Searched for again only while the reference is empty, so a RectTransform added later is still
  // found.
  if (!rect_) rect_ = GetComponent<Engine::RectTransform>();
  return rect_.Get();
}

void Graphic::Populate(UIMesh& mesh, float groupAlpha) const {
  const Engine::RectTransform* rect = GetRectTransform();
  if (!rect) return;
  const Color vertexColor{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
                          color.a * tint_.a * groupAlpha};
  mesh.BeginGraphic(MainTexture());
  OnPopulate(mesh, *rect, vertexColor);
}

bool Graphic::Contains(Vector2 screenPoint) const {
  const Engine::RectTransform* rect = GetRectTransform();
  return rect && rect->ScreenRect().Contains(screenPoint);
}

void Graphic::Reflect(Fields<Graphic>& f) {
  f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace Engine
