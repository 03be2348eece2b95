#pragma once
// The developer's walk through the screens a player sees, for the layout check and the pictures in docs/:
// `--layout-check` visits every stop of the table, lets each settle, reads its layout (LayoutCheck plus the
// stop's own rules) and prints one line per fault, "layout: STOP WxH[ safe L,T,R,B]: OBJECT: PROBLEM", then
// exits (code 1 when there was a fault); `--screen NAME` visits that stop alone and exits there, so that
// `--screenshot FILE` shows it. The tour drives the game through its own entry points (the loader, the popup
// controller, the ad door) as the player's presses would, and plays levels: it needs --data-dir.
//
// A stop is one row: a name, a routine that brings the game to the screen (it may assume the stop before it,
// or bring its own scene up), and the screen's own rules. Each part of the game keeps its rows in a function of
// its own that Stops() joins.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/devtools/LayoutCheck.h"

namespace eng {
class CommandLine;
}

namespace game {

class ScreenTour;

struct TourStop {
  std::string name;
  // Brings the game to the screen; the tour waits for it (and gives up, naming the stop, after TIMEOUT_SECONDS).
  std::function<eng::Routine(ScreenTour*)> reach;
  // The screen's own rules, run after the general check: append a fault for what breaks them.
  std::function<void(std::vector<LayoutFault>&)> rules;
};

class ScreenTour : public eng::Component {
 public:
  static constexpr double TIMEOUT_SECONDS = 30.0;
  // What a popup's slide-in and a level banner need before the screen holds still, seconds.
  static constexpr double SETTLE_SECONDS = 0.8;

  static void AddOptions(eng::CommandLine& cli);
  // A tour was asked for on the command line; "" or the reason it cannot run with the other options.
  static bool Requested();
  // Puts the tour on a persistent object of the boot scene when one was asked for.
  static void PlaceIfRequested();
  // 1 when the layout check found a fault or a stop could not be reached, else 0.
  static int ExitCode();
  // Every stop, in walking order.
  static std::vector<TourStop> Stops();

  // For the rows' routines: `tour->Aim(condition); co_await tour->Reached();` waits until the condition holds,
  // or TIMEOUT_SECONDS have passed (timedOut is then set). The condition is kept by the tour rather than in the
  // awaited expression, so that no temporary of the routine's frame owns it.
  void Aim(std::function<bool()> done);
  eng::WaitAwaiter Reached();
  bool timedOut = false;
  // While waiting, a test ad that opens on the way is closed (the default for each stop); off for a stop whose
  // screen is the ad.
  void KeepAdsClosed(bool closed);

 protected:
  void Start() override;

 private:
  eng::Routine Walk();
  std::function<bool()> goal_;
  bool adsClosed_ = true;
  double goalSince_ = 0;
  std::chrono::steady_clock::time_point goalSinceWall_;
};

// The rows of the home screen, the loader and the gameplay scene (ScreenTourStops.cpp).
std::vector<TourStop> HomeAndLevelStops();
// The rows of the level-select map and its popups (ScreenTourMapStops.cpp).
std::vector<TourStop> MapStops();

// For the rows' routines (ScreenTourStops.cpp): whether the active scene is `name`; whether the loader's overlay
// has faded out (or was never up); a wait of `seconds` of unscaled time for the screen to hold still.
bool SceneIs(std::string_view name);
bool OverlayGone();
eng::Routine Settle(ScreenTour* tour, double seconds = ScreenTour::SETTLE_SECONDS);

}  // namespace game
