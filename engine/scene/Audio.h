#pragma once
// The scene layer's audio: one AudioSystem for the process, clips by name from
// assets/Audio/ (cached), and the per-frame clock update.
#include <memory>
#include <string_view>

namespace eng {

class AudioSystem;
class AudioClip;

class Audio {
 public:
  static void Init(bool headless);
  static void Shutdown();
  // Created headless on first use when Init was not called (tests).
  static AudioSystem& System();
  // "bubble_pop_1" loads assets/Audio/bubble_pop_1.wav; null (logged once) when missing.
  static std::shared_ptr<const AudioClip> Clip(std::string_view name);
  // Follows the engine's unscaled clock; called by the frame loop.
  static void Update();
};

}  // namespace eng
