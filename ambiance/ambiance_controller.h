#pragma once
// AmbianceController: the scene's one owner of the visual theme (sky, fog, special materials).
//
//   AmbianceController::Instance()       — the scene's controller, or null
//   SetLevelIdx(level, onFire, force)    — re-applies the player's stored ambiance (warm-up)
//   TryAmbiance(def, onFire)             — shows an ambiance now, without storing it
//   ForceAmbiance(def or null)           — shows def instead of the stored choice until null
//   SetRandomAmbiance()                  — after a watched rewarded video, draws, stores and
//                                          shows a different ambiance
//   GetSpecialMat(id, allowFlip)         — the shared special material (or its flipped copy)
//   OnAmbianceChange                     — raised after every application
//
// The player's choice is an index under the preference key "Color". Applying an ambiance
// recolours the controller's own copies of the special materials in place, so renderers that
// share them follow at no cost; the reference materials are never written.
//
// House rules:
//   - A stored index outside the list shows the first ambiance and logs a warning; the stored
//     value is left alone (a later, longer list may make it valid again).
//   - RandomizeIndex with fewer than two ambiances draws nothing: it returns the only index (0),
//     or the current one when the list is empty, which SetRandomAmbiance then ignores.
//   - The rewarded video is asked of the service facade (services/tavo.h); a scene without
//     services answers "not watched", as a failed, skipped or unavailable video does.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "ambiance/ambiance_def.h"
#include "ambiance/ambiances_def.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render/material.h"
#include "toolkit/pooling/unique_instance.h"

namespace Engine {
class Camera;
}

namespace Ambiance {

class AmbianceController : public Vorn::Toolkit::UniqueInstance<AmbianceController> {
 public:
  using MaterialMap = std::unordered_map<std::string, std::unique_ptr<Engine::Material>>;

  Engine::Ref<AmbiancesDef> ambiancesDef;            // designer setting
  Engine::Ref<Engine::Material> skyMatRef;           // designer setting, never modified
  std::map<std::string, Engine::Color> debugColors;  // special-colour id or sky key -> colour
  std::string ambiancePref = "Color";
  Engine::Ref<AmbianceDef> forcedAmbiance;
  bool currentlyOnFire = false;
  Engine::Event<> OnAmbianceChange;

  void AwakeInstance() override;
  void OnDestroy() override;

  void SetLevelIdx(int32_t levelIdx, bool onFire, bool forceReload);
  void TryAmbiance(AmbianceDef* def, bool onFire);
  void ForceAmbiance(AmbianceDef* def);
  void UpdateCameraAmbiance(Engine::Camera* camera);
  void SetRandomAmbiance();

  // Null before creation or when the id is unknown.
  Engine::Material* GetSpecialMat(const std::string& id, bool allowFlip) const;
  static std::string GetFlippedId(const std::string& id) { return id + "_f"; }

  AmbianceDef* CurrentAmbiance() const { return currentAmbiance_.Get(); }
  AmbianceDef* CurrentAmbianceToUse() const { return currentAmbianceToUse_.Get(); }
  int32_t CurrentLevelIdx() const { return currentLevelIdx_; }
  int32_t CurrentAmbianceRealIdx() const { return currentAmbianceRealIdx_; }
  Engine::Material* SkyMat() const { return skyMat_.get(); }
  // Null before creation.
  const MaterialMap* SpecialMats() const { return specialMats_.get(); }
  const std::string& _debugSkyColorKey() const { return debugSkyColorKey_; }
  bool Flip() const { return flip_; }
  void SetFlip(bool flip) { flip_ = flip; }

  static void Reflect(Engine::Fields<AmbianceController>& f) {
    f.Field("ambiancesDef", &AmbianceController::ambiancesDef)
        .Field("skyMatRef", &AmbianceController::skyMatRef)
        .Method("SetRandomAmbiance", &AmbianceController::SetRandomAmbiance);
  }

 private:
  void SetAmbiance(AmbianceDef* def, bool fire);
  void ApplySpecialColor(const AmbianceDef& def);
  void ApplySpecialColorToMat(Engine::Material& mat, const SpecialColorDef& sc) const;
  int32_t RandomizeIndex() const;
  int32_t AmbianceCount() const;
  AmbianceDef* AmbianceAt(int32_t index) const;

  std::string debugSkyColorKey_ = "debug_sky_color";
  Engine::Ref<AmbianceDef> currentAmbiance_;
  Engine::Ref<AmbianceDef> currentAmbianceToUse_;
  int32_t currentLevelIdx_ = 0;
  int32_t currentAmbianceRealIdx_ = 0;
  std::unique_ptr<Engine::Material> skyMat_;
  std::unique_ptr<MaterialMap> specialMats_;
  bool flip_ = false;
};

}  // namespace Ambiance
