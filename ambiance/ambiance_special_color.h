#pragma once
// Appliers that make an object follow the current ambiance's shared special materials.
//
//   AmbianceSpecialBase  — autoApply; OnStart applies once before the first frame
//   AmbianceSpecialColor — puts the special material `id` into one material slot of the renderer
//
// Crowd characters switch their look by setting `id` and calling Apply. Until materials and the
// ambiance controller exist, Apply only remembers which id is shown, so game code and tests can
// already rely on the switching.

#include <string>

#include "engine/engine.h"

namespace Ambiance {

class AmbianceSpecialBase : public Engine::Component {
 public:
  bool autoApply = true;

  virtual void OnStart();
  virtual void Apply() {}
  void Start() override { OnStart(); }

  static void Reflect(Engine::Fields<AmbianceSpecialBase>& f) {
    f.Field("autoApply", &AmbianceSpecialBase::autoApply);
  }
};

class AmbianceSpecialColor : public AmbianceSpecialBase {
 public:
  std::string id;
  int32_t matIdx = 0;
  bool allowFlip = false;

  void Apply() override;
  // The id shown by the last Apply; empty before the first.
  const std::string& AppliedId() const { return appliedId_; }
  int ApplyCount() const { return applyCount_; }

  static void Reflect(Engine::Fields<AmbianceSpecialColor>& f) {
    f.Inherit<AmbianceSpecialBase>()
        .Field("id", &AmbianceSpecialColor::id)
        .Field("matIdx", &AmbianceSpecialColor::matIdx)
        .Field("allowFlip", &AmbianceSpecialColor::allowFlip);
  }

 private:
  std::string appliedId_;
  int applyCount_ = 0;
};

}  // namespace Ambiance
