/*
 * Clamps fill amounts set through SetFillAmount to 0..1 and names the fields given to reflection.
 */
#include "engine/image.h"

#include <algorithm>

namespace Engine {

void Image::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Reflect(Fields<Image>& f) {
  f.Field("color", &Image::color).Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount);
}

}  // namespace Engine
