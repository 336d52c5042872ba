/*
 * Reports each listener's lifetime and enabled state to AudioOutput as paired +1 and -1 steps,
 * which ListenerGain turns into sound or silence.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace Engine {

void AudioListener::Awake() {
  AudioOutput::CountListener(Scene(), 1);
}
void AudioListener::OnEnable() {
  AudioOutput::CountEnabledListener(Scene(), 1);
}
void AudioListener::OnDisable() {
  AudioOutput::CountEnabledListener(Scene(), -1);
}
void AudioListener::OnDestroy() {
  AudioOutput::CountListener(Scene(), -1);
}

}  // namespace Engine
