#pragma once
// AudioClip: a sound as a data asset.
//
//   {"type": "AudioClip", "fields": {"file": "sounds/theme.ogg"}}           a WAV or Ogg Vorbis
//                                                                            file below the assets
//                                                                            folder, read at load
//   {"type": "AudioClip", "fields": {"synth": {"waveform": "square", ...}}}  a generated sound
//                                                                            (engine/audio/synth.h)
//
// Files are decoded while the assets load, so a missing or unreadable file is a problem of the
// asset, reported with the others; generated sounds are rendered on first use. Code and tests
// may also fill a clip directly with SetData.

#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/audio/pcm.h"
#include "engine/audio/synth.h"
#include "engine/reflect.h"

namespace Engine {

// A sound file named by an asset: its path below the assets folder and, once read, its samples.
struct AudioFile {
  std::string path;
  std::shared_ptr<const PcmData> data;
};

template <>
struct FieldTraits<AudioFile> {
  static void Read(const Json& j, AudioFile& v, ReadContext& ctx);
  static void Copy(AudioFile& d, const AudioFile& s, const CloneMap&) { d = s; }
};

// Decodes a WAV or Ogg Vorbis file, chosen by its first bytes.
bool DecodeAudioFile(const std::string& fullPath, PcmData& out, std::string& error);

class AudioClip : public Asset {
 public:
  AudioFile file;
  SynthRecipe synth;  // used when no file is named

  // The samples; empty when the clip names nothing usable.
  const PcmData& Data() const;
  float Length() const { return Data().Length(); }
  int64_t Samples() const { return Data().Frames(); }
  int Frequency() const { return Data().sampleRate; }
  int Channels() const { return Data().channels; }

  void SetData(PcmData data);

  void Validate(std::vector<std::string>& problems) const override;

  static void Reflect(Fields<AudioClip>& f) {
    f.Field("file", &AudioClip::file).Field("synth", &AudioClip::synth);
  }

 private:
  mutable std::shared_ptr<const PcmData> data_;
};

}  // namespace Engine
