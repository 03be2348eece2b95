#pragma once
// The pictures a scene asks for while it is built and started, so the loader can have them decoded during its
// fade-in instead of all in the scene's first frame. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The names listed for `scene` in "Data/scene_pictures" (empty for a scene it does not list or when the file is
// missing or malformed, logged once), plus, for the gameplay scene, the background of the stored level at this
// hour of the day.
std::vector<std::string> ScenePictures(std::string_view scene);

}  // namespace game
