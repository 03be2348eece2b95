#pragma once
// The service layer's diagnostic lines. Log and LogError write "<category>:Velto <message>" to the engine
// log (module "Velto"); when a console component lives in the running scene the same lines also show there,
// the last `maxLog` of them, coloured by category, with one toggle per category slot to hide it. The records
// are class-wide, so a hidden or re-created console keeps them. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class Text;
class Button;
class Image;
}  // namespace eng::ui

namespace game {

enum class LogType : std::int32_t { Bypass = 0, Ads = 1, Service = 2, PopupAndScreen = 3 };

class UIDebugLog : public eng::Component {
 public:
  struct LogData {
    std::int32_t TypeIndex = 0;
    std::string Mess;
  };

  static void Log(std::string_view log, LogType type);
  // Unless `instanceOnly`, the line goes to the engine log as an error; the console gets it in any case.
  static void LogError(std::string_view log, LogType type, bool instanceOnly = false);
  // The console's records, oldest first.
  static const std::vector<LogData>& Logs();
  static void ClearLogs();
  // "#RRGGBB" of a colour (each channel clamped to 0..1, times 255, truncated).
  static std::string ColorCode(eng::Color color);

  eng::Ref<eng::Text> txt;
  eng::Ref<eng::Button> close;
  eng::Ref<eng::Button> deleteLog;
  bool deactivateOnStart = false;
  std::int32_t maxLog = 5;
  std::vector<LogType> acceptedLogs;
  std::vector<eng::Color> colors;
  std::vector<eng::Ref<eng::Image>> filterImgs;
  std::vector<eng::Ref<eng::Button>> filterToggle;

  // Flips slot `i` between shown and hidden (what its toggle button does).
  void Toggle(std::size_t slot);
  bool Hidden(std::size_t slot) const { return slot < unenable_.size() && unenable_[slot]; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Add(const std::string& message, LogType type);
  void RefreshToggles();
  void Redraw();

  std::vector<bool> unenable_;
  std::vector<eng::Color> inactiveColors_;
  std::vector<std::string> colorTags_;
};

}  // namespace game

ENUM_NAMES(game::LogType, {game::LogType::Bypass, "Bypass"}, {game::LogType::Ads, "Ads"},
           {game::LogType::Service, "Service"}, {game::LogType::PopupAndScreen, "PopupAndScreen"})
