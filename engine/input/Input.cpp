/*
 * Queues pushed pointer, key and text events and turns them once per frame into the down, held and
 * up state that the getters report. The Push functions only append to the one shared InputState;
 * nothing becomes visible until BeginFrame drains the queues. A UI claim hides the pointer and
 * touches from the world getters, while the Raw getters and the keys ignore it. InputScript feeds
 * the same queues from timed text lines, so its Pump has to run before BeginFrame for an event to
 * count in that frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace eng {
namespace {

// Key has 14 values, so two slots are spare. KeyIndex clamps to the last slot, so with more than
// 16 values the extra keys would share index 15 and be mixed up.
constexpr size_t KEY_COUNT = 16;

struct InputState {
  std::vector<PointerEvent> pointerQueue;
  std::vector<std::pair<Key, bool>> keyQueue;
  // textQueue gathers text between frames; typed is what the current frame reads.
  std::string textQueue, typed;
  // This frame's pointer 0.
  bool down = false, held = false, up = false;
  Vec2 position{};
  bool claimedByUI = false;
  bool multiTouch = true;
  std::vector<Touch> touches;
  // keyHeld lasts across frames, while keyDown and keyUp are cleared and rebuilt in each
  // BeginFrame.
  std::array<bool, KEY_COUNT> keyHeld{}, keyDown{}, keyUp{};
};

InputState& S() {
  static InputState s;
  return s;
}

size_t KeyIndex(Key k) { return std::min(static_cast<size_t>(k), KEY_COUNT - 1); }

}  // namespace

void Input::PushPointer(PointerEvent::Kind kind, Vec2 position, int fingerId) {
  S().pointerQueue.push_back({kind, position, fingerId});
}

void Input::PushKey(Key key, bool down) { S().keyQueue.emplace_back(key, down); }
void Input::PushText(std::string_view utf8) { S().textQueue += utf8; }
const std::string& Input::TypedText() { return S().typed; }

void Input::BeginFrame() {
  InputState& s = S();
  // Taken before the queue is read, because s.held changes below. In the frame of a release the
  // claim must still stand, or the world would see the end of a press that belongs to the UI; it
  // goes one frame later, when wasHeld is false.
  bool wasHeld = s.held;
  s.down = s.up = false;
  // A press that ended last frame releases the UI's claim now.
  if (!wasHeld) s.claimedByUI = false;
  // Touches: ended ones go, others become stationary until moved.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                  s.touches.end());
  for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;

  for (const PointerEvent& e : s.pointerQueue) {
    if (e.fingerId != 0 && !s.multiTouch) continue;
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        // A Down for a finger already in the list restarts its entry instead of adding another, so
        // a fingerId occurs at most once.
        if (it == s.touches.end()) s.touches.push_back({e.fingerId, e.position, TouchPhase::Began});
        else *it = {e.fingerId, e.position, TouchPhase::Began};
        break;
      case PointerEvent::Kind::Move:
        // A move without a press, such as a hovering mouse, creates no touch but still updates
        // s.position below.
        if (it != s.touches.end()) {
          it->position = e.position;
          // A touch that began this frame reports Began until the next frame.
          if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
        break;
      case PointerEvent::Kind::Up:
        if (it != s.touches.end()) {
          it->position = e.position;
          // The ended touch stays in the list for this frame so the game can see it; the next
          // BeginFrame erases it.
          it->phase = TouchPhase::Ended;
        }
        break;
    }
    if (e.fingerId != 0) continue;
    s.position = e.position;
    if (e.kind == PointerEvent::Kind::Down) {
      // Edges come from changes of s.held, so a repeated Down gives none. A press and release
      // queued within one frame leave down and up both true and held false.
      if (!s.held) s.down = true;
      s.held = true;
      // With the pointer held last frame and Up, Down queued now, wasHeld is true but s.up marks
      // the old press as over, so the claim is dropped. A repeated Down without an Up keeps it.
      if (!wasHeld || s.up) s.claimedByUI = false;  // a new press starts unclaimed
    } else if (e.kind == PointerEvent::Kind::Up) {
      if (s.held) s.up = true;
      s.held = false;
    }
  }
  s.pointerQueue.clear();

  s.keyDown.fill(false);
  s.keyUp.fill(false);
  for (auto [k, isDown] : s.keyQueue) {
    size_t i = KeyIndex(k);
    // Comparing with keyHeld filters out keyboard auto-repeat: a second down for a held key sets
    // no edge.
    if (isDown && !s.keyHeld[i]) s.keyDown[i] = true;
    if (!isDown && s.keyHeld[i]) s.keyUp[i] = true;
    s.keyHeld[i] = isDown;
  }
  s.keyQueue.clear();
  s.typed = std::move(s.textQueue);
  // A moved-from string has an unspecified value, so it is cleared explicitly before new text is
  // appended.
  s.textQueue.clear();
}

// Drops queued events, held keys, touches and the claim, but keeps multiTouch, which is a setting
// rather than input.
void Input::Reset() {
  bool multi = S().multiTouch;
  S() = InputState{};
  S().multiTouch = multi;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down && !S().claimedByUI; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held && !S().claimedByUI; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up && !S().claimedByUI; }
int Input::TouchCount() { return S().claimedByUI ? 0 : static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  // The bound is TouchCount, which is 0 during a UI claim, so a claimed touch can't be read by
  // index either. The default Touch returned then has phase Began, so callers should check the
  // count first.
  if (index < 0 || index >= TouchCount()) return {};
  return S().touches[static_cast<size_t>(index)];
}
bool Input::MultiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

bool Input::GetKeyDown(Key key) { return S().keyDown[KeyIndex(key)]; }
bool Input::GetKey(Key key) { return S().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return S().keyUp[KeyIndex(key)]; }

bool Input::RawDown() { return S().down; }
bool Input::RawHeld() { return S().held; }
bool Input::RawUp() { return S().up; }
Vec2 Input::RawPosition() { return S().position; }
void Input::ClaimPressForUI() { S().claimedByUI = true; }
bool Input::PressClaimedByUI() { return S().claimedByUI; }

Key Input::KeyFromName(std::string_view name) {
  // The input is lowered before the comparison, so names in the table must be lower case to match.
  const std::string n = ToLower(name);
  static const std::pair<const char*, Key> names[] = {
      {"escape", Key::Escape}, {"back", Key::Back},   {"r", Key::R},         {"space", Key::Space},
      {"return", Key::Return}, {"enter", Key::Return}, {"left", Key::Left},  {"right", Key::Right},
      {"up", Key::Up},         {"down", Key::Down},    {"d", Key::D},        {"s", Key::S},
      {"f1", Key::F1},         {"backspace", Key::Backspace}};
  for (auto& [s, k] : names)
    if (n == s) return k;
  return Key::Unknown;
}

bool InputScript::Parse(std::string_view text, std::string* error) {
  events_.clear();
  next_ = 0;
  pendingUps_.clear();
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    events_.clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // The cut happens before any word is read, so '#' can't be part of typed text: "2 text a#b"
    // types "a".
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    Event e;
    if (!(ls >> e.time)) {
      std::string rest;
      // A failed number read means either a blank line or a bad first word. ls is in a failed
      // state by now, so a new stream tells the two apart.
      if (std::istringstream(line) >> rest) return fail("expected a time in seconds");
      continue;  // blank line
    }
    if (!(ls >> e.action)) return fail("expected an action");
    if (e.action == "down" || e.action == "move" || e.action == "up" || e.action == "tap") {
      if (!(ls >> e.position.x >> e.position.y)) return fail("expected x and y pixels");
    } else if (e.action == "key") {
      if (!(ls >> e.key)) return fail("expected a key name");
      if (Input::KeyFromName(e.key) == Key::Unknown) return fail("unknown key '" + e.key + "'");
      // The word is optional. When it is missing, keyAction stays empty, which Pump takes as press
      // and release, and the failed stream makes the check for extra words below find nothing.
      ls >> e.keyAction;
      if (!e.keyAction.empty() && e.keyAction != "down" && e.keyAction != "up") return fail("key action is down or up");
    } else if (e.action == "text") {
      if (!(ls >> e.key)) return fail("expected the typed text");
    } else if (e.action != "background" && e.action != "foreground") {
      return fail("unknown action '" + e.action + "'");
    }
    if (std::string extra; ls >> extra) return fail("unexpected '" + extra + "' after the event");
    // Pump stops at the first event that is not yet due, so it relies on this order. Equal times
    // are allowed and run in file order.
    if (!events_.empty() && e.time < events_.back().time) return fail("times must not go backwards");
    events_.push_back(std::move(e));
  }
  return true;
}

bool InputScript::LoadFile(const std::string& path, std::string* error) {
  std::string why;
  const std::optional<std::string> text = Files::ReadLimited(path, MAX_FILE_BYTES, &why);
  if (!text) {
    events_.clear();
    if (error) *error = why;
    return false;
  }
  if (Parse(*text, &why)) return true;
  if (error) *error = path + ", " + why;
  return false;
}

std::vector<std::string> InputScript::Pump(double now) {
  std::vector<std::string> appEvents;
  // Releases left by the previous call go first, so a tap's Up precedes new events. A frame sees
  // the tap as held only if BeginFrame runs between the two Pump calls.
  for (const PendingUp& u : pendingUps_) {
    if (u.key) Input::PushKey(u.k, false);
    else Input::PushPointer(PointerEvent::Kind::Up, u.position);
  }
  pendingUps_.clear();
  // The tolerance absorbs rounding in a summed clock: an event at 1.0 still runs when now is
  // 0.9999999999.
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
    const Event& e = events_[next_++];
    if (e.action == "down") Input::PushPointer(PointerEvent::Kind::Down, e.position);
    else if (e.action == "move") Input::PushPointer(PointerEvent::Kind::Move, e.position);
    else if (e.action == "up") Input::PushPointer(PointerEvent::Kind::Up, e.position);
    else if (e.action == "tap") {
      Input::PushPointer(PointerEvent::Kind::Down, e.position);
      pendingUps_.push_back({false, Key::Unknown, e.position});
    } else if (e.action == "key") {
      Key k = Input::KeyFromName(e.key);
      if (e.keyAction == "up") Input::PushKey(k, false);
      else {
        Input::PushKey(k, true);
        // "key Escape" is released by the next Pump; "key Escape down" stays held until a line
        // with "up".
        if (e.keyAction.empty()) pendingUps_.push_back({true, k, {}});
      }
    } else if (e.action == "text") {
      Input::PushText(e.key);
    } else {
      // Parse rejects unknown actions, so only "background" and "foreground" get here.
      appEvents.push_back(e.action);
    }
  }
  return appEvents;
}

}  // namespace eng
