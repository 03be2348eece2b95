// soundgen: synthesises every sound and music loop of the game into <assets>/Audio/*.wav.
// Usage: soundgen [assets folder]   (default: the repository's assets/)
// Output is deterministic: the same build writes byte-identical files. Exits non-zero when a
// sound would clip (peak above 0.95) or a file cannot be written.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/CommandLine.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/SoundEffects.h"

namespace {

// The recipes normalise to 0.85 or less, so this leaves some margin.
constexpr float MAX_PEAK = 0.95f;

std::vector<std::int16_t> ToPcm16(const soundgen::Signal& s) {
  std::vector<std::int16_t> out(s.Size());
  for (std::size_t i = 0; i < s.Size(); ++i) {
    // Clamping keeps the rounded value within 16 bits. Scaling by 32767 is symmetric: -1 becomes
    // -32767, and 0.85 becomes 27852.
    const float v = std::fmax(-1.0f, std::fmin(1.0f, s.samples[i]));
    out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
  }
  return out;
}

// Checks the peak before opening anything, so a rejected sound leaves an existing file untouched.
// `total` grows only for files that were written.
bool Write(const std::filesystem::path& dir, const soundgen::Sound& sound, std::uintmax_t& total) {
  const float peak = sound.signal.Peak();
  if (!(peak <= MAX_PEAK)) {
    std::fprintf(stderr, "soundgen: %s would clip (peak %.3f)\n", sound.name.c_str(), peak);
    return false;
  }
  auto clip = eng::AudioClip::FromSamples(ToPcm16(sound.signal), 1, sound.signal.rate, sound.name);
  if (!clip) return false;
  const std::vector<std::uint8_t> bytes = clip->ToWav();
  const std::filesystem::path path = dir / (sound.name + ".wav");
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers a failed open as well as a failed write, since a stream that did not open
  // ignores the write and stays in error.
  if (!file) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
    return false;
  }
  total += bytes.size();
  std::printf("%-18s %6.3f s  %5d Hz  peak %.3f\n", sound.name.c_str(), clip->Length(), clip->SampleRate(), peak);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assetDir = BUBBLE_ASSET_DIR;
  eng::CommandLine cli("soundgen", "[ASSET_DIR]");
  cli.Positional("ASSET_DIR", "where to write Audio/ (default: the repository's assets/)", assetDir);
  // A returned code means the run ends here, before any folder is created.
  if (const std::optional<int> code = cli.ParseForMain(argc, argv)) return *code;
  const std::filesystem::path assets = assetDir;
  const std::filesystem::path dir = assets / "Audio";
  std::error_code ec;
  // The error_code form reports failure without throwing, and a folder that already exists is not
  // an error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<soundgen::Sound> sounds = soundgen::MakeSoundEffects();
  // The temporary list lives until the loop ends, so its clips can be moved out instead of copied.
  for (soundgen::Sound& m : soundgen::MakeMusic()) sounds.push_back(std::move(m));

  bool ok = true;
  std::uintmax_t total = 0;
  // Write() stands on the left of && so that it still runs after an earlier failure; swapped, the
  // first bad sound would stop all later files.
  for (const soundgen::Sound& s : sounds) ok = Write(dir, s, total) && ok;
  std::printf("%zu files, %.2f MB in %s\n", sounds.size(), static_cast<double>(total) / (1024.0 * 1024.0),
              dir.string().c_str());
  return ok ? 0 : 1;
}
