/*
 * Turns sound files and synth recipes into PcmData and keeps the result with the clip. A path read
 * from JSON is checked, joined to the assets folder and decoded at once; a clip without a path
 * renders its recipe on the first Data() call instead. Whatever Data() picks stays in data_, so
 * later changes to file or synth are not heard, while SetData replaces the samples directly.
 */
#include "engine/audio/audio_clip.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets.h"
#include "engine/audio/wav.h"

extern "C" int stb_vorbis_decode_memory(const unsigned char* mem, int len, int* channels, int* sample_rate,
                                        short** output);

namespace Engine {
namespace {

bool DecodeVorbis(const std::vector<uint8_t>& bytes, PcmData& out, std::string& error) {
  int channels = 0, rate = 0;
  short* samples = nullptr;
  const int frames =
      stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &samples);
  if (frames < 0 || !samples) {
    error = "cannot decode the Ogg Vorbis stream";
    return false;
  }
  if (channels != 1 && channels != 2) {
    std::free(samples);
    error = "only mono and stereo sounds are supported";
    return false;
  }
  out = PcmData{};
  out.channels = channels;
  out.sampleRate = rate;
  out.format = SampleFormat::Int16;
  // The decoder counts frames per channel, so 1000 stereo frames are 2000 shorts. They are copied
  // because the decoder's buffer is malloc'ed and has to be freed here.
  out.int16Samples.assign(samples,
                          samples + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  std::free(samples);
  return true;
}

}  // namespace

bool DecodeAudioFile(const std::string& fullPath, PcmData& out, std::string& error) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = "cannot read the sound file \"" + fullPath + "\"";
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size test keeps memcmp inside the buffer. Bytes without this mark, an empty file included,
  // go to ReadWav.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeVorbis(bytes, out, error);
  return ReadWav(bytes, out, error);
}

void FieldTraits<AudioFile>::Read(const Json& j, AudioFile& v, ReadContext& ctx) {
  if (!j.is_string()) return ctx.Problem("expected a file path");
  v.path = j.get<std::string>();
  // Old samples go first, so a failed read leaves data null beside a path, which Data() answers
  // with a silent clip.
  v.data.reset();
  if (v.path.empty()) return;
  if (std::filesystem::path(v.path).is_absolute() || v.path.find("..") != std::string::npos)
    return ctx.Problem("the sound file must lie inside the assets folder");
  const std::string folder = ctx.Assets() ? ctx.Assets()->Folder() : std::string(".");
  auto data = std::make_shared<PcmData>();
  std::string error;
  if (!DecodeAudioFile(folder + "/" + v.path, *data, error)) return ctx.Problem(error);
  v.data = std::move(data);
}

const PcmData& AudioClip::Data() const {
  // Callers must not hold the reference across SetData, which can release these samples.
  if (data_) return *data_;
  if (file.data) {
    data_ = file.data;
  } else if (file.path.empty()) {
    data_ = std::make_shared<const PcmData>(Synthesize(synth));
  } else {
    data_ = std::make_shared<const PcmData>();  // the file could not be read: a silent clip
  }
  return *data_;
}

void AudioClip::SetData(PcmData data) {
  data_ = std::make_shared<const PcmData>(std::move(data));
}

void AudioClip::Validate(std::vector<std::string>& problems) const {
  if (!file.path.empty()) return;  // a bad file is reported while it is read
  // Exactly 0 is the default and means no recipe was given; a negative duration goes on to
  // CheckRecipe, which reports it.
  if (synth.duration == 0) {
    problems.push_back("the clip names neither a sound file nor a generated sound");
    return;
  }
  CheckRecipe(synth, problems);
}

}  // namespace Engine
