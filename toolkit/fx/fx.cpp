#include "toolkit/fx/fx.h"

#include "toolkit/pooling/pools_manager.h"

namespace Vorn::Toolkit {

void FX::TryPlayInstance(FX* fxTemplate, Engine::Transform* spawnerObj, Engine::Transform* otherParent) {
  if (!fxTemplate) return;
  fxTemplate->PlayInstance(spawnerObj, otherParent);
}

FX* FX::PlayInstance(Engine::Transform* spawnerObj, Engine::Transform* otherParent) {
  if (!spawnerObj) spawnerObj = defaultSpawningCont.Get();
  if (!otherParent) otherParent = spawnerObj;
  FX* instance = PoolsManager::InstantiatePrefab(this, otherParent, Engine::Vector3(0),
                                                 Engine::Quaternion(0, 0, 0, 0), false);
  if (!instance) return nullptr;
  instance->GameObject().SetActive(true);
  instance->Play();
  if (otherParent && spawnerObj)
    instance->Transform().SetPositionAndRotation(spawnerObj->Position(), spawnerObj->Rotation());
  return instance;
}

void FX::Play() {
  ++playCount_;
  sfxInstance_ = soundFx.Play(&Transform());
}

}  // namespace Vorn::Toolkit
