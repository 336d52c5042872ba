#pragma once
// Image: a UI picture widget. It only holds what the picture shows; the UI renderer draws it.
//
//   color      — the tint multiplied into the picture
//   fillAmount — how much of the picture is shown, 0 (nothing) to 1 (all); held to that range
//   sprite     — the texture shown, or none for a plain coloured rectangle

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render/texture.h"

namespace Engine {

class Image : public Component {
 public:
  Color color = Color::White();
  Ref<Texture> sprite;

  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float amount);

  static void Reflect(Fields<Image>& f);

 private:
  float fillAmount = 1;
};

}  // namespace Engine
