#pragma once
// Pointer and key input as the game reads it, frame by frame. Positions are screen pixels
// with the origin at the BOTTOM-LEFT (the platform layer flips SDL's top-left y).
// Events reach the engine through Push* (the SDL pump, or a replayed script); the frame
// loop calls BeginFrame once per frame to turn them into this frame's edges.
// A press that starts on a UI element that blocks input belongs to the UI: the world
// queries (GetMouseButton*) do not see it; the UI reads the Raw* state.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec.h"

namespace eng {

enum class Key { Unknown, Escape, Back, R, Space, Return, Left, Right, Up, Down, D, S, F1, Backspace };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{};
  TouchPhase phase = TouchPhase::Began;
};

struct PointerEvent {
  enum class Kind { Down, Move, Up } kind;
  Vec2 position;  // bottom-left origin, pixels
  int fingerId = 0;
};

class Input {
 public:
  // --- feeding (platform layer, scripted input, tests) ---
  static void PushPointer(PointerEvent::Kind kind, Vec2 position, int fingerId = 0);
  static void PushKey(Key key, bool down);
  // Text typed by the keyboard (UTF-8), handed to focused text boxes on the next frame.
  static void PushText(std::string_view utf8);
  // Turns the events pushed since the last call into this frame's state.
  static void BeginFrame();
  static void Reset();

  // --- the world's view (presses owned by the UI are hidden) ---
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vec2 MousePosition() { return RawPosition(); }
  static int TouchCount();
  static Touch GetTouch(int index);
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
  // The text typed since the last frame (empty when none).
  static const std::string& TypedText();
  // Escape on desktop and the device back key are one key for the game.
  static bool BackPressed() { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back); }

  // --- the UI's view ---
  static bool RawDown();
  static bool RawHeld();
  static bool RawUp();
  static Vec2 RawPosition();
  // The UI claims the current press (it began on a blocking element).
  static void ClaimPressForUI();
  static bool PressClaimedByUI();

  static Key KeyFromName(std::string_view name);
};

// Timed pointer and key events read from a text file, replayed on the engine's unscaled
// clock. One event per line, '#' starts a comment:
//   <seconds> down <x> <y>      pointer 0 pressed at pixel (x, y), bottom-left origin
//   <seconds> move <x> <y>
//   <seconds> up <x> <y>
//   <seconds> tap <x> <y>       down now, up on the next frame
//   <seconds> key <name> [down|up]   e.g. "key Escape" (down then up on the next frame)
//   <seconds> text <word>       typed text (no spaces), e.g. "text 12"
//   <seconds> background | foreground
class InputScript {
 public:
  struct Event {
    double time = 0;
    std::string action;
    Vec2 position{};
    std::string key;
    std::string keyAction;
  };
  // Parse errors are reported with their line number; the script is then empty.
  bool Parse(std::string_view text, std::string* error = nullptr);
  // Reads at most MAX_FILE_BYTES: a larger file (or a device that never ends) is refused, not read.
  bool LoadFile(const std::string& path, std::string* error = nullptr);
  static constexpr size_t MAX_FILE_BYTES = 4u << 20;  // scripts are a few thousand lines at most
  // Pushes the events due by `now`; background/foreground are returned for the caller to send.
  std::vector<std::string> Pump(double now);
  bool Finished() const { return next_ >= events_.size() && pendingUps_.empty(); }
  const std::vector<Event>& Events() const { return events_; }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
  struct PendingUp {
    bool key;
    Key k;
    Vec2 position;
  };
  std::vector<PendingUp> pendingUps_;
};

}  // namespace eng
