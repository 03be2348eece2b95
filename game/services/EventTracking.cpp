/*
 * Turns the game's calls into a record in the shared State and a report to the outside. A report
 * leaves either as a model event, whose Post sends or queues it, or directly through a controller
 * resolved from the kernel. The record is made before the report and doesn't depend on it, so a
 * call whose event is queued, or that finds no controller, still shows up in Posted. The current
 * level and the last screen class live in the same State.
 */
#include "game/services/EventTracking.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/grid/GameDefine.h"
#include "game/services/AppFlyerController.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "sdk/core/RecentCalls.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "EventTracking";

struct TrackingState {
  std::int32_t level = 0;
  std::string lastScreenClass;
  sdk::RecentCalls<EventTracking::Event> posted;
};

// A function-local static, built on first use, so a call made early in start-up already finds a
// complete state.
TrackingState& State() {
  static TrackingState state;
  return state;
}

// The log line must come first: the statement after it moves the three strings away. They fill
// Event in its field order of channel, name, value.
void Record(std::string channel, std::string name, std::string value) {
  eng::Log::Debug(MODULE, channel + " " + name + (value.empty() ? "" : " " + value));
  State().posted.Add({std::move(channel), std::move(name), std::move(value)});
}

template <class Levels>
bool Listed(const Levels& levels, std::int32_t level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// Shared end of a win and a loss, told apart by `success`. It writes the same eight values twice,
// as one text for the record and as typed parameters for the controller, so a new field has to be
// added in both places.
void LevelEnd(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime, std::int32_t moveCount,
              std::int32_t remainingBubbles, std::int32_t score, bool success, std::string_view loseCause) {
  Record("level_end", "level_end",
         "level=" + std::to_string(level) + ",use_booster_count=" + std::to_string(useBoosterCount) +
             ",play_time=" + std::to_string(playTime) + ",move_count=" + std::to_string(moveCount) +
             ",remaining_bubbles=" + std::to_string(remainingBubbles) + ",score=" + std::to_string(score) +
             ",success=" + (success ? "true" : "false") + ",lose_cause=" + std::string(loseCause));
  // This event bypasses the model classes, so their queue and their added connection type don't
  // apply. With nothing resolved, only the record remains.
  if (FireBaseController* fb = Kernel::Resolve<FireBaseController>())
    fb->LogEvent(Name(EventNameEnum::level_end),
                 std::vector<LogParameter>{LogParameter("level", std::to_string(level)),
                                           LogParameter("use_booster_count", useBoosterCount),
                                           LogParameter("play_time", playTime), LogParameter("move_count", moveCount),
                                           LogParameter("remaining_bubbles", remainingBubbles),
                                           LogParameter("score", score), LogParameter("success", success ? "true" : "false"),
                                           LogParameter("lose_cause", std::string(loseCause))});
}

// Works for a Log class that can be built from one string. The event has to come from make_shared,
// because Post may hand a shared_ptr of it to the queue.
template <class Log>
void PostOneText(const std::string& value) {
  auto log = std::make_shared<Log>(value);
  Record(log->EventName(), log->EventName(), value);
  log->Post(false);
}

// Earning and spending differ only in the flag given to the constructor and in the fields left
// empty. The record keeps just the currency and the amount: spending 50 "coin" is stored with name
// "coin" and value "50", without placement, item or type.
void Currency(bool spend, const std::string& placement, const std::string& currency, const std::string& item,
              std::int32_t value, const std::string& type) {
  auto log = std::make_shared<Velto::VeltoLogVirtualCurrency>(spend);
  log->virtual_currency_name = currency;
  log->placement = placement;
  log->item_id = item;
  log->item_type = type;
  log->value = value;
  Record(log->EventName(), currency, std::to_string(value));
  log->Post(false);
}

}  // namespace

std::string EventTracking::StartLevelName(std::int32_t level) {
  // The width is a minimum, so 4 gives "004" and 1250 stays "1250". The longest 32-bit value takes
  // 11 characters and the terminator, which fits in 16.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(level));
  return std::string("start_level_") + digits;
}

void EventTracking::SetCurrentLevel(std::int32_t level) {
  // Stored before the controller is looked up, so CurrentLevel answers correctly even without a
  // running kernel.
  State().level = level;
  Record("user_level", "classic", std::to_string(level));
  if (FireBaseController* fb = Kernel::Resolve<FireBaseController>()) fb->SetUserLevel(level, "classic");
}

void EventTracking::LogEventGameStart(std::int32_t level) {
  Record("level_start", "level", std::to_string(level));
  auto log = std::make_shared<Velto::VeltoLogLevelStart>();
  log->level = std::to_string(level);
  log->Post(false);
}

void EventTracking::LogLevelFirebase(std::int32_t level) {
  // An unlisted level returns before Record, so it leaves no trace in Posted either.
  if (!Listed(GameDefine::LOG_LEVELS_FB, level)) return;
  Record("firebase", StartLevelName(level), "");
  if (FireBaseController* fb = Kernel::Resolve<FireBaseController>()) fb->LogEvent(StartLevelName(level));
}

void EventTracking::LogLevelAppFlyer(std::int32_t level) {
  // This list is checked separately from the one in LogLevelFirebase, so a level can be reported
  // to one service and not to the other.
  if (!Listed(GameDefine::LOG_LEVELS_AF, level)) return;
  Record("appsflyer", StartLevelName(level), "");
  if (AppFlyerController* af = Kernel::Resolve<AppFlyerController>()) af->SendEvent(StartLevelName(level));
}

void EventTracking::LogEventUseBooster(std::int32_t level, std::string_view name) {
  // The booster is the record's name and the level its value: level 12 with "bomb" is kept as
  // "use_booster", "bomb", "12".
  Record("use_booster", std::string(name), std::to_string(level));
  auto log = std::make_shared<Velto::VeltoLogUseBooster>();
  log->name = std::string(name);
  log->level = std::to_string(level);
  log->Post(false);
}

void EventTracking::LogEventLevelUp(std::int32_t level) {
  Record("level_up", "level_up", "level=" + std::to_string(level) + ",character=user");
  auto log = std::make_shared<Velto::VeltoLogLevelUp>();
  log->level = std::to_string(level);
  log->character = "user";
  log->Post(false);
}

void EventTracking::LogEventGameWin(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime,
                                    std::int32_t moveCount, std::int32_t remainingBubbles, std::int32_t score,
                                    std::string_view loseCause) {
  // Comes first so that Posted shows the level-up ahead of the level end. A loss makes no such
  // call, so one win adds two records and one loss adds one.
  LogEventLevelUp(level);
  LevelEnd(level, useBoosterCount, playTime, moveCount, remainingBubbles, score, true, loseCause);
}

void EventTracking::LogEventGameLose(std::int32_t level, std::int32_t useBoosterCount, std::int32_t playTime,
                                     std::int32_t moveCount, std::int32_t remainingBubbles, std::int32_t score,
                                     std::string_view loseCause) {
  LevelEnd(level, useBoosterCount, playTime, moveCount, remainingBubbles, score, false, loseCause);
}

void EventTracking::LogEventShowRate(ShowRateAction action, ShowRateOpenBy openBy) {
  auto log = std::make_shared<Velto::VeltoLogShowRate>();
  log->action = action;
  log->open_by = openBy;
  // The cast turns a negative action into a huge index, so the single comparison below covers both
  // ends of the name table. An action outside it is recorded with empty text, while the event
  // still carries the raw value.
  const auto index = static_cast<std::size_t>(action);
  Record("show_rate", "show_rate",
         std::string("action=") + (index < std::size(Velto::VeltoLogShowRate::convert) ? Velto::VeltoLogShowRate::convert[index] : "") +
             ",open_by=" + eng::EnumNames<ShowRateOpenBy>::Name(openBy));
  log->Post(false);
}

void EventTracking::SetScreenView(std::string_view screenName, std::string_view screenClass) {
  // With no class given, SetScreenView("Home") records "screen_name=Home,screen_class=Home", and
  // LastScreenClass then returns "Home".
  const std::string cls(screenClass.empty() ? screenName : screenClass);
  State().lastScreenClass = cls;
  Record("screen_view", "screen_view", "screen_name=" + std::string(screenName) + ",screen_class=" + cls);
  auto log = std::make_shared<Velto::VeltoLogScreenView>();
  log->screen_name = std::string(screenName);
  log->screen_class = cls;
  log->Post(false);
}

void EventTracking::LogEventClickIconShortcut(const std::string& shortcutName) {
  PostOneText<Velto::VeltoLogClickIconShortcut>(shortcutName);
}
void EventTracking::LogEventTutorialStart(const std::string& phase) { PostOneText<Velto::VeltoLogTutorialBegin>(phase); }
void EventTracking::LogEventTutorialFinish(const std::string& phase) {
  PostOneText<Velto::VeltoLogTutorialComplete>(phase);
}
void EventTracking::LogEventShowShop(const std::string& action) { PostOneText<Velto::VeltoLogClickShop>(action); }

void EventTracking::LogEventEarnCoin(const std::string& placement, const std::string& currency, std::int32_t value) {
  // Earning has no item or item type, so both go in as empty text.
  Currency(false, placement, currency, "", value, "");
}

void EventTracking::LogEventSpendCoin(const std::string& placement, const std::string& currency, const std::string& item,
                                      std::int32_t value, const std::string& type) {
  Currency(true, placement, currency, item, value, type);
}

void EventTracking::LogEventAppflyer(const std::string& eventName) {
  // Takes the name as given, with no level list to pass, so each call is recorded and is sent
  // whenever the controller resolves.
  Record("appsflyer", eventName, "");
  if (AppFlyerController* af = Kernel::Resolve<AppFlyerController>()) af->SendEvent(eventName);
}

void EventTracking::LogEventAppflyerShowInter(const std::string& placement) {
  // The record holds the bare placement, while attribution gets it as a named value under
  // "placement".
  Record("appsflyer", "show_interstitial", placement);
  if (AppFlyerController* af = Kernel::Resolve<AppFlyerController>())
    af->SendEvent("show_interstitial", {{"placement", placement}});
}

// Returns a reference into the shared state, so its text changes with the next SetScreenView; copy
// it to compare screens. It is empty until the first one.
const std::string& EventTracking::LastScreenClass() { return State().lastScreenClass; }
std::int32_t EventTracking::CurrentLevel() { return State().level; }
// Also a live reference: later calls add to the same list, and ClearPosted empties it.
const std::vector<EventTracking::Event>& EventTracking::Posted() { return State().posted.Items(); }
// Drops the records only; the current level and the last screen class stay.
void EventTracking::ClearPosted() { State().posted.Clear(); }

}  // namespace game
