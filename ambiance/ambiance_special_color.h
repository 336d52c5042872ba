#pragma once
// Appliers that put the ambiance controller's shared special materials on a renderer.
//
//   AmbianceSpecialBase  — autoApply; OnStart (before the first frame) applies once when set
//   AmbianceSpecialColor — puts the special material `id` into slot `matIdx` of the renderer
//
// Material appliers act once: later ambiance changes recolour the shared materials in place, so
// they never listen for changes. Crowd characters switch their look by setting `id` and calling
// Apply. A `matIdx` outside the renderer's slots is logged as an error and changes nothing.
// In a scene without an AmbianceController (a template checked on its own, a test of the crowd)
// the appliers quietly do nothing: there is no ambiance to follow, so nothing is misconfigured.

#include <cstdint>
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
  // The id asked for by the last Apply, shown or not; empty before the first.
  const std::string& AppliedId() const { return appliedId_; }
  int ApplyCount() const { return applyCount_; }
  // Room for ids up to this long, taken now: a crowd's character shows its crushed look in
  // play, and an id a string cannot hold in place (past 10 characters in the browser's build)
  // would take it from the heap at that moment.
  void ReserveId(std::size_t length) {
    id.reserve(length);
    appliedId_.reserve(length);
  }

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
