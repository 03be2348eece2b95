#pragma once
// The game's scenes and the executable's game-level options.
#include <cstdint>
#include <optional>
#include <string>

namespace eng {
class CommandLine;
}

namespace game {

inline constexpr const char* FIRST_SCENE = "Loading";

// Registers every scene builder ("Loading" first: it is the scene the app opens).
void RegisterScenes();
// Declares the executable's game options: --level N (open the gameplay scene at level N), --levels DIR (level
// files "level_<n>.json" in DIR are read before the packed ones; level n + 1 is file n), --autoplay (the
// autoplayer plays the level until it ends, then the run exits), --dump FILE (a JSON snapshot at exit),
// --remote-config FILE (the remote values a fetch answers). Their
// values are checked as they are parsed.
void AddOptions(eng::CommandLine& cli);
// The run is ending (window closed or the frame count reached): writes the --dump snapshot, saves the store.
void OnExit();

// What the options asked for: the level to open directly (--level N), the snapshot file (--dump FILE).
std::optional<std::int32_t> RequestedLevel();
const std::string& DumpFile();
void ClearRunOptions();
// The JSON snapshot --dump writes: grid codes by row and column (null without a grid), GameDefine's
// counters, GameState, GameManager's mode and objective, the score, the end of the last level played
// ("levelEnd", see LevelEndRecorder) and every key of the store.
std::string DumpSnapshot();

}  // namespace game
