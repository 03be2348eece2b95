#include "tools/soundgen/Music.h"

#include <cstdint>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Oscillator.h"

namespace soundgen {
namespace {

constexpr int RATE = 22050;

struct NoteEvent {
  double beat;
  double beats;
  int midi;
};

struct Song {
  const char* name;
  double bpm;
  int bars;                    // of four beats
  std::vector<int> chordRoots; // one MIDI root per bar (major or minor triad by `minor`)
  std::vector<bool> minor;
  std::vector<NoteEvent> melody;
  bool busyDrums;
};

Signal Lead(double hz, double seconds) {
  ToneDesc desc;
  desc.wave = Wave::Triangle;
  desc.startHz = hz;
  desc.vibratoHz = 5.0;
  desc.vibratoDepth = 0.004;
  Signal s = Tone(RATE, seconds + 0.12, desc);
  s.Mix(Tone(RATE, seconds + 0.12, Wave::Sine, hz * 2), 0, 0.2f);
  Adsr(s, 0.012, 0.12, 0.65f, 0.12);
  return s;
}

Signal Bass(double hz, double seconds) {
  Signal s = Tone(RATE, seconds, Wave::Sine, hz);
  s.Mix(Tone(RATE, seconds, Wave::Triangle, hz), 0, 0.35f);
  Adsr(s, 0.006, 0.12, 0.6f, 0.05);
  return s;
}

Signal Pluck(double hz) {
  Signal s = Tone(RATE, 0.4, Wave::Saw, hz);
  ApplyFilter(s, FilterType::LowPass, 2200, 600, 0.8);
  Percussive(s, 0.003, 0.12);
  return s;
}

Signal Kick() {
  Signal s = Tone(RATE, 0.25, Wave::Sine, 130, 45);
  Percussive(s, 0.002, 0.08);
  return s;
}

Signal Snare(std::uint32_t seed) {
  Signal s = Noise(RATE, 0.18, seed);
  ApplyFilter(s, FilterType::BandPass, 1900, 0, 0.8);
  Percussive(s, 0.001, 0.05);
  Signal body = Tone(RATE, 0.1, Wave::Sine, 200, 160);
  Percussive(body, 0.001, 0.03);
  s.Mix(body, 0, 0.5f);
  return s;
}

Signal Hat(std::uint32_t seed) {
  Signal s = Noise(RATE, 0.06, seed);
  ApplyFilter(s, FilterType::HighPass, 7000, 0, 0.7);
  Percussive(s, 0.0005, 0.015);
  return s;
}

// Folds everything past `length` samples back onto the start, so ringing notes carry over the loop point.
void Wrap(Signal& s, std::size_t length) {
  for (std::size_t i = length; i < s.Size(); ++i) s.samples[i % length] += s.samples[i];
  s.samples.resize(length);
}

Sound Render(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const double loopSeconds = song.bars * 4 * beat;
  const std::size_t length = static_cast<std::size_t>(loopSeconds * RATE + 0.5);
  Signal tonal(RATE, loopSeconds);
  Signal drums(RATE, loopSeconds);

  for (const NoteEvent& n : song.melody) tonal.Mix(Lead(NoteHz(n.midi), n.beats * beat), n.beat * beat, 0.32f);

  for (int bar = 0; bar < song.bars; ++bar) {
    const double t0 = bar * 4 * beat;
    const int root = song.chordRoots[static_cast<std::size_t>(bar)];
    const int third = song.minor[static_cast<std::size_t>(bar)] ? 3 : 4;
    // Bass: root, a pickup, the fifth and the octave.
    tonal.Mix(Bass(NoteHz(root), beat * 1.2), t0, 0.42f);
    tonal.Mix(Bass(NoteHz(root), beat * 0.45), t0 + 1.5 * beat, 0.3f);
    tonal.Mix(Bass(NoteHz(root + 7), beat * 0.9), t0 + 2 * beat, 0.38f);
    tonal.Mix(Bass(NoteHz(root + 12), beat * 0.9), t0 + 3 * beat, 0.32f);
    // Arpeggio of the chord an octave above the bass, in eighths.
    const int arp[] = {12, 12 + third, 19, 24, 19, 12 + third, 12, 19};
    for (int e = 0; e < 8; ++e) tonal.Mix(Pluck(NoteHz(root + arp[e])), t0 + e * 0.5 * beat, 0.08f);
    // Soft drums.
    drums.Mix(Kick(), t0, 0.5f);
    drums.Mix(Kick(), t0 + 2 * beat, 0.45f);
    if (song.busyDrums) drums.Mix(Kick(), t0 + 2.5 * beat, 0.3f);
    drums.Mix(Snare(static_cast<std::uint32_t>(200 + bar)), t0 + beat, 0.18f);
    drums.Mix(Snare(static_cast<std::uint32_t>(300 + bar)), t0 + 3 * beat, 0.18f);
    for (int e = 0; e < 8; ++e) {
      const float accent = e % 2 == 1 ? 0.09f : 0.05f;
      drums.Mix(Hat(static_cast<std::uint32_t>(400 + bar * 8 + e)), t0 + e * 0.5 * beat, accent);
    }
  }
  Wrap(tonal, length);
  Wrap(drums, length);

  // Reverb and filter run over two passes of the loop and only the second is kept: its tails from the
  // first pass are what a listener hears when the loop repeats, so the result is exactly periodic.
  Signal twice(RATE, 0);
  twice.Mix(tonal, 0);
  twice.Mix(tonal, tonal.Seconds());
  twice.samples.resize(2 * length);
  Reverb(twice, 0.55f, 0.45f, 0.28f, 0.0);
  for (std::size_t i = 0; i < 2 * length; ++i) twice.samples[i] += drums.samples[i % length];
  ApplyFilter(twice, FilterType::LowPass, 7500, 0, 0.7);
  Signal mix(RATE, 0);
  mix.samples.assign(twice.samples.begin() + static_cast<std::ptrdiff_t>(length), twice.samples.end());
  mix.Normalize(0.85f);
  // Starting the loop from silence, or stopping it at its end, must not step: it begins and ends at 0.
  mix.StartAtQuietJoin(0.005);
  mix.ZeroEnds(0.003);
  return Sound{song.name, std::move(mix)};
}

Song HomeSong() {
  Song s;
  s.name = "music_home";
  s.bpm = 120;
  s.bars = 8;
  s.chordRoots = {48, 45, 41, 43, 48, 45, 41, 43};  // C Am F G
  s.minor = {false, true, false, false, false, true, false, false};
  s.melody = {{0, 1, 64},    {1, 1, 67},     {2, 1.5, 72},  {3.5, 0.5, 71}, {4, 1, 69},     {5, 1, 67},
              {6, 2, 64},    {8, 1, 65},     {9, 1, 69},    {10, 1.5, 72},  {11.5, 0.5, 74}, {12, 1, 71},
              {13, 1, 67},   {14, 2, 62},    {16, 1, 64},   {17, 1, 67},    {18, 1, 72},    {19, 1, 76},
              {20, 1.5, 74}, {21.5, 0.5, 72}, {22, 2, 69},  {24, 1, 65},    {25, 1, 69},    {26, 1, 72},
              {27, 1, 74},   {28, 1.5, 71},  {29.5, 0.5, 74}, {30, 2, 67}};
  s.busyDrums = false;
  return s;
}

Song LevelSong() {
  Song s;
  s.name = "music_level";
  s.bpm = 128;
  s.bars = 8;
  s.chordRoots = {43, 40, 48, 50, 43, 40, 48, 50};  // G Em C D
  s.minor = {false, true, false, false, false, true, false, false};
  s.melody = {{0, 0.5, 67},    {0.5, 0.5, 71},  {1, 0.5, 74},    {1.5, 0.5, 71}, {2, 1, 79},      {3, 1, 78},
              {4, 0.5, 76},    {4.5, 0.5, 74},  {5, 1, 71},      {6, 1.5, 67},   {7.5, 0.5, 69},  {8, 0.5, 72},
              {8.5, 0.5, 76},  {9, 0.5, 79},    {9.5, 0.5, 76},  {10, 1, 74},    {11, 1, 72},     {12, 1, 74},
              {13, 0.5, 72},   {13.5, 0.5, 71}, {14, 2, 69},     {16, 0.5, 71},  {16.5, 0.5, 74}, {17, 0.5, 79},
              {17.5, 0.5, 74}, {18, 1, 83},     {19, 1, 81},     {20, 0.5, 79},  {20.5, 0.5, 78}, {21, 1, 76},
              {22, 1.5, 71},   {23.5, 0.5, 74}, {24, 1, 76},     {25, 0.5, 74},  {25.5, 0.5, 72}, {26, 1, 71},
              {27, 1, 72},     {28, 1.5, 74},   {29.5, 0.5, 72}, {30, 1, 69},    {31, 1, 66}};
  s.busyDrums = true;
  return s;
}

// A bright, short loop for the win screen: rising phrases over C F G C, then a turn on G back to the start.
Song WinSong() {
  Song s;
  s.name = "music_win";
  s.bpm = 132;
  s.bars = 5;
  s.chordRoots = {48, 41, 43, 48, 43};  // C F G C G
  s.minor = {false, false, false, false, false};
  s.melody = {{0, 0.5, 72},    {0.5, 0.5, 76},  {1, 0.5, 79},  {1.5, 0.5, 84}, {2, 1.5, 83},  {3.5, 0.5, 79},
              {4, 0.5, 77},    {4.5, 0.5, 81},  {5, 0.5, 84},  {5.5, 0.5, 81}, {6, 2, 77},    {8, 0.5, 79},
              {8.5, 0.5, 83},  {9, 0.5, 86},   {9.5, 0.5, 83}, {10, 1, 79},    {11, 1, 74},   {12, 0.5, 76},
              {12.5, 0.5, 79}, {13, 0.5, 84},  {13.5, 0.5, 79}, {14, 2, 72},
              {16, 0.5, 79},   {16.5, 0.5, 77}, {17, 0.5, 74}, {17.5, 0.5, 71}, {18, 2, 74}};
  s.busyDrums = true;
  return s;
}

}  // namespace

std::vector<Sound> MakeMusic() {
  std::vector<Sound> out;
  out.push_back(Render(HomeSong()));
  out.push_back(Render(LevelSong()));
  out.push_back(Render(WinSong()));
  return out;
}

}  // namespace soundgen
