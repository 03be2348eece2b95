#pragma once
// The developer's overlay (--dev-overlay): a canvas above every scene, kept across scene loads, with the
// frame-time label and the level picker. Built once, from the boot scene.
namespace eng {
class CommandLine;
class GameObject;
}  // namespace eng

namespace game {

class DevOverlay {
 public:
  static constexpr const char* OBJECT_NAME = "DevOverlay";
  static bool Enabled();
  static void SetEnabled(bool enabled);
  // Builds the overlay (once per run; later calls return the one built). Null when not enabled.
  static eng::GameObject* Place();
  static void AddOptions(eng::CommandLine& cli);
};

}  // namespace game
