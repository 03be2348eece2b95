/*
 * Turns RIFF/WAVE bytes into interleaved 16-bit samples and back. Parsing walks the chunks with a
 * cursor over the caller's bytes, checks the format chunk, widens 8-bit samples, and hands the
 * result to the same validating factory that serves clips built directly from samples. Every
 * refusal logs one warning and yields null, so a clip that exists has a supported channel count
 * and rate and only whole frames. The process-wide id counter is the only mutable state the clips
 * share.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* MODULE = "audio";
constexpr int MIN_RATE = 1000;
constexpr int MAX_RATE = 192000;
constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Atomic so clips built on different threads still get distinct ids; the first clip gets 1.
std::atomic<std::uint64_t> nextClipId{1};

// Bounds-checked little-endian reader over a byte span: every read past the end fails instead of reading.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // pos_ never exceeds the size, because each read checks before it advances, so this unsigned
  // subtraction cannot wrap.
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  std::size_t Pos() const { return pos_; }

  bool Skip(std::size_t n) {
    // Compares against what is left rather than testing pos_ + n, which could overflow for a huge
    // n. A failed read or skip leaves the position where it was.
    if (n > Remaining()) return false;
    pos_ += n;
    return true;
  }
  std::optional<std::uint16_t> U16() {
    if (Remaining() < 2) return std::nullopt;
    std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::optional<std::uint32_t> U32() {
    if (Remaining() < 4) return std::nullopt;
    std::uint32_t v = 0;
    // Starts at the last byte, the most significant one: 44 AC 00 00 (hex) gives 0x0000AC44, that
    // is 44100.
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return v;
  }
  bool Tag(char out[5]) {
    if (Remaining() < 4) return false;
    std::memcpy(out, bytes_.data() + pos_, 4);
    // The terminator lets callers compare the tag with strcmp. On failure `out` is not written, so
    // callers must test the result first.
    out[4] = '\0';
    pos_ += 4;
    return true;
  }

 private:
  // A view, not a copy: the bytes must outlive the reader.
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

struct WavFormat {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
};

std::shared_ptr<const AudioClip> Reject(const std::string& name, const char* why) {
  Log::Warning(MODULE, "cannot read WAV '" + name + "': " + why);
  return nullptr;
}

// Parses the body of a "fmt " chunk; nullopt names no reason, the caller logs.
std::optional<WavFormat> ParseFormat(std::span<const std::uint8_t> chunk, const char*& why) {
  Reader r(chunk);
  auto tag = r.U16();
  auto channels = r.U16();
  auto rate = r.U32();
  auto byteRate = r.U32();
  auto blockAlign = r.U16();
  auto bits = r.U16();
  // Testing the last field covers them all. A failed U32 means at most 3 bytes are left, so
  // blockAlign may still read two of them but bits then cannot succeed.
  if (!bits) {
    why = "format chunk too short";
    return std::nullopt;
  }
  (void)byteRate;
  std::uint16_t format = *tag;
  if (format == FORMAT_EXTENSIBLE) {
    // cbSize, valid bits, channel mask, then the sub-format GUID whose first two bytes are the format tag.
    auto cbSize = r.U16();
    // The 22 extension bytes are 2 for valid bits, 4 for the channel mask and 16 for the GUID;
    // skipping 6 lands on the GUID.
    if (!cbSize || *cbSize < 22 || !r.Skip(6)) {
      why = "extensible format chunk too short";
      return std::nullopt;
    }
    auto sub = r.U16();
    if (!sub) {
      why = "extensible format chunk too short";
      return std::nullopt;
    }
    format = *sub;
  }
  if (format != FORMAT_PCM) {
    why = "not PCM";
    return std::nullopt;
  }
  if (*channels != 1 && *channels != 2) {
    why = "only mono or stereo is supported";
    return std::nullopt;
  }
  if (*bits != 8 && *bits != 16) {
    why = "only 8-bit or 16-bit samples are supported";
    return std::nullopt;
  }
  // Runs before the cast to int below, so a huge unsigned rate is refused instead of turning
  // negative.
  if (*rate < MIN_RATE || *rate > MAX_RATE) {
    why = "sample rate out of range";
    return std::nullopt;
  }
  // One frame must be packed without padding, since FromWav indexes the data that way: 16-bit
  // stereo needs 4, 8-bit mono needs 1.
  if (*blockAlign != *channels * (*bits / 8)) {
    why = "block alignment does not match channels and sample size";
    return std::nullopt;
  }
  return WavFormat{*channels, static_cast<int>(*rate), *bits};
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

// Checks nothing itself; FromSamples validates first and is the only caller.
AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate, std::string name)
    : samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      name_(std::move(name)),
      id_(nextClipId.fetch_add(1)) {}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::vector<std::int16_t> samples, int channels,
                                                        int sampleRate, std::string name) {
  // Must precede the frame check below, which would otherwise divide by zero for 0 channels. An
  // empty sample vector passes all the checks and gives a clip of zero frames.
  if (channels != 1 && channels != 2) {
    Log::Warning(MODULE, "clip '" + name + "': channels must be 1 or 2, got " + std::to_string(channels));
    return nullptr;
  }
  if (sampleRate < MIN_RATE || sampleRate > MAX_RATE) {
    Log::Warning(MODULE, "clip '" + name + "': sample rate out of range: " + std::to_string(sampleRate));
    return nullptr;
  }
  if (samples.size() % static_cast<std::size_t>(channels) != 0) {
    Log::Warning(MODULE, "clip '" + name + "': sample count is not a whole number of frames");
    return nullptr;
  }
  // Plain new because the constructor is private and std::make_shared could not reach it.
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(samples), channels, sampleRate, std::move(name)));
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name) {
  Reader r(bytes);
  char tag[5];
  if (!r.Tag(tag) || std::strcmp(tag, "RIFF") != 0) return Reject(name, "no RIFF header");
  auto riffSize = r.U32();
  if (!riffSize) return Reject(name, "truncated RIFF header");
  if (!r.Tag(tag) || std::strcmp(tag, "WAVE") != 0) return Reject(name, "not a WAVE file");
  // The RIFF size counts everything after its own field; a file shorter than it claims was cut off.
  if (*riffSize < 4 || *riffSize - 4 > r.Remaining()) return Reject(name, "file shorter than its RIFF size");
  Reader body(bytes.subspan(r.Pos(), *riffSize - 4));

  std::optional<WavFormat> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  while (body.Remaining() > 0) {
    if (!body.Tag(tag)) return Reject(name, "truncated chunk header");
    auto size = body.U32();
    if (!size) return Reject(name, "truncated chunk header");
    if (*size > body.Remaining()) return Reject(name, "chunk runs past the end of the file");
    // body.Pos() counts from the end of the 12-byte header, where r stays parked, so the two add
    // up to an offset in the file: the first chunk's body starts at 12 + 8 = 20. Has to be taken
    // before the Skip below moves the position.
    std::span<const std::uint8_t> chunk = bytes.subspan(r.Pos() + body.Pos(), *size);
    body.Skip(*size);
    // Chunks are padded to even sizes; the last pad byte is often missing, which is harmless.
    if ((*size & 1u) != 0 && body.Remaining() > 0) body.Skip(1);

    // Chunks with other tags are passed over. The format must come before the data, and each may
    // appear only once.
    if (std::strcmp(tag, "fmt ") == 0) {
      if (format) return Reject(name, "two format chunks");
      const char* why = "bad format chunk";
      format = ParseFormat(chunk, why);
      if (!format) return Reject(name, why);
    } else if (std::strcmp(tag, "data") == 0) {
      if (!format) return Reject(name, "data chunk before format chunk");
      if (haveData) return Reject(name, "two data chunks");
      data = chunk;
      haveData = true;
    }
  }
  if (!format) return Reject(name, "no format chunk");
  if (!haveData) return Reject(name, "no data chunk");

  const std::size_t bytesPerSample = static_cast<std::size_t>(format->bits / 8);
  const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(format->channels);
  // Also guarantees whole samples, so the 2 * i + 1 index below stays inside the data. An empty
  // data chunk passes.
  if (data.size() % frameBytes != 0) return Reject(name, "data size is not a whole number of frames");

  std::vector<std::int16_t> samples(data.size() / bytesPerSample);
  if (format->bits == 16) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // Joined as unsigned and then reinterpreted as signed: bytes FF FF become 0xFFFF, which is
      // -1.
      samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    }
  } else {
    // 8-bit WAV samples are unsigned with 128 as silence.
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // Centres on zero, then scales to 16 bits: 0 gives -32768, 128 gives 0 and 255 gives 32512.
      samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
    }
  }
  return FromSamples(std::move(samples), format->channels, format->sampleRate, std::move(name));
}

// Writes 16-bit samples even for a clip read from an 8-bit file. The data size is therefore always
// even and needs no pad byte.
std::vector<std::uint8_t> AudioClip::ToWav() const {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels_ * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // 36 is 4 for "WAVE", 24 for the whole format chunk and 8 for the data chunk's header. Three
  // mono frames make 6 data bytes, a RIFF size of 42 and a file of 50 bytes.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, FORMAT_PCM);
  PutU16(out, static_cast<std::uint16_t>(channels_));
  PutU32(out, static_cast<std::uint32_t>(sampleRate_));
  // Bytes per second: 44100 Hz stereo gives 44100 * 4 = 176400.
  PutU32(out, static_cast<std::uint32_t>(sampleRate_) * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (std::int16_t s : samples_) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace eng
