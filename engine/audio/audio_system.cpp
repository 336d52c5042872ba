/*
 * Holds one backend and two listener counts per scene, in the scene's statics. Access goes through
 * StateOf, which fills in a NullAudioBackend when none is set, so callers get a usable backend
 * without any setup.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Engine {
namespace {

struct AudioState {
  std::unique_ptr<AudioBackend> backend;
  int listeners = 0;
  int enabledListeners = 0;
};

AudioState& StateOf(Scene& scene) {
  AudioState& state = scene.Statics<AudioState>();
  if (!state.backend) state.backend = std::make_unique<NullAudioBackend>();
  return state;
}

}  // namespace

AudioBackend& AudioOutput::Backend(Scene& scene) {
  return *StateOf(scene).backend;
}

void AudioOutput::SetBackend(Scene& scene, std::unique_ptr<AudioBackend> backend) {
  // The assignment destroys the previous backend: references obtained from Backend() become stale,
  // and sounds already started are not carried over.
  StateOf(scene).backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

bool AudioOutput::UseDesktopAudio(Scene& scene) {
  if (auto backend = OpenAlBackend::Open()) {
    SetBackend(scene, std::move(backend));
    return true;
  }
  Log::Warning("No audio device could be opened: the game plays without sound");
  SetBackend(scene, nullptr);
  return false;
}

NullAudioBackend* AudioOutput::Null(Scene& scene) {
  return dynamic_cast<NullAudioBackend*>(StateOf(scene).backend.get());
}

float AudioOutput::ListenerGain(Scene& scene) {
  const AudioState& state = StateOf(scene);
  // With no listeners the gain is 1; with two, one of them enabled, it is 1; with one disabled
  // listener it is 0.
  return state.listeners == 0 || state.enabledListeners > 0 ? 1.0f : 0.0f;
}

void AudioOutput::CountListener(Scene& scene, int delta) {
  StateOf(scene).listeners += delta;
}

void AudioOutput::CountEnabledListener(Scene& scene, int delta) {
  StateOf(scene).enabledListeners += delta;
}

}  // namespace Engine
