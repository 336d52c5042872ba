// The appliers that redo their work after every ambiance change.

#include <algorithm>

#include "ambiance/ambiance_controller.h"
#include "ambiance/ambiance_hide.h"
#include "ambiance/ambiance_prefab_spawner.h"
#include "ambiance/ambiance_ui_image_color.h"
#include "ambiance/ambiant_particle_color.h"
#include "engine/image.h"
#include "engine/random.h"
#include "engine/render/mesh_renderer.h"

namespace Ambiance {

namespace {
// Listening as owner: the event list skips us once we are destroyed, so the registration that is
// never removed can never reach a dead applier.
// The member is part of the type, so the listener holds one pointer and fits inside the
// function object: pooled effects start listening on their first play without a heap block.
template <auto Fn, class T>
bool Listen(T& applier) {
  AmbianceController* controller = AmbianceController::Instance();
  if (!controller) return false;
  controller->OnAmbianceChange.Add([&applier] { (applier.*Fn)(); }, &applier);
  return true;
}
}  // namespace

void AmbianceHide::OnStart() {
  if (autoApply) Apply();
  Listen<&AmbianceHide::Apply>(*this);
}

void AmbianceHide::Apply() {
  auto* renderer = GetComponent<Engine::MeshRenderer>();
  AmbianceController* controller = AmbianceController::Instance();
  if (!renderer || !controller || !controller->CurrentAmbianceToUse()) return;
  const std::vector<std::string>& hidden = controller->CurrentAmbianceToUse()->hiddenElementsIds;
  renderer->SetEnabled(std::find(hidden.begin(), hidden.end(), id) == hidden.end());
}

void AmbianceUIImageColor::OnStart() {
  if (autoApply) Apply();
  Listen<&AmbianceUIImageColor::Apply>(*this);
}

void AmbianceUIImageColor::Apply() {
  auto* image = GetComponent<Engine::Image>();
  AmbianceController* controller = AmbianceController::Instance();
  if (!image || !controller || !controller->CurrentAmbiance()) return;
  if (const SpecialColorDef* sc = controller->CurrentAmbiance()->GetSpecialColor(id))
    image->color = sc->color;
}

void AmbiantParticleColor::Start() {
  part = GetComponent<Engine::ParticleSystem>();
  if (!listening_) listening_ = Listen<&AmbiantParticleColor::onAmbianceChange>(*this);
  onAmbianceChange();
}

void AmbiantParticleColor::OnPreload() {
  part = GetComponent<Engine::ParticleSystem>();
  listening_ = Listen<&AmbiantParticleColor::onAmbianceChange>(*this);
}

void AmbiantParticleColor::onAmbianceChange() {
  Engine::ParticleSystem* system = part.Get();
  AmbianceController* controller = AmbianceController::Instance();
  if (!system || !controller || !controller->CurrentAmbiance()) return;
  if (const SpecialColorDef* sc = controller->CurrentAmbiance()->GetSpecialColor(id))
    system->main.SetStartColor(sc->color);
}

void AmbiancePrefabSpawner::Awake() {
  if (!AmbianceController::Instance()) return;
  Listen<&AmbiancePrefabSpawner::OnAmbianceChange>(*this);
  OnAmbianceChange();
}

void AmbiancePrefabSpawner::OnAmbianceChange() {
  AmbianceController* controller = AmbianceController::Instance();
  if (!controller || !controller->CurrentAmbianceToUse()) return;
  const SpecialPrefabDef* sp = controller->CurrentAmbianceToUse()->GetSpecialPrefab(prefabId);
  if (!sp) return;
  if (instance && prefab == sp->prefab) return;
  Clean();
  prefab = sp->prefab;
  const float r = Engine::Random::Value();
  const Engine::Vector3 offset = sp->offsetMin + (sp->offsetMax - sp->offsetMin) * r;
  Spawn();
  if (Engine::Transform* spawned = instance.Get()) spawned->SetLocalPosition(offset);
}

}  // namespace Ambiance
