#include "engine/audio/openal_backend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

// The browser's OpenAL has no extension header; it offers no limiter either, which the
// extension query below finds out, so the attribute is only named there.
#ifndef ALC_OUTPUT_LIMITER_SOFT
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#endif

#include "engine/audio/audio_clip.h"

namespace Engine {

struct OpenAlBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ~Device() {
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

namespace {

// Whether now differs from what was sent by more than the relative step; to or from silence
// always counts.
bool Heard(float now, float sent, float step) {
  if (now == sent) return false;
  if (now == 0 || sent == 0) return true;
  return std::fabs(now - sent) > step * std::max(std::fabs(now), std::fabs(sent));
}

// A pitch step of 0.3% (5 cents) and a loudness step of 1% (0.09 dB) are under what an ear tells
// apart, and a glide sent in such steps sounds as smooth as one sent every frame.
constexpr float kPitchStep = 0.003f;
constexpr float kGainStep = 0.01f;

void Send(ALuint source, const VoiceParams& params) {
  alSourcef(source, AL_GAIN, params.gain);
  // OpenAL refuses a pitch of 0 or less; the timeline holds such a sound anyway.
  alSourcef(source, AL_PITCH, std::max(params.pitch, 0.01f));
  alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

// What changed audibly since it was last sent; sent records it. A playing sound's settings come
// every frame, mostly unchanged or barely (the rolling ball's follow its speed); in the browser
// each value sent reschedules the sound's playback and leaves garbage behind.
void SendChanges(ALuint source, const VoiceParams& params, VoiceParams& sent) {
  if (Heard(params.gain, sent.gain, kGainStep)) {
    alSourcef(source, AL_GAIN, params.gain);
    sent.gain = params.gain;
  }
  if (Heard(params.pitch, sent.pitch, kPitchStep)) {
    alSourcef(source, AL_PITCH, std::max(params.pitch, 0.01f));
    sent.pitch = params.pitch;
  }
  if (params.loop != sent.loop) {
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    sent.loop = params.loop;
  }
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
  auto device = std::make_unique<Device>();
  device->device = alcOpenDevice(nullptr);
  if (!device->device) return nullptr;
  // The limiter keeps the master below full scale however many sounds add up.
  const ALCint limited[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  const bool hasLimiter = alcIsExtensionPresent(device->device, "ALC_SOFT_output_limiter") == ALC_TRUE;
  device->context = alcCreateContext(device->device, hasLimiter ? limited : nullptr);
  if (!device->context || !alcMakeContextCurrent(device->context)) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {}

OpenAlBackend::~OpenAlBackend() {
  for (auto& [voice, source] : sources_) {
    alSourceStop(source.id);
    alDeleteSources(1, &source.id);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
  auto it = buffers_.find(clip.GetInstanceID());
  if (it != buffers_.end()) return it->second;
  const PcmData& pcm = clip.Data();
  // Float samples are sent as 16-bit: the float format is an extension not every device has.
  std::vector<int16_t> converted;
  const std::vector<int16_t>* samples = &pcm.int16Samples;
  if (pcm.format == SampleFormat::Float32) {
    converted.resize(pcm.floatSamples.size());
    std::transform(pcm.floatSamples.begin(), pcm.floatSamples.end(), converted.begin(),
                   [](float s) { return static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
    samples = &converted;
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples->data(),
               static_cast<ALsizei>(samples->size() * sizeof(int16_t)), pcm.sampleRate);
  buffers_[clip.GetInstanceID()] = buffer;
  return buffer;
}

void OpenAlBackend::Start(int32_t voice, const AudioClip& clip, const VoiceParams& params, double) {
  if (clip.Data().Frames() == 0) return;
  ALuint source = 0;
  auto it = sources_.find(voice);
  if (it != sources_.end()) {
    source = it->second.id;
    alSourceStop(source);
  } else {
    // Room for the new sound: the oldest short one ends (voices are numbered as they start).
    if (!params.loop && sources_.size() >= kMaxVoices) {
      int32_t oldest = voice;
      for (const auto& [v, s] : sources_)
        if (!s.applied.loop && v < oldest) oldest = v;
      if (oldest != voice) Stop(oldest, 0);
    }
    alGenSources(1, &source);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
  Send(source, params);
  sources_[voice] = Source{source, params};
  alSourcePlay(source);
}

void OpenAlBackend::Update(int32_t voice, const VoiceParams& params) {
  auto it = sources_.find(voice);
  if (it == sources_.end()) return;
  SendChanges(it->second.id, params, it->second.applied);
}

void OpenAlBackend::Stop(int32_t voice, double) {
  auto it = sources_.find(voice);
  if (it == sources_.end()) return;
  alSourceStop(it->second.id);
  alDeleteSources(1, &it->second.id);
  sources_.erase(it);
}

}  // namespace Engine
