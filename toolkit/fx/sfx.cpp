/*
 * Turns a sound description into a playing object under the given parent, or in the current scene
 * without one. Play refuses an empty description, has Instanciate clone the prefab or build a
 * plain source, then applies the clip and group before starting it.
 */
#include "toolkit/fx/sfx.h"

#include "engine/audio/audio_source.h"
#include "toolkit/fx/sfx_instance.h"

namespace Vorn::Toolkit {

void SFX::Reflect(Engine::Fields<SFX>& f) {
  f.Field("customPrefab", &SFX::customPrefab).Field("clip", &SFX::clip).Field("group", &SFX::group);
}

SFXInstance* SFX::Instanciate(Engine::Transform* parent) const {
  Engine::Scene* scene = parent ? &parent->GameObject().Scene() : Engine::Scene::Current();
  if (!scene) return nullptr;
  SFXInstance* instance = nullptr;
  if (SFXInstance* prefab = customPrefab.Get()) {
    instance = &scene->Instantiate(*prefab, parent);
  } else {
    Engine::GameObject& go = scene->CreateGameObject("SFX", parent);
    auto& source = go.AddComponent<Engine::AudioSource>();
    source.spatialBlend = 0;
    source.playOnAwake = true;
    instance = &go.AddComponent<SFXInstance>();
    instance->autoDestroyOnEnd = true;
    // Play reaches the source only through this reference; without it the clip would not be
    // assigned.
    instance->audioSource = &source;
  }
  instance->Transform().SetLocalPosition(Engine::Vector3(0));
  return instance;
}

SFXInstance* SFX::Play(Engine::Transform* parent) const {
  if (!customPrefab && !clip) return nullptr;
  SFXInstance* instance = Instanciate(parent);
  if (!instance) return nullptr;
  Engine::AudioSource* source = instance->audioSource.Get();
  if (source) {
    // A prefab keeps its own clip and group wherever the description leaves them empty.
    if (clip) source->clip = clip;
    if (group) source->outputAudioMixerGroup = group;
  }
  // Read after the override, so a clip named Pop gives SFX_Pop whether it came from the
  // description or the prefab.
  instance->GameObject().SetName(source && source->clip ? "SFX_" + source->clip->Name() : "SFX_noclip");
  if (source) source->Play();
  return instance;
}

}  // namespace Vorn::Toolkit
