#pragma once
// The audio state of a scene: its backend and whether a listener hears anything.
//
//   AudioOutput::Backend(scene)          — the scene's backend (a NullAudioBackend until set)
//   AudioOutput::SetBackend(scene, b)    — installs another one (before sounds start)
//   AudioOutput::UseDesktopAudio(scene)  — the sound card through OpenAL when a device opens,
//                                          else the null backend and one warning
//   AudioOutput::ListenerGain(scene)     — 0 when the scene's listeners are all disabled (the
//                                          master switch), else 1; a scene with no listener at
//                                          all is heard, so a game without one is not silent

#include <memory>

#include "engine/audio/audio_backend.h"

namespace Engine {

class Scene;
class NullAudioBackend;

class AudioOutput {
 public:
  static AudioBackend& Backend(Scene& scene);
  static void SetBackend(Scene& scene, std::unique_ptr<AudioBackend> backend);
  // Returns true when the OpenAL device opened.
  static bool UseDesktopAudio(Scene& scene);
  // The scene's null backend, or nullptr when another one is installed.
  static NullAudioBackend* Null(Scene& scene);

  static float ListenerGain(Scene& scene);
  // Bookkeeping of AudioListener: one that exists (awoken, not destroyed), one that is enabled.
  static void CountListener(Scene& scene, int delta);
  static void CountEnabledListener(Scene& scene, int delta);
};

}  // namespace Engine
