/*
 * Applies a visual theme by writing fog and sky settings and recolouring private material copies
 * that are built once in AwakeInstance. The public ways to show an ambiance all end in
 * SetAmbiance, which picks the fire variant, updates the scene and then raises OnAmbianceChange.
 * SetLevelIdx chooses between the forced ambiance and the stored index, and SetRandomAmbiance
 * stores a new index after a video. Materials are looked up by id, with flipped copies under a
 * suffixed id in the same map.
 */
#include "ambiance/ambiance_controller.h"

#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/render_settings.h"
#include "services/tavo.h"

namespace Ambiance {

void AmbianceController::AwakeInstance() {
  specialMats_ = std::make_unique<MaterialMap>();
  if (const AmbiancesDef* catalogue = ambiancesDef.Get()) {
    for (const SpecialMatDef& d : catalogue->specialsMatRef) {
      const Engine::Material* reference = d.materialRef.Get();
      if (!reference) {
        // One bad entry is skipped and the rest are still built; later lookups of its id return
        // null.
        Engine::Log::Error("Special material " + d.id + " has no reference material", this);
        continue;
      }
      auto copy = Engine::Material::Instantiate(*reference);
      copy->SetName(reference->Name() + "_" + d.id);
      (*specialMats_)[d.id] = std::move(copy);
      // An entry "road" yields the keys "road" and "road_f", the second with its texture mirrored
      // vertically by a negative y scale. Both are separate materials, so each has to be
      // recoloured.
      if (d.flippable) {
        auto flipped = Engine::Material::Instantiate(*reference);
        flipped->SetName(reference->Name() + "_" + d.id + "_f");
        flipped->mainTextureScale = {flipped->mainTextureScale.x, -flipped->mainTextureScale.y};
        (*specialMats_)[GetFlippedId(d.id)] = std::move(flipped);
      }
    }
  }
  if (const Engine::Material* sky = skyMatRef.Get()) {
    skyMat_ = Engine::Material::Instantiate(*sky);
    Engine::RenderSettings::SetSkybox(skyMat_.get());
  }
}

void AmbianceController::OnDestroy() {
  // The scene's sky box only borrows our copy: leave no dangling pointer behind.
  if (skyMat_ && Engine::RenderSettings::Skybox() == skyMat_.get())
    Engine::RenderSettings::SetSkybox(nullptr);
}

void AmbianceController::SetLevelIdx(int32_t levelIdx, bool onFire, bool forceReload) {
  // The level index does not select an ambiance; it serves to detect a change. Level 0 without
  // fire equals the initial state, so showing it for the first time takes forceReload.
  if (!forceReload && levelIdx == currentLevelIdx_ && onFire == currentlyOnFire) return;
  currentlyOnFire = onFire;
  currentLevelIdx_ = levelIdx;
  // A forced ambiance bypasses the preference, and currentAmbianceRealIdx_ then keeps its earlier
  // value.
  AmbianceDef* ambiance = forcedAmbiance.Get();
  if (!ambiance) {
    currentAmbianceRealIdx_ = Engine::PlayerPrefs::GetInt(ambiancePref, 0);
    const int32_t count = AmbianceCount();
    if (count == 0) {
      Engine::Log::Warning("AmbianceController has no ambiance to show", this);
      return;
    }
    if (currentAmbianceRealIdx_ < 0 || currentAmbianceRealIdx_ >= count) {
      Engine::Log::Warning("Stored ambiance index " + std::to_string(currentAmbianceRealIdx_) +
                               " is outside the " + std::to_string(count) +
                               " ambiances; showing the first one",
                           this);
      currentAmbianceRealIdx_ = 0;
    }
    ambiance = AmbianceAt(currentAmbianceRealIdx_);
  }
  SetAmbiance(ambiance, onFire);
}

void AmbianceController::TryAmbiance(AmbianceDef* def, bool onFire) {
  // Neither the stored index nor forcedAmbiance changes, so the next SetLevelIdx that does not
  // return early replaces this ambiance.
  SetAmbiance(def, onFire);
}

void AmbianceController::ForceAmbiance(AmbianceDef* def) {
  forcedAmbiance = def;
  // The reload must be forced: level and fire are unchanged, so SetLevelIdx would otherwise return
  // early. With null it goes back to the stored choice.
  SetLevelIdx(currentLevelIdx_, currentlyOnFire, true);
}

void AmbianceController::UpdateCameraAmbiance(Engine::Camera* /*camera*/) {
  // The sky and fog are scene-wide here, so any camera sees the same: re-applying is enough.
  SetAmbiance(currentAmbiance_.Get(), currentlyOnFire);
}

void AmbianceController::SetRandomAmbiance() {
  // The video can outlast this controller, so the callback holds a Ref and checks it rather than
  // using a bare this.
  Engine::Ref<AmbianceController> self(this);
  VORN::MetaTavo::Instance().ShowRewardedVideo(
      [self](bool seen) {
        AmbianceController* controller = self.Get();
        if (!seen || !controller) return;
        const int32_t index = controller->RandomizeIndex();
        AmbianceDef* ambiance = controller->AmbianceAt(index);
        // Checked before the index is kept or saved, so an empty list or an empty slot leaves the
        // player's choice as it was.
        if (!ambiance) return;
        controller->currentAmbianceRealIdx_ = index;
        Engine::PlayerPrefs::SetInt(controller->ambiancePref, index);
        controller->SetAmbiance(ambiance, false);
      },
      std::nullopt);
}

Engine::Material* AmbianceController::GetSpecialMat(const std::string& id, bool allowFlip) const {
  if (!specialMats_) return nullptr;
  // An id without a flipped copy falls through to its plain material. The controller owns what is
  // returned, so callers must not keep it beyond the controller's life.
  if (flip_ && allowFlip) {
    if (auto it = specialMats_->find(GetFlippedId(id)); it != specialMats_->end()) return it->second.get();
  }
  auto it = specialMats_->find(id);
  return it == specialMats_->end() ? nullptr : it->second.get();
}

void AmbianceController::SetAmbiance(AmbianceDef* def, bool fire) {
  // Null changes nothing and raises no event.
  if (!def) return;
  currentAmbiance_ = def;
  // The fire variant supplies the fog colour and special colours. The sky panorama and fog
  // distance below still come from the base ambiance.
  AmbianceDef* toUse = fire && def->fireAmbiance ? def->fireAmbiance.Get() : def;
  currentAmbianceToUse_ = toUse;
  Engine::RenderSettings::SetFogColor(toUse->fogColor);
  ApplySpecialColor(*toUse);
  if (skyMat_) {
    // A debug sky colour fills all three sky colours and leaves the panorama texture untouched.
    if (auto it = debugColors.find(debugSkyColorKey_); it != debugColors.end()) {
      skyMat_->SetColor("_SkyColor1", it->second);
      skyMat_->SetColor("_SkyColor2", it->second);
      skyMat_->SetColor("_SkyColor3", it->second);
    } else {
      skyMat_->SetTexture("_MainTex", def->skyPano.Get());
    }
  }
  const FogDistance* fog = def->fogDistance.Get();
  // The ambiance's own distance wins over the catalogue's default. With neither, the distances
  // already in the scene remain.
  if (!fog && ambiancesDef) fog = ambiancesDef->defaultFogDistance.Get();
  if (fog) {
    Engine::RenderSettings::SetFogStartDistance(fog->start);
    Engine::RenderSettings::SetFogEndDistance(fog->end);
  }
  OnAmbianceChange.Invoke();
}

void AmbianceController::ApplySpecialColor(const AmbianceDef& def) {
  for (const SpecialColorDef& sc : def.specialColors) {
    // Flipping is refused here so that the plain copy is coloured whatever flip_ says. The flipped
    // one follows separately, and its absence is no error because not all entries are flippable.
    if (Engine::Material* mat = GetSpecialMat(sc.id, false)) {
      ApplySpecialColorToMat(*mat, sc);
    } else {
      Engine::Log::Error("Ambiance " + def.Name() + " is trying to set undefined special material " + sc.id +
                             ". Please check ambiance or define it in AmbianceController ",
                         this);
    }
    if (Engine::Material* flipped = GetSpecialMat(GetFlippedId(sc.id), false))
      ApplySpecialColorToMat(*flipped, sc);
  }
}

void AmbianceController::ApplySpecialColorToMat(Engine::Material& mat, const SpecialColorDef& sc) const {
  // A debug colour overrides the whole definition: the main texture is removed so the flat colour
  // shows, and nothing below runs.
  if (auto it = debugColors.find(sc.id); it != debugColors.end()) {
    mat.SetColor("_TintColor", it->second);
    mat.SetColor("_ColorAdd", it->second);
    mat.SetColor("_EmissionColor", it->second);
    mat.SetMainTexture(nullptr);
    return;
  }
  mat.SetColor(sc.color);
  // Materials differ in the properties they have, so each optional one is tested before it is
  // written.
  if (mat.HasProperty("_TintColor")) mat.SetColor("_TintColor", sc.color);
  if (mat.HasProperty("_ColorAdd")) mat.SetColor("_ColorAdd", sc.colorAdd);
  if (mat.HasProperty("_EmissionColor")) {
    // Standard shaders ignore the emission colour until this keyword is on.
    mat.EnableKeyword("_EMISSION");
    mat.SetColor("_EmissionColor", sc.colorEmission);
  }
  if (mat.HasProperty("_EmissionMap") && sc.textureEmission)
    mat.SetTexture("_EmissionMap", sc.textureEmission.Get());
  if (sc.texture) {
    mat.SetMainTexture(sc.texture.Get());
    return;
  }
  // Back to the reference's texture, undoing a texture an earlier ambiance set; the flipped copy
  // shares its plain id's reference.
  if (!ambiancesDef) return;
  for (const SpecialMatDef& d : ambiancesDef->specialsMatRef) {
    if (d.id != sc.id) continue;
    mat.SetMainTexture(d.materialRef ? d.materialRef->MainTexture() : nullptr);
    return;
  }
}

int32_t AmbianceController::RandomizeIndex() const {
  const int32_t count = AmbianceCount();
  // The loop below needs a second index to land on; with one ambiance it would never end.
  if (count < 2) return count == 1 ? 0 : currentAmbianceRealIdx_;
  // With index 1 current, a draw of 1 is thrown away and repeated until another index comes up.
  int32_t index = currentAmbianceRealIdx_;
  while (index == currentAmbianceRealIdx_) index = Engine::Random::Range(0, count);
  return index;
}

int32_t AmbianceController::AmbianceCount() const {
  return ambiancesDef ? static_cast<int32_t>(ambiancesDef->ambiances.size()) : 0;
}

AmbianceDef* AmbianceController::AmbianceAt(int32_t index) const {
  // Also covers a missing catalogue, whose count is 0, so the dereference below is reached only
  // with a valid list and index.
  if (index < 0 || index >= AmbianceCount()) return nullptr;
  return ambiancesDef->ambiances[static_cast<std::size_t>(index)].Get();
}

}  // namespace Ambiance
