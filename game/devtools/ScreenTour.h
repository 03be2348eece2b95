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
//
// Every wait is on the game's own clock (the run's fixed step), never on the wall clock, so a busy machine
// reaches the same screens in the same frames as an idle one: before each frame of a fixed-step run the
// executable waits for the service stand-ins' thread to finish what it was given, as the game tests do, so their
// answers arrive on the same frame however slow the machine is. A new scene is told from the one before it by its number (eng::Scene::Number), never by an
// address, which the next scene or object may take over.
#include <cstdint>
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
  // Brings the game to the screen; the tour waits for it (and gives up, naming the stop, after TIMEOUT_SECONDS
  // of the game's clock).
  std::function<eng::Routine(ScreenTour*)> reach;
  // The screen's own rules, run after the general check: append a fault for what breaks them.
  std::function<void(std::vector<LayoutFault>&)> rules;
};

class ScreenTour : public eng::Component {
 public:
  // Seconds of the game's unscaled clock a stop may take to come about: far more than any screen needs.
  static constexpr double TIMEOUT_SECONDS = 30.0;
  // What a popup's slide-in and a level banner need before the screen holds still, seconds.
  static constexpr double SETTLE_SECONDS = 0.8;

  static void AddOptions(eng::CommandLine& cli);
  // A tour was asked for on the command line; "" or the reason it cannot run with the other options.
  static bool Requested();
  // Puts the tour on a persistent object of the boot scene when one was asked for.
  static void PlaceIfRequested();
  // 1 when the layout check found a fault, a stop could not be reached or the run ended before the tour did,
  // else 0.
  static int ExitCode();
  // A tour was asked for and has not come to its end: with --screen, the game does not stand on the screen
  // asked for, so a picture of this frame would show another one.
  static bool Unfinished();
  // Every stop, in walking order.
  static std::vector<TourStop> Stops();

  // For the rows' routines: `tour->Aim(condition); co_await tour->Reached();` waits until the condition holds,
  // or TIMEOUT_SECONDS of the game's clock have passed (timedOut is then set). The condition is kept by the tour rather than in the
  // awaited expression, so that no temporary of the routine's frame owns it.
  void Aim(std::function<bool()> done);
  eng::WaitAwaiter Reached();
  bool timedOut = false;
  // While waiting, a test ad that opens on the way is closed (the default for each stop); off for a stop whose
  // screen is the ad.
  void KeepAdsClosed(bool closed);

 protected:
  void Start() override;
  // A run that ends (--frames) before the tour did names the stop it was on.
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  eng::Routine Walk();
  std::string stop_;  // the stop being walked to
  std::function<bool()> goal_;
  bool adsClosed_ = true;
  double goalSince_ = 0;
};

// The rows of the home screen, the loader and the gameplay scene (ScreenTourStops.cpp).
std::vector<TourStop> HomeAndLevelStops();
// The rows of the level-select map and its popups (ScreenTourMapStops.cpp).
std::vector<TourStop> MapStops();

// For the rows' routines (ScreenTourStops.cpp): whether the active scene is `name`; whether it is `name` opened
// after the scene count `openedBefore` was read (eng::SceneManager::OpenedCount); whether `object` belongs to
// the active scene opened after that count; whether the loader's overlay has faded out (or was never up); a
// wait of `seconds` of unscaled time for the screen to hold still.
bool SceneIs(std::string_view name);
bool NewSceneIs(std::string_view name, std::uint64_t openedBefore);
bool InNewScene(const eng::Component* object, std::uint64_t openedBefore);
bool OverlayGone();
eng::Routine Settle(ScreenTour* tour, double seconds = ScreenTour::SETTLE_SECONDS);

}  // namespace game
