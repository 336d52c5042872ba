/*
 * Turns a template into a playing effect: PlayInstance runs on the template, takes a copy from the
 * pools, and calls the private Play on that copy, so play count and sound belong to the copy.
 * OnPreload reserves beforehand the storage Play draws on.
 */
#include "toolkit/fx/fx.h"

#include "toolkit/fx/combo_pitch.h"
#include "toolkit/fx/fx_cam_animator.h"
#include "toolkit/pooling/pools_manager.h"

namespace Vorn::Toolkit {

void FX::TryPlayInstance(FX* fxTemplate, Engine::Transform* spawnerObj, Engine::Transform* otherParent) {
  if (!fxTemplate) return;
  fxTemplate->PlayInstance(spawnerObj, otherParent);
}

FX* FX::PlayInstance(Engine::Transform* spawnerObj, Engine::Transform* otherParent) {
  // The spot is resolved before the parent because the parent falls back to it: PlayNow passes two
  // nulls and both become defaultSpawningCont.
  if (!spawnerObj) spawnerObj = defaultSpawningCont.Get();
  if (!otherParent) otherParent = spawnerObj;
  FX* instance = PoolsManager::InstantiatePrefab(this, otherParent, Engine::Vector3(0),
                                                 Engine::Quaternion(0, 0, 0, 0), false);
  if (!instance) return nullptr;
  instance->GameObject().SetActive(true);
  instance->Play();
  // With neither a spot nor a parent, the copy keeps the pose it was instantiated with.
  if (otherParent && spawnerObj)
    instance->Transform().SetPositionAndRotation(spawnerObj->Position(), spawnerObj->Rotation());
  return instance;
}

void FX::OnPreload() {
  if (particles) particles->ReserveStorage();
  for (const auto& system : particlesArray)
    if (system) system->ReserveStorage();
  if (!soundFx.clip && !soundFx.customPrefab) return;
  Transform().ReserveChildren(1);
  // Each play makes a new sound object: one made and dropped now, while the instance is inactive
  // so it never plays, leaves its memory recycled and the scene's lists grown for it.
  if (SFXInstance* warm = soundFx.Instanciate(&Transform())) {
    Engine::GameObject& sound = warm->GameObject();
    sound.Scene().ReserveCopies(sound, 1);
    sound.Scene().Destroy(&sound);
  }
}

void FX::StopParticles() {
  if (particles) particles->Stop();
  for (const auto& system : particlesArray)
    if (system) system->Stop();
}

void FX::Play() {
  ++playCount_;
  if (animator) animator->SetTrigger(kPlayTrigger);
  if (particles) particles->Play();
  for (const auto& system : particlesArray)
    if (system) system->Play();
  sfxInstance_ = soundFx.Play(&Transform());
  // The pitch is applied after soundFx.Play because Apply writes to the source of the sound just
  // started.
  if (SFXInstance* sound = sfxInstance_.Get())
    if (auto* combo = GetComponent<ComboPitch>()) combo->Apply(*sound);
  // An empty trigger ends the play here, so steps meant for every effect belong above this line.
  if (cameraTrigger.empty()) return;
  if (FXCamAnimator* cam = FXCamAnimator::OnMainCamera()) cam->Trigger(cameraTrigger);
}

}  // namespace Vorn::Toolkit
