#pragma once
// Drives every tween from the frame loop (World hook, PostUpdate phase). The hook installs itself
// when the first tween is created and again after World::Reset, which drops hooks; World::Reset
// also ends every tween of the old world. Install() is there for start-up code that wants the
// hook in place before any tween exists. Main thread only.

namespace eng {

class TweenManager {
 public:
  static void Install();
  static bool IsInstalled();
  // Ends every tween without callbacks.
  static void KillAll();
  // One update pass with this frame's deltas; the hook calls it.
  static void Update();
};

}  // namespace eng
