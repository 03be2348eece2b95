/*
 * Checks how an AudioClip is built from raw samples and from WAV bytes, and that bad input yields
 * no clip but a warning carrying the given name. The helpers assemble files in memory: numbers and
 * tags form chunk bodies, Chunk adds the header and padding, and Riff wraps the chunks with a
 * matching size. A rejection case can therefore spoil one field and leave the rest well formed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as RIFF requires, whatever the host's byte order. Bits above the
// sixteenth are dropped.
void U16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// Low half first: 0x12345678 becomes 78 56 34 12.
void U32(Bytes& b, std::uint32_t v) {
  U16(b, v & 0xFFFF);
  U16(b, v >> 16);
}
// Copies exactly four characters without the terminator, so shorter tags must be padded, as in
// "fmt ".
void Tag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

// The size field holds the unpadded length; an odd body gets a zero byte that the size does not
// count. Three bytes of body make 4 + 4 + 3 + 1 = 12.
Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes b;
  Tag(b, tag);
  U32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) b.push_back(0);
  return b;
}

// Builds the 16-byte PCM format body. A blockAlign of 0 means "work it out": 2 channels of 16 bits
// give 4. Another value is written as given and also feeds the byte rate, which lets a test make
// the header disagree with itself.
Bytes Fmt(std::uint32_t format, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
          std::uint32_t blockAlign = 0) {
  if (blockAlign == 0) blockAlign = channels * bits / 8;
  Bytes b;
  U16(b, format);
  U16(b, channels);
  U32(b, rate);
  U32(b, rate * blockAlign);
  U16(b, blockAlign);
  U16(b, bits);
  return b;
}

// A RIFF/WAVE file made of the given chunks, with a correct RIFF size.
Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  Tag(body, "WAVE");
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  Tag(b, "RIFF");
  U32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes Pcm16(const std::vector<std::int16_t>& samples) {
  Bytes b;
  // The cast keeps the two's complement bits: -5 is stored as 0xFFFB.
  for (std::int16_t s : samples) U16(b, static_cast<std::uint16_t>(s));
  return b;
}

}  // namespace

TEST(AudioClip, LengthIsFramesOverRate) {
  auto mono = eng::AudioClip::FromSamples(std::vector<std::int16_t>(22050), 1, 44100, "mono");
  auto stereo = eng::AudioClip::FromSamples(std::vector<std::int16_t>(44100), 2, 22050, "stereo");
  ASSERT_TRUE(mono && stereo);
  EXPECT_DOUBLE_EQ(mono->Length(), 0.5);
  // Two samples make one stereo frame, so 44100 samples are 22050 frames, or 1 s at this rate.
  EXPECT_EQ(stereo->FrameCount(), 22050u);
  EXPECT_DOUBLE_EQ(stereo->Length(), 1.0);
  EXPECT_NE(mono->Id(), stereo->Id());
}

TEST(AudioClip, FromSamplesRejectsBadShapes) {
  struct Case {
    std::size_t samples;
    int channels;
    int rate;
  };
  // The last case has a valid format, but 11 samples do not divide into stereo frames.
  const Case cases[] = {{10, 0, 44100}, {10, 3, 44100}, {10, 1, 0}, {10, 1, 500000}, {11, 2, 44100}};
  for (const Case& c : cases) {
    eng::LogCapture cap;
    EXPECT_FALSE(eng::AudioClip::FromSamples(std::vector<std::int16_t>(c.samples), c.channels, c.rate, "bad"))
        << c.samples << " samples, " << c.channels << " channels, " << c.rate << " Hz";
    EXPECT_TRUE(cap.Contains("bad", eng::LogLevel::Warning));
  }
}

TEST(AudioClip, WavRoundTripKeepsSamples) {
  const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
  for (int channels : {1, 2}) {
    std::vector<std::int16_t> s = samples;
    if (channels == 2) s.pop_back(), s.pop_back();
    auto clip = eng::AudioClip::FromSamples(s, channels, 22050, "round");
    ASSERT_TRUE(clip);
    Bytes wav = clip->ToWav();
    // 44 is 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header; each sample
    // then takes 2.
    EXPECT_EQ(wav.size(), 44 + s.size() * 2);
    auto back = eng::AudioClip::FromWav(wav, "round");
    ASSERT_TRUE(back) << channels;
    EXPECT_EQ(back->Samples(), s);
    EXPECT_EQ(back->Channels(), channels);
    EXPECT_EQ(back->SampleRate(), 22050);
    EXPECT_EQ(back->Name(), "round");
  }
}

TEST(AudioClip, ReadsEightBitAsCentredSigned) {
  Bytes data = {0, 128, 255, 64};
  auto clip = eng::AudioClip::FromWav(Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8)), Chunk("data", data)}), "u8");
  ASSERT_TRUE(clip);
  // 8-bit WAV is unsigned with its midpoint at 128, so a byte v becomes (v - 128) * 256: 255 gives
  // 32512 and 64 gives -16384.
  EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{-32768, 0, 32512, -16384}));
}

TEST(AudioClip, SkipsUnknownChunksAndOddPadding) {
  Bytes fmt = Fmt(1, 2, 44100, 16);
  Bytes data = Pcm16({5, -5, 6, -6});
  // Three bytes force a padding byte. A reader that skipped by the size alone would look for the
  // next chunk one byte too early.
  Bytes odd = {'a', 'b', 'c'};
  auto clip = eng::AudioClip::FromWav(
      Riff({Chunk("LIST", odd), Chunk("fmt ", fmt), Chunk("fact", {1, 0, 0, 0}), Chunk("data", data)}), "extra");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->FrameCount(), 2u);
}

TEST(AudioClip, ReadsExtensiblePcm) {
  // 0xFFFE marks the extensible form, whose real format code opens the 16-byte sub-format field.
  // The 22 extra bytes are 2 + 4 + 16.
  Bytes fmt = Fmt(0xFFFE, 1, 44100, 16);
  U16(fmt, 22);            // cbSize
  U16(fmt, 16);            // valid bits
  U32(fmt, 4);             // channel mask
  U16(fmt, 1);             // sub-format: PCM
  fmt.resize(fmt.size() + 14, 0);
  auto clip = eng::AudioClip::FromWav(Riff({Chunk("fmt ", fmt), Chunk("data", Pcm16({1, 2, 3}))}), "ext");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->FrameCount(), 3u);
}

TEST(AudioClip, RejectsMalformedWav) {
  const Bytes goodFmt = Chunk("fmt ", Fmt(1, 1, 44100, 16));
  const Bytes goodData = Chunk("data", Pcm16({1, 2, 3, 4}));

  Bytes hugeChunk = Riff({goodFmt});
  Tag(hugeChunk, "data");
  U32(hugeChunk, 0xFFFFFFFFu);
  // Patching the low byte is enough, as the file is 44 bytes long and the size, 36, fits in it.
  // That leaves the chunk's own size as the only lie.
  hugeChunk[4] = static_cast<std::uint8_t>(hugeChunk.size() - 8);  // RIFF size covers the bad header

  Bytes riffTooBig = Riff({goodFmt, goodData});
  // Byte 7 is the top byte of the little-endian RIFF size, so the claimed length jumps to over two
  // billion.
  riffTooBig[7] = 0x7F;

  // Three bytes are one and a half 16-bit mono frames.
  Bytes oddData = Riff({goodFmt, Chunk("data", {1, 2, 3})});

  Bytes garbage;
  // A fixed seed gives the same bytes on every run, so a failure can be repeated. Unsigned
  // overflow wraps by definition.
  std::uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245u + 12345u;
    garbage.push_back(static_cast<std::uint8_t>(x >> 24));
  }

  struct Case {
    const char* what;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"garbage", garbage},
      {"RIFF alone", {'R', 'I', 'F', 'F'}},
      {"not WAVE", [] {
         Bytes b = Riff({});
         b[8] = 'X';
         return b;
       }()},
      {"RIFF size past end", riffTooBig},
      {"chunk size past end", hugeChunk},
      {"no fmt", Riff({goodData})},
      {"no data", Riff({goodFmt})},
      {"data before fmt", Riff({goodData, goodFmt})},
      {"two fmt", Riff({goodFmt, goodFmt, goodData})},
      {"float format", Riff({Chunk("fmt ", Fmt(3, 1, 44100, 32)), goodData})},
      {"three channels", Riff({Chunk("fmt ", Fmt(1, 3, 44100, 16)), goodData})},
      {"24-bit", Riff({Chunk("fmt ", Fmt(1, 1, 44100, 24)), goodData})},
      {"zero rate", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), goodData})},
      {"bad block align", Riff({Chunk("fmt ", Fmt(1, 1, 44100, 16, 4)), goodData})},
      {"short fmt", Riff({Chunk("fmt ", {1, 0, 1, 0}), goodData})},
      {"half frame", oddData},
  };
  for (const Case& c : cases) {
    eng::LogCapture cap;
    EXPECT_FALSE(eng::AudioClip::FromWav(c.bytes, "bad.wav")) << c.what;
    EXPECT_EQ(cap.Count("bad.wav", eng::LogLevel::Warning), 1) << c.what;
  }
}

TEST(AudioClip, RejectsEveryTruncationOfAValidFile) {
  Bytes full = Riff({Chunk("fmt ", Fmt(1, 2, 22050, 16)), Chunk("LIST", {'x'}), Chunk("data", Pcm16({1, 2, 3, 4}))});
  // The whole file must load first, or the refusals below would prove nothing about the cuts.
  ASSERT_TRUE(eng::AudioClip::FromWav(full, "full"));
  eng::LogCapture cap;
  // Starts with an empty buffer and stops one byte short of the full file, so cuts fall inside
  // headers, padding and samples alike.
  for (std::size_t n = 0; n < full.size(); ++n) {
    // Copy so that ASan sees any read past the shortened buffer.
    Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(eng::AudioClip::FromWav(cut, "cut")) << n << " bytes";
  }
}
