#pragma once
// Graphic: the base of everything the UI draws and hits.
//
//   color          — the designer's colour, multiplied into the graphic's vertices
//   raycastTarget  — whether touches can hit the graphic (see engine/ui/event_system.h)
//   Tint()         — a second colour factor that widgets drive (a pressed button darkens its
//                    picture), kept apart so the designer's colour and a theme that sets it
//                    are never overwritten by a widget
//
// Graphics draw in hierarchy order (a parent before its children, siblings in order), so the
// last drawn is the front-most; the canvas collects them (Canvas::BuildMesh). A plain Graphic
// draws nothing and still takes touches in its rectangle: an invisible touch area.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"

namespace Engine {

class RectTransform;
class Texture;
class UIMesh;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  const Color& Tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }

  // The RectTransform beside the graphic; nullptr without one (it then draws and hits nothing).
  Engine::RectTransform* GetRectTransform() const;

  // The texture the vertices sample; nullptr for plain colour.
  virtual const Texture* MainTexture() const { return nullptr; }

  // Writes the graphic's vertices in screen pixels, its opacity multiplied by groupAlpha.
  void Populate(UIMesh& mesh, float groupAlpha) const;
  // Whether a screen point hits the graphic (its rectangle), whatever raycastTarget says.
  virtual bool Contains(Vector2 screenPoint) const;

  static void Reflect(Fields<Graphic>& f);

 protected:
  // vertexColor already carries colour, tint and the groups' alpha.
  virtual void OnPopulate(UIMesh& /*mesh*/, const Engine::RectTransform& /*rect*/,
                          const Color& /*vertexColor*/) const {}

 private:
  Color tint_ = Color::White();
  mutable Ref<Engine::RectTransform> rect_;
};

}  // namespace Engine
