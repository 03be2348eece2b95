#pragma once
// The game's scenes and the executable's game-level options.
#include <functional>
#include <optional>
#include <string>

namespace game {

inline constexpr const char* FIRST_SCENE = "Loading";

// Registers every scene builder ("Loading" first: it is the scene the app opens).
void RegisterScenes();
// A game option of the executable; `next` reads its value. False when the flag is not ours.
bool HandleFlag(const std::string& flag, const std::function<std::optional<std::string>()>& next);
// The run is ending (window closed or the frame count reached).
void OnExit();

}  // namespace game
