/*
 * Builds the list of short effect clips, one function per sound. A recipe starts from a tone,
 * noise or silence, layers further pieces with Mix() at offsets in seconds, and may then filter or
 * colour the sum. Finish() comes last in each, so levels inside a recipe only matter relative to
 * one another. Recipes share no mutable state, and noise seeds are fixed numbers, so one sound can
 * be retuned without disturbing the rest.
 */
#include "tools/soundgen/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Oscillator.h"

namespace soundgen {
namespace {

constexpr int RATE = 44100;

// Gives a blank canvas of a set length; Mix() still lengthens it if a layer runs past the end.
Signal Silence(double seconds) { return Signal(RATE, seconds); }

// An endHz of 0 holds the pitch at startHz. The decay is a time constant, so a clip much longer
// than it ends near silence.
Signal Blip(Wave wave, double startHz, double endHz, double seconds, double attack, double decay) {
  Signal s = Tone(RATE, seconds, wave, startHz, endHz);
  Percussive(s, attack, decay);
  return s;
}

// Filters before shaping, so the envelope also controls whatever the filter rings with.
Signal NoiseHit(std::uint32_t seed, double seconds, FilterType type, double startHz, double endHz, double q,
                double attack, double decay) {
  Signal s = Noise(RATE, seconds, seed);
  ApplyFilter(s, type, startHz, endHz, q);
  Percussive(s, attack, decay);
  return s;
}

// A struck bell: inharmonic partials decaying at different speeds.
Signal Bell(double hz, double seconds, double decay) {
  Signal s = Silence(seconds);
  const double ratios[] = {1.0, 2.76, 5.4, 8.93};
  const float gains[] = {1.0f, 0.45f, 0.22f, 0.1f};
  // Higher partials die sooner: a decay of 0.5 s becomes 0.5, 0.25, 0.167 and 0.125 s. The bell
  // therefore starts bright and ends close to its fundamental.
  for (int i = 0; i < 4; ++i) s.Mix(Blip(Wave::Sine, hz * ratios[i], 0, seconds, 0.002, decay / (1 + i)), 0, gains[i]);
  return s;
}

// A sustained note with a soft attack and release.
Signal Note(Wave wave, double hz, double seconds, double vibratoDepth = 0) {
  ToneDesc desc;
  desc.wave = wave;
  desc.startHz = hz;
  desc.vibratoHz = 5.5;
  desc.vibratoDepth = vibratoDepth;
  Signal s = Tone(RATE, seconds, desc);
  // The release is capped at 40% of the note so that short notes keep a body: 0.16 s releases over
  // 0.064 s, while 0.9 s uses the full 0.1 s.
  Adsr(s, 0.01, 0.08, 0.7f, std::min(0.1, seconds * 0.4));
  return s;
}

// Fades come before normalising. The other way round, a clip whose loudest sample lies inside a
// fade would end up quieter than `peak`.
Sound Finish(const char* name, Signal s, float peak = 0.8f) {
  s.FadeIn(0.001);
  s.FadeOut(0.012);
  s.Normalize(peak);
  return Sound{name, std::move(s)};
}

Sound BubblePop(const char* name, int variant) {
  // Each variant is a step higher: 520, 660 and 800 Hz for 0, 1 and 2, rising to 2.3 times that.
  // The noise seed and band move with it, so the pops differ in more than pitch.
  const double base = 520 + 140 * variant;
  Signal s = Blip(Wave::Sine, base, base * 2.3, 0.12, 0.001, 0.03);
  s.Mix(NoiseHit(11 + variant, 0.05, FilterType::BandPass, 2600 + 400 * variant, 0, 1.2, 0.0005, 0.008), 0, 0.35f);
  s.Mix(Blip(Wave::Sine, base * 3.1, base * 3.6, 0.05, 0.001, 0.012), 0.004, 0.2f);
  return Finish(name, s, 0.75f);
}

Sound GlassBreak() {
  Signal s = Silence(0.9);
  Rng rng(21);
  for (int i = 0; i < 16; ++i) {
    // Shards start at random within the first 0.18 s and last 0.4 s, so all of them end by 0.58 s
    // and leave the rest of the 0.9 s canvas for the reverb.
    const double at = rng.Uniform() * 0.18;
    const double hz = 2200 + rng.Uniform() * 5200;
    s.Mix(Blip(Wave::Sine, hz, hz * 0.98, 0.4, 0.001, 0.05 + rng.Uniform() * 0.15), at, 0.25f + 0.2f * rng.Uniform());
  }
  s.Mix(NoiseHit(22, 0.3, FilterType::HighPass, 3500, 0, 0.7, 0.001, 0.05), 0, 0.8f);
  Reverb(s, 0.3f, 0.4f, 0.25f, 0.3);
  return Finish("glass_break", s);
}

Sound StoneCrack() {
  Signal s = Blip(Wave::Sine, 110, 45, 0.4, 0.002, 0.09);
  s.Mix(NoiseHit(31, 0.4, FilterType::LowPass, 1800, 500, 0.9, 0.001, 0.07), 0, 0.9f);
  Rng rng(32);
  // Small cracks follow the main hit about every 0.05 s. The jitter stays below 0.02 s, less than
  // the spacing, so they keep their order.
  for (int i = 0; i < 5; ++i) {
    s.Mix(NoiseHit(33 + i, 0.03, FilterType::BandPass, 1500 + 900 * rng.Uniform(), 0, 2.0, 0.0005, 0.006),
          0.02 + 0.05 * i + 0.02 * rng.Uniform(), 0.6f);
  }
  // Drives the finished sum, so the thump and the cracks are shaped together; Finish() then sets
  // the level again.
  Drive(s, 2.0f);
  return Finish("stone_crack", s);
}

Sound WoodBreak() {
  Signal s = Silence(0.5);
  const double knocks[] = {0.0, 0.045, 0.1};
  // Each knock is lower and softer than the one before: the noise band starts at 850, 730 and 610
  // Hz, with gains of 1, 0.75 and 0.5.
  for (int i = 0; i < 3; ++i) {
    s.Mix(NoiseHit(41 + i, 0.2, FilterType::BandPass, 850 - 120 * i, 600 - 80 * i, 3.0, 0.001, 0.05), knocks[i],
          1.0f - 0.25f * i);
    s.Mix(Blip(Wave::Triangle, 240 - 25 * i, 170 - 20 * i, 0.15, 0.001, 0.04), knocks[i], 0.5f);
  }
  // A thin layer of high noise enters just after the last knock at 0.1 s.
  s.Mix(NoiseHit(45, 0.25, FilterType::HighPass, 2500, 0, 0.7, 0.002, 0.03), 0.12, 0.2f);
  return Finish("wood_break", s);
}

Sound BombExplosion() {
  // The longest layer comes first and sets the length at 1.3 s. Its cutoff drops from 4000 to 180
  // Hz, so the blast grows duller as it fades.
  Signal s = NoiseHit(51, 1.3, FilterType::LowPass, 4000, 180, 0.8, 0.004, 0.35);
  s.Mix(Blip(Wave::Sine, 85, 28, 1.0, 0.003, 0.3), 0, 0.9f);
  s.Mix(NoiseHit(52, 0.08, FilterType::HighPass, 1500, 0, 0.7, 0.0005, 0.015), 0, 0.6f);
  // Drive goes before the reverb, which then works on the already driven sound.
  Drive(s, 2.2f);
  Reverb(s, 0.6f, 0.5f, 0.3f, 0.5);
  return Finish("bomb_explosion", s, 0.85f);
}

Sound Whoosh() {
  Signal s = Noise(RATE, 0.32, 61);
  // The moving band, 350 up to 2600 Hz, is what gives plain noise its sense of motion.
  ApplyFilter(s, FilterType::BandPass, 350, 2600, 1.6);
  Adsr(s, 0.14, 0.05, 0.8f, 0.15);
  return Finish("whoosh", s, 0.7f);
}

Sound Bounce() {
  ToneDesc desc;
  desc.wave = Wave::Sine;
  desc.startHz = 260;
  desc.endHz = 380;
  // At 28 Hz the pitch wobbles about six times in 0.22 s, by 4% either way around the rising
  // sweep.
  desc.vibratoHz = 28;
  desc.vibratoDepth = 0.04;
  Signal s = Tone(RATE, 0.22, desc);
  Percussive(s, 0.002, 0.06);
  s.Mix(NoiseHit(71, 0.02, FilterType::BandPass, 3000, 0, 1.0, 0.0003, 0.003), 0, 0.3f);
  return Finish("bounce", s, 0.7f);
}

Sound Land() {
  Signal s = Blip(Wave::Sine, 190, 105, 0.16, 0.001, 0.04);
  s.Mix(NoiseHit(81, 0.08, FilterType::LowPass, 900, 0, 0.8, 0.0005, 0.015), 0, 0.6f);
  return Finish("land", s, 0.7f);
}

Sound Chime() {
  Signal s = Bell(NoteHz(88), 1.0, 0.5);
  // The second bell is seven semitones higher and enters 0.07 s later; it ends at 0.97 s, inside
  // the first one's length.
  s.Mix(Bell(NoteHz(95), 0.9, 0.4), 0.07, 0.6f);
  Reverb(s, 0.5f, 0.3f, 0.3f, 0.4);
  return Finish("chime", s);
}

Sound Coin() {
  // With a decay of 0.2 s in a 0.08 s clip, this note is still at about two thirds of its level
  // when it stops, so it reads as cut off by the next.
  Signal s = Blip(Wave::Square, NoteHz(83), 0, 0.08, 0.001, 0.2);
  Signal second = Blip(Wave::Square, NoteHz(88), 0, 0.32, 0.001, 0.12);
  // Overlaps the first note by 0.01 s and extends the clip to 0.39 s.
  s.Mix(second, 0.07);
  ApplyFilter(s, FilterType::LowPass, 5000, 0, 0.7);
  return Finish("coin", s, 0.6f);
}

Sound ButtonClick() {
  // Decay constants of a few milliseconds make this a click rather than a note.
  Signal s = Blip(Wave::Sine, 1300, 900, 0.05, 0.0005, 0.008);
  s.Mix(NoiseHit(91, 0.02, FilterType::HighPass, 4000, 0, 0.7, 0.0002, 0.003), 0, 0.4f);
  return Finish("button_click", s, 0.6f);
}

// The order of the two frequencies sets the direction: 420 to 950 rises, 900 to 380 falls.
Sound PopupSweep(const char* name, double fromHz, double toHz) {
  Signal s = Tone(RATE, 0.18, Wave::Sine, fromHz, toHz);
  // Doubling both ends keeps this layer exactly an octave above throughout the sweep.
  s.Mix(Tone(RATE, 0.18, Wave::Triangle, fromHz * 2, toHz * 2), 0, 0.25f);
  Adsr(s, 0.01, 0.05, 0.7f, 0.08);
  Echo(s, 0.07, 0.3f, 0.3f, 0.15);
  return Finish(name, s, 0.65f);
}

Sound WinFanfare() {
  Signal s = Silence(2.0);
  const int arpeggio[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    Signal n = Note(Wave::Triangle, NoteHz(arpeggio[i]), 0.16);
    n.Mix(Note(Wave::Square, NoteHz(arpeggio[i]), 0.16), 0, 0.15f);
    // Notes start every 0.13 s and last 0.16 s, so they overlap slightly. The fourth ends at 0.39
    // + 0.16 = 0.55 s, just where the chord begins; change these numbers together.
    s.Mix(n, 0.13 * i);
  }
  for (int midi : {72, 76, 79, 84}) {
    Signal n = Note(Wave::Triangle, NoteHz(midi), 0.9, 0.006);
    n.Mix(Note(Wave::Square, NoteHz(midi), 0.9, 0.006), 0, 0.12f);
    // Four voices sound at once here, so each is mixed at half gain to keep the chord from
    // swamping the run before it.
    s.Mix(n, 0.55, 0.5f);
  }
  s.Mix(Bell(NoteHz(96), 0.8, 0.35), 0.55, 0.25f);
  ApplyFilter(s, FilterType::LowPass, 6000, 0, 0.7);
  Reverb(s, 0.5f, 0.4f, 0.3f, 0.5);
  return Finish("win_fanfare", s);
}

Sound LoseSting() {
  Signal s = Silence(1.7);
  const int notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) s.Mix(Note(Wave::Saw, NoteHz(notes[i]), 0.3), 0.32 * i, 0.8f);
  // Continues the semitone descent at 3 * 0.32 = 0.96 s, held longer and with vibrato; it ends at
  // 1.66 s of the 1.7 s canvas.
  s.Mix(Note(Wave::Saw, NoteHz(64), 0.7, 0.02), 0.96, 0.8f);
  // The sweep spans the whole phrase, so each later note sounds duller.
  ApplyFilter(s, FilterType::LowPass, 1400, 700, 1.2);
  Reverb(s, 0.4f, 0.5f, 0.2f, 0.3);
  return Finish("lose_sting", s);
}

// `step` must be 0 to 5: it indexes both the note table and the name table, which have to stay the
// same length.
Sound Combo(int step) {
  static const int PENTATONIC[] = {72, 74, 76, 79, 81, 84};
  const double hz = NoteHz(PENTATONIC[step]);
  Signal s = Bell(hz, 0.45, 0.25);
  s.Mix(Blip(Wave::Triangle, hz, 0, 0.3, 0.002, 0.12), 0, 0.6f);
  s.Mix(Blip(Wave::Sine, hz * 2, 0, 0.2, 0.002, 0.06), 0.03, 0.25f);
  static const char* NAMES[] = {"combo_1", "combo_2", "combo_3", "combo_4", "combo_5", "combo_6"};
  return Finish(NAMES[step], s, 0.7f);
}

Sound Drop() {
  Signal s = Tone(RATE, 0.38, Wave::Sine, 950, 240);
  // Follows the same falling sweep as the sine, adding overtones without a second pitch.
  s.Mix(Tone(RATE, 0.38, Wave::Triangle, 950, 240), 0, 0.2f);
  Adsr(s, 0.01, 0.1, 0.6f, 0.15);
  return Finish("drop", s, 0.65f);
}

Sound ScoreTick() {
  Signal s = Blip(Wave::Sine, 2100, 2000, 0.04, 0.0005, 0.01);
  return Finish("score_tick", s, 0.5f);
}

Sound CreatureCheer() {
  Signal s = Silence(0.7);
  for (int voice = 0; voice < 2; ++voice) {
    ToneDesc desc;
    desc.wave = Wave::Saw;
    desc.startHz = 480 + 70 * voice;
    desc.endHz = 880 + 110 * voice;
    desc.vibratoHz = 9;
    desc.vibratoDepth = 0.03;
    Signal v = Tone(RATE, 0.42, desc);
    // Filtered per voice, before mixing, so that each voice gets the whole band sweep from its own
    // start.
    ApplyFilter(v, FilterType::BandPass, 1100, 1800, 2.0);
    Adsr(v, 0.03, 0.1, 0.8f, 0.15);
    s.Mix(v, 0.06 * voice, 0.8f);
  }
  Reverb(s, 0.3f, 0.5f, 0.15f, 0.2);
  return Finish("creature_cheer", s);
}

Sound CreatureSqueak() {
  ToneDesc desc;
  desc.wave = Wave::Sine;
  desc.startHz = 1150;
  desc.endHz = 1900;
  desc.vibratoHz = 32;
  desc.vibratoDepth = 0.05;
  Signal s = Tone(RATE, 0.18, desc);
  // An octave above the main sweep but without its vibrato, so the two layers drift against each
  // other.
  s.Mix(Tone(RATE, 0.18, Wave::Triangle, 2300, 3800), 0, 0.15f);
  Adsr(s, 0.01, 0.05, 0.7f, 0.07);
  return Finish("creature_squeak", s, 0.65f);
}

Sound BirdChirp() {
  Signal s = Silence(0.4);
  for (int i = 0; i < 3; ++i) {
    // Chirps of 0.06 s every 0.09 s leave gaps of 0.03 s; each is higher and softer than the last.
    Signal c = Tone(RATE, 0.06, Wave::Sine, 2400 + 200 * i, 4200 + 150 * i);
    Adsr(c, 0.005, 0.02, 0.7f, 0.025);
    s.Mix(c, 0.09 * i, 1.0f - 0.15f * i);
  }
  return Finish("bird_chirp", s, 0.6f);
}

Sound CloudPuff() {
  Signal s = Noise(RATE, 0.38, 101);
  // The closing low-pass turns the noise from airy to muffled as it fades.
  ApplyFilter(s, FilterType::LowPass, 1800, 350, 0.8);
  Adsr(s, 0.025, 0.1, 0.5f, 0.2);
  return Finish("cloud_puff", s, 0.65f);
}

Sound HoneySquish() {
  Signal s = Noise(RATE, 0.36, 111);
  ApplyFilter(s, FilterType::BandPass, 260, 750, 5.0);
  ToneDesc desc;
  desc.wave = Wave::Sine;
  desc.startHz = 140;
  desc.endHz = 210;
  desc.vibratoHz = 18;
  desc.vibratoDepth = 0.12;
  s.Mix(Tone(RATE, 0.36, desc), 0, 0.25f);
  // Applied after mixing, so noise and tone swell and fade as one.
  Adsr(s, 0.02, 0.1, 0.6f, 0.15);
  return Finish("honey_squish", s, 0.7f);
}

Sound LavaSizzle() {
  Signal s = Noise(RATE, 0.9, 121);
  ApplyFilter(s, FilterType::HighPass, 3200, 0, 0.7);
  Rng rng(122);
  // Crackle: the hiss flares up at random moments.
  float level = 0.3f;
  for (std::size_t i = 0; i < s.Size(); ++i) {
    // About 66 flares a second on average, at 44100 samples and a chance of 0.0015 each.
    if (rng.Uniform() < 0.0015f) level = 1.0f;
    // Only the part above 0.3 shrinks, halving in roughly 346 samples (8 ms), so the hiss settles
    // at 0.3 and never falls silent.
    level = 0.3f + (level - 0.3f) * 0.998f;
    s.samples[i] *= level;
  }
  // Shapes the hiss alone; the two bubbles added next keep their own envelopes.
  Adsr(s, 0.02, 0.2, 0.7f, 0.35);
  s.Mix(Blip(Wave::Sine, 180, 320, 0.08, 0.002, 0.02), 0.05, 0.4f);
  s.Mix(Blip(Wave::Sine, 160, 300, 0.08, 0.002, 0.02), 0.3, 0.3f);
  return Finish("lava_sizzle", s, 0.6f);
}

Sound Meteor() {
  Signal s = Noise(RATE, 0.7, 131);
  ApplyFilter(s, FilterType::BandPass, 3200, 320, 1.4);
  // The noise swells for 0.3 s and starts its release at 0.65 s, making room for the impact at
  // 0.66 s.
  Adsr(s, 0.3, 0.1, 0.9f, 0.05);
  Signal impact = NoiseHit(132, 0.8, FilterType::LowPass, 2500, 150, 0.8, 0.003, 0.2);
  impact.Mix(Blip(Wave::Sine, 90, 32, 0.6, 0.002, 0.18), 0, 0.9f);
  // Only the impact is driven, so the approach stays soft by contrast.
  Drive(impact, 1.8f);
  s.Mix(impact, 0.66);
  Reverb(s, 0.5f, 0.5f, 0.25f, 0.4);
  return Finish("meteor", s, 0.85f);
}

Sound RainbowSparkle() {
  Signal s = Silence(1.0);
  Rng rng(141);
  const int notes[] = {84, 86, 88, 91, 93, 96, 98, 100};
  // The last bell starts no earlier than 0.715 s and lasts 0.35 s, so Mix() extends the clip
  // beyond its initial 1 s.
  for (int i = 0; i < 14; ++i) {
    const int midi = notes[rng.NextU32() % 8];
    s.Mix(Bell(NoteHz(midi), 0.35, 0.12), 0.055 * i + 0.02 * rng.Uniform(), 0.3f + 0.2f * rng.Uniform());
  }
  Reverb(s, 0.6f, 0.3f, 0.35f, 0.5);
  return Finish("rainbow_sparkle", s, 0.7f);
}

Sound Unlock() {
  // Starts as a 0.03 s click and grows with each layer, up to 0.16 + 0.5 = 0.66 s.
  Signal s = NoiseHit(151, 0.03, FilterType::BandPass, 2500, 0, 2.0, 0.0003, 0.004);
  s.Mix(Blip(Wave::Triangle, NoteHz(79), 0, 0.2, 0.002, 0.08), 0.06, 0.8f);
  s.Mix(Bell(NoteHz(86), 0.5, 0.3), 0.16, 0.8f);
  Reverb(s, 0.4f, 0.4f, 0.2f, 0.3);
  return Finish("unlock", s);
}

Sound Heart() {
  Signal s = Blip(Wave::Triangle, NoteHz(76), 0, 0.3, 0.003, 0.12);
  s.Mix(Blip(Wave::Sine, NoteHz(83), 0, 0.5, 0.003, 0.2), 0.12, 0.9f);
  // Sits an octave above the second note and starts with it, so it is heard as brightness rather
  // than as a third note.
  s.Mix(Blip(Wave::Sine, NoteHz(95), 0, 0.3, 0.003, 0.1), 0.12, 0.2f);
  Reverb(s, 0.4f, 0.4f, 0.2f, 0.3);
  return Finish("heart", s, 0.7f);
}

Sound WarningBeep() {
  Signal s = Silence(0.45);
  for (int i = 0; i < 2; ++i) {
    Signal b = Tone(RATE, 0.12, Wave::Square, 880);
    Adsr(b, 0.004, 0.02, 0.8f, 0.02);
    // Beeps of 0.12 s placed 0.2 s apart leave 0.08 s of silence between them.
    s.Mix(b, 0.2 * i);
  }
  // Takes the edge off the square wave's upper harmonics.
  ApplyFilter(s, FilterType::LowPass, 3000, 0, 0.7);
  return Finish("warning_beep", s, 0.55f);
}

}  // namespace

// The names become file names, so they must be unique: a repeated one would overwrite the earlier
// clip when written.
std::vector<Sound> MakeSoundEffects() {
  std::vector<Sound> out;
  out.push_back(BubblePop("bubble_pop_1", 0));
  out.push_back(BubblePop("bubble_pop_2", 1));
  out.push_back(BubblePop("bubble_pop_3", 2));
  out.push_back(GlassBreak());
  out.push_back(StoneCrack());
  out.push_back(WoodBreak());
  out.push_back(BombExplosion());
  out.push_back(Whoosh());
  out.push_back(Bounce());
  out.push_back(Land());
  out.push_back(Chime());
  out.push_back(Coin());
  out.push_back(ButtonClick());
  out.push_back(PopupSweep("popup_open", 420, 950));
  out.push_back(PopupSweep("popup_close", 900, 380));
  out.push_back(WinFanfare());
  out.push_back(LoseSting());
  for (int step = 0; step < 6; ++step) out.push_back(Combo(step));
  out.push_back(Drop());
  out.push_back(ScoreTick());
  out.push_back(CreatureCheer());
  out.push_back(CreatureSqueak());
  out.push_back(BirdChirp());
  out.push_back(CloudPuff());
  out.push_back(HoneySquish());
  out.push_back(LavaSizzle());
  out.push_back(Meteor());
  out.push_back(RainbowSparkle());
  out.push_back(Unlock());
  out.push_back(Heart());
  out.push_back(WarningBeep());
  return out;
}

}  // namespace soundgen
