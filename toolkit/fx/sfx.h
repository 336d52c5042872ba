#pragma once
// SFX: a sound description embedded in other components' settings (a clip, its mixer group, or
// a template of a sound object), and the two ways to make it heard.
//
//   sfx.Play(parent)        — a started sound object under parent, named "SFX_" + its clip's
//                             name ("SFX_noclip" without one); nullptr when nothing is described
//   sfx.Instanciate(parent) — the same object under parent, not started
//
// Without a template the object is a plain 2D source that removes itself when the sound ends.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/engine.h"

namespace Vorn::Toolkit {

class SFXInstance;

struct SFX {
  Engine::Ref<SFXInstance> customPrefab;
  Engine::Ref<Engine::AudioClip> clip;
  Engine::Ref<Engine::AudioMixerGroup> group;

  SFXInstance* Play(Engine::Transform* parent) const;
  SFXInstance* Instanciate(Engine::Transform* parent) const;

  static void Reflect(Engine::Fields<SFX>& f);
};

}  // namespace Vorn::Toolkit
