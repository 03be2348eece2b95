/*
 * Prefixes each diagnostic line with its category, sends it to the engine log and passes it to the
 * live console, if there is one. Add tags the line, stores it in the class-wide records and trims
 * them; Redraw then rebuilds the whole text from the records. acceptedLogs, colors, filterImgs,
 * filterToggle and the private lists built in Awake are parallel: one slot index refers to the
 * same category in all of them. Without a console, lines reach the engine log but are not
 * recorded.
 */
#include "game/services/UIDebugLog.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

UIDebugLog* g_instance = nullptr;

std::vector<UIDebugLog::LogData>& Records() {
  static std::vector<UIDebugLog::LogData> records;
  return records;
}

// A Service line "ready" becomes "Service:Velto ready".
std::string Prefixed(std::string_view log, LogType type) {
  return eng::EnumNames<LogType>::Name(type) + ":Velto " + std::string(log);
}

}  // namespace

void UIDebugLog::Log(std::string_view log, LogType type) {
  const std::string line = Prefixed(log, type);
  eng::Log::Info("Velto", line);
  if (g_instance) g_instance->Add(line, type);
}

void UIDebugLog::LogError(std::string_view log, LogType type, bool instanceOnly) {
  const std::string line = Prefixed(log, type);
  if (!instanceOnly) eng::Log::Error("Velto", line);
  if (g_instance) g_instance->Add(line, type);
}

const std::vector<UIDebugLog::LogData>& UIDebugLog::Logs() { return Records(); }
void UIDebugLog::ClearLogs() { Records().clear(); }

std::string UIDebugLog::ColorCode(eng::Color color) {
  // The cast truncates: 0.5 gives 127.5, then 127, written 7F. The buffer of 8 holds exactly the
  // #, six digits and the closing null.
  auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
  return buffer;
}

void UIDebugLog::Awake() {
  g_instance = this;
  if (eng::Button* b = close.Get()) b->onClick.AddListener([this] { gameObject().SetActive(false); });
  if (eng::Button* b = deleteLog.Get())
    b->onClick.AddListener([this] {
      if (eng::Text* t = txt.Get()) t->text.clear();
      Records().clear();
    });
  if (eng::Text* t = txt.Get()) t->text.clear();
  // Hiding the object leaves g_instance set, so a hidden console goes on recording and the rest of
  // this setup still runs.
  if (deactivateOnStart) gameObject().SetActive(false);
  colorTags_.clear();
  for (std::size_t i = 0; i < acceptedLogs.size(); ++i) {
    // A category without a colour of its own is shown in white. For Ads in pure red the tag is
    // "<color=#FF0000>Ads</color>: ".
    const eng::Color c = i < colors.size() ? colors[i] : eng::Color(1, 1, 1, 1);
    colorTags_.push_back("<color=" + ColorCode(c) + ">" + eng::EnumNames<LogType>::Name(acceptedLogs[i]) +
                         "</color>: ");
  }
  // All toggles are hidden first; the loop at the end shows only those that have an accepted
  // category in their slot.
  for (auto& toggle : filterToggle)
    if (eng::Button* b = toggle.Get()) b->gameObject().SetActive(false);
  unenable_.assign(acceptedLogs.size(), false);
  inactiveColors_.clear();
  // Half brightness with the alpha kept: (1, 0.6, 0, 1) becomes (0.5, 0.3, 0, 1). RefreshToggles
  // reads this list by slot, so it must be filled before that call.
  for (const eng::Color& c : colors) inactiveColors_.push_back({c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a});
  RefreshToggles();
  for (std::size_t i = 0; i < acceptedLogs.size() && i < filterToggle.size(); ++i)
    if (eng::Button* b = filterToggle[i].Get()) {
      b->gameObject().SetActive(true);
      b->onClick.AddListener([this, i] { Toggle(i); });
    }
}

void UIDebugLog::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

void UIDebugLog::Toggle(std::size_t slot) {
  if (slot >= unenable_.size()) return;
  unenable_[slot] = !unenable_[slot];
  RefreshToggles();
}

// A type that is not in acceptedLogs is not recorded. colorTags_ has one entry per slot as of
// Awake, so acceptedLogs must not grow later.
void UIDebugLog::Add(const std::string& message, LogType type) {
  std::string m = message;
  for (std::size_t i = 0; i < acceptedLogs.size(); ++i) {
    if (acceptedLogs[i] != type) continue;
    m = colorTags_[i] + m;
    Records().push_back({static_cast<std::int32_t>(i), m});
    // With maxLog at 5, the sixth record pushes out the oldest one.
    if (static_cast<std::int32_t>(Records().size()) > maxLog) Records().erase(Records().begin());
    Redraw();
  }
}

void UIDebugLog::RefreshToggles() {
  for (std::size_t i = 0; i < filterImgs.size() && i < colors.size(); ++i)
    if (eng::Image* img = filterImgs[i].Get()) img->color = Hidden(i) ? inactiveColors_[i] : colors[i];
  Redraw();
}

// Hidden slots are skipped only while drawing. Their records stay and still count towards maxLog,
// so showing a slot again brings back those not yet trimmed.
void UIDebugLog::Redraw() {
  eng::Text* t = txt.Get();
  if (!t) return;
  std::string out;
  bool first = true;
  for (const LogData& d : Records()) {
    if (Hidden(static_cast<std::size_t>(d.TypeIndex))) continue;
    if (!first) out += " \n";
    out += d.Mess;
    first = false;
  }
  t->text = out;
}

}  // namespace game
