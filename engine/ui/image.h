#pragma once
// Image: a picture from a texture, or a plain coloured rectangle without one.
//
//   sprite    — the texture (a generated texture asset); none draws plain colour
//   uvRect    — the part of the texture shown: x, y, width, height in 0..1
//   type      — Simple: the picture stretched over the rectangle
//               Sliced: nine-slice; the border (left, bottom, right, top, in texture pixels)
//                       keeps its size while the middle stretches, for rounded panels and
//                       buttons. pixelsPerUnitMultiplier texture pixels make one canvas unit;
//                       borders wider than the rectangle shrink to fit it. fillCenter false
//                       leaves the middle out (a frame).
//               Filled: only fillAmount (0..1) of the picture shows, growing from fillOrigin:
//                       Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 a
//                       sweep about the centre starting at 0 bottom, 1 right, 2 top, 3 left,
//                       clockwise unless fillClockwise is false.
//
// Texture coordinates follow positions linearly, so a cut picture is cut, not squeezed.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace Engine {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial360 = 2 };

template <>
struct EnumNames<ImageType> {
  static std::vector<std::pair<std::string_view, ImageType>> Names() {
    return {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}};
  }
};

template <>
struct EnumNames<FillMethod> {
  static std::vector<std::pair<std::string_view, FillMethod>> Names() {
    return {{"Horizontal", FillMethod::Horizontal},
            {"Vertical", FillMethod::Vertical},
            {"Radial360", FillMethod::Radial360}};
  }
};

class Image : public Graphic {
 public:
  Ref<Texture> sprite;
  Vector4 uvRect{0, 0, 1, 1};
  Vector4 border{0, 0, 0, 0};
  float pixelsPerUnitMultiplier = 1;
  ImageType type = ImageType::Simple;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Horizontal;
  int32_t fillOrigin = 0;
  bool fillClockwise = true;

  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float amount);  // held to 0..1

  const Texture* MainTexture() const override { return sprite.Get(); }

  static void Reflect(Fields<Image>& f);

 protected:
  void OnPopulate(UIMesh& mesh, const RectTransform& rect, const Color& vertexColor) const override;

 private:
  void PopulateSimple(UIMesh& mesh, const RectTransform& rect, const Color& c) const;
  void PopulateSliced(UIMesh& mesh, const RectTransform& rect, const Color& c) const;
  void PopulateFilled(UIMesh& mesh, const RectTransform& rect, const Color& c) const;

  float fillAmount = 1;
};

}  // namespace Engine
