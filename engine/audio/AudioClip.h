#pragma once
// A sound in memory: interleaved signed 16-bit PCM, mono or stereo, at a fixed sample rate.
// Clips are immutable once built and shared (sources keep the clip they play alive).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  // Parses a RIFF/WAVE file holding PCM 16-bit or 8-bit (mono or stereo). A malformed, truncated or
  // unsupported file gives null and one log line; the parser never reads outside `bytes`.
  static std::shared_ptr<const AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name);
  // Builds a clip from interleaved samples. Null (and a log line) unless channels is 1 or 2, the sample
  // rate is within 1000..192000 Hz and the sample count is a whole number of frames.
  static std::shared_ptr<const AudioClip> FromSamples(std::vector<std::int16_t> samples, int channels,
                                                      int sampleRate, std::string name);

  // The clip as a canonical 44-byte-header PCM16 WAV file.
  std::vector<std::uint8_t> ToWav() const;

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  // Interleaved samples, FrameCount() * Channels() of them.
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Duration in seconds at pitch 1.
  double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
  // Unique per clip in this process; lets the audio system cache device buffers per clip.
  std::uint64_t Id() const { return id_; }

 private:
  AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate, std::string name);

  std::vector<std::int16_t> samples_;
  int channels_;
  int sampleRate_;
  std::string name_;
  std::uint64_t id_;
};

}  // namespace eng
