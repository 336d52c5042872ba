/*
 * Gives engine classes the names the asset loader knows them by, through one function made of
 * template calls. Each call reaches the class's single static record from registry.h, building it
 * on first use, then sets its name and hands it to TypeRegistry::Add. Components and data assets
 * go through separate calls because their records have different types.
 */
#include "engine/register_types.h"

#include "engine/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/image.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

// The string is separate from the C++ identifier, so renaming a class leaves its registered name
// alone. A second call finds the same records and sets the same names again.
void RegisterEngineTypes() {
  TypeRegistry::Component<Rigidbody>("Rigidbody");
  TypeRegistry::Component<SphereCollider>("SphereCollider");
  TypeRegistry::Component<BoxCollider>("BoxCollider");
  TypeRegistry::Component<CapsuleCollider>("CapsuleCollider");
  TypeRegistry::Component<MeshCollider>("MeshCollider");
  // DataAsset sets a creator unconditionally, so a class listed this way must be
  // default-constructible and not abstract, or the template fails to compile; Component leaves the
  // creator unset for such classes instead.
  TypeRegistry::DataAsset<PhysicsSettings>("PhysicsSettings");
  TypeRegistry::Component<Animator>("Animator");
  TypeRegistry::Component<Text>("Text");
  TypeRegistry::Component<Image>("Image");
  TypeRegistry::Component<Canvas>("Canvas");
  TypeRegistry::Component<RectTransform>("RectTransform");
  TypeRegistry::Component<SafeArea>("SafeArea");
  TypeRegistry::Component<CanvasGroup>("CanvasGroup");
  TypeRegistry::Component<EventSystem>("EventSystem");
  TypeRegistry::Component<Button>("Button");
  TypeRegistry::Component<Toggle>("Toggle");
  TypeRegistry::Component<InputField>("InputField");
  TypeRegistry::DataAsset<Texture>("Texture");
  TypeRegistry::DataAsset<Shader>("Shader");
  TypeRegistry::DataAsset<Material>("Material");
  TypeRegistry::Component<MeshFilter>("MeshFilter");
  TypeRegistry::Component<MeshRenderer>("MeshRenderer");
  TypeRegistry::Component<Camera>("Camera");
  TypeRegistry::Component<Light>("Light");
  TypeRegistry::Component<ParticleSystem>("ParticleSystem");
  TypeRegistry::DataAsset<AudioClip>("AudioClip");
  TypeRegistry::DataAsset<AudioMixer>("AudioMixer");
  TypeRegistry::DataAsset<AudioMixerGroup>("AudioMixerGroup");
  TypeRegistry::Component<AudioSource>("AudioSource");
  TypeRegistry::Component<AudioListener>("AudioListener");
}

}  // namespace Engine
