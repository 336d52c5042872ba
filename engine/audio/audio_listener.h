#pragma once
// AudioListener: the ears of the scene, usually on the main camera. Disabling it silences every
// sound of the scene (the master switch of the settings); sources keep their timelines.

#include "engine/component.h"

namespace Engine {

class AudioListener : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Engine
