/*
 * Turns a sound description into a scene object. Play rejects a description with neither template
 * nor clip, gets the object from Instanciate, then applies clip and group, names it and starts it.
 */
#include "toolkit/fx/sfx.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "toolkit/fx/sfx_instance.h"

namespace Vorn::Toolkit {

void SFX::Reflect(Engine::Fields<SFX>& f) {
  f.Field("customPrefab", &SFX::customPrefab).Field("clip", &SFX::clip).Field("group", &SFX::group);
}

SFXInstance* SFX::Instanciate(Engine::Transform* parent) const {
  // Without a parent the object goes into the current scene; with no current scene either, the
  // result is null, which Play passes on.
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
  // A template may lack a source: the instance is still named and returned, but nothing starts. An
  // empty clip or group leaves the source's own value in place.
  if (source) {
    if (clip) source->clip = clip;
    if (group) source->outputAudioMixerGroup = group;
  }
  // Composed in a kept buffer and copied into the name's own memory: a crowd's crushes make a
  // sound each, and a new string each time would take the heap.
  static std::string name;
  // Tested after the override, so a template's own clip counts: one named "Hit" gives "SFX_Hit".
  name.assign(source && source->clip ? "SFX_" : "SFX_noclip");
  if (source && source->clip) name.append(source->clip->Name());
  instance->GameObject().AssignName(name);
  if (source) source->Play();
  return instance;
}

}  // namespace Vorn::Toolkit
