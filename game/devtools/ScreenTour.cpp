#include "game/devtools/ScreenTour.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/scene/Graphics.h"
#include "engine/ui/Button.h"
#include "game/foundation/ScreenInfo.h"
#include "sdk/ads/screen/TestAdScreen.h"

namespace game {
namespace {

constexpr const char* MODULE = "ScreenTour";

struct TourOptions {
  bool check = false;
  std::string only;  // one stop, or every stop
  int faults = 0;
  bool finished = false;  // the walk came to its end: every stop visited, or the one asked for reached
};

TourOptions& Options() {
  static TourOptions options;
  return options;
}

// "540x1170 safe 0,44,0,34": the shape the faults were found at.
std::string Shape() {
  const int w = ScreenInfo::Width(), h = ScreenInfo::Height();
  std::string shape = std::to_string(w) + "x" + std::to_string(h);
  const eng::Rect safe = ScreenInfo::SafeArea();
  const auto px = [](float v) { return std::to_string(static_cast<int>(v + 0.5f)); };
  if (safe.x > 0 || safe.y > 0 || safe.XMax() < static_cast<float>(w) || safe.YMax() < static_cast<float>(h))
    shape += " safe " + px(safe.x) + "," + px(static_cast<float>(h) - safe.YMax()) + "," +
             px(static_cast<float>(w) - safe.XMax()) + "," + px(safe.y);
  return shape;
}

void Report(const std::string& stop, const LayoutFault& fault) {
  ++Options().faults;
  std::printf("layout: %s %s: %s: %s\n", stop.c_str(), Shape().c_str(), fault.object.c_str(), fault.problem.c_str());
  std::fflush(stdout);
}

void CloseShownAd() {
  const sdk::ads::TestAdScreen* screen = sdk::ads::TestAdScreen::Current();
  const eng::GameObject* panel = screen ? screen->panel.Get() : nullptr;
  const eng::GameObject* close = screen ? screen->closeButton.Get() : nullptr;
  if (!panel || !panel->ActiveInHierarchy() || !close) return;
  if (eng::Button* button = close->GetComponent<eng::Button>()) button->onClick.Invoke();
}

}  // namespace

void ScreenTour::AddOptions(eng::CommandLine& cli) {
  cli.Switch("--layout-check",
             "visit the screens a player sees and print each layout fault found (exit code 1 if any; needs --data-dir)",
             [] { Options().check = true; });
  cli.Value("--screen", "NAME", "go to the screen NAME of the layout tour and end there (with --screenshot: its picture)",
            [](const std::string& name) {
              for (const TourStop& stop : Stops())
                if (stop.name == name) {
                  Options().only = name;
                  return std::string();
                }
              std::string names;
              for (const TourStop& stop : Stops()) names += (names.empty() ? "" : ", ") + stop.name;
              return "takes one of " + names + ", not '" + name + "'";
            });
}

bool ScreenTour::Requested() { return Options().check || !Options().only.empty(); }

void ScreenTour::PlaceIfRequested() {
  if (!Requested()) return;
  auto* host = eng::GameObject::Create("ScreenTour");
  eng::GameObject::DontDestroyOnLoad(host);
  host->AddComponent<ScreenTour>();
}

int ScreenTour::ExitCode() { return Options().faults > 0 || Unfinished() ? 1 : 0; }

bool ScreenTour::Unfinished() { return Requested() && !Options().finished; }

void ScreenTour::Start() {
  // Only the frames whose layout is read are drawn; every other frame is updated and listed as usual.
  eng::Graphics::SetDrawing(false);
  StartRoutine(Walk());
}

void ScreenTour::OnDestroy() { eng::Graphics::SetDrawing(true); }

void ScreenTour::OnApplicationQuit() {
  if (!Unfinished() || stop_.empty()) return;
  // With --screen the line names the screen asked for, and the stop the way had come to when it is another.
  const std::string& wanted = Options().only.empty() ? stop_ : Options().only;
  Report(wanted, {"-", "the run ended before the screen was reached" +
                           (wanted == stop_ ? std::string() : " (the way to it was at " + stop_ + ")")});
}

void ScreenTour::Aim(std::function<bool()> done) {
  goal_ = std::move(done);
  goalSince_ = eng::Time::UnscaledTime();
}

void ScreenTour::KeepAdsClosed(bool closed) {
  adsClosed_ = closed;
  // A shown ad takes the app's focus, and no frame is drawn until it gives it back: the picture read is the one
  // drawn the frame before. While an ad may stay up, every frame is drawn.
  eng::Graphics::SetDrawing(!closed);
}

eng::WaitAwaiter ScreenTour::Reached() {
  eng::Ref<ScreenTour> self(this);
  return eng::WaitUntil([self] {
    ScreenTour* tour = self.Get();
    if (!tour || !tour->goal_ || tour->goal_()) return true;
    // An interstitial the game shows on its way (a level start, a scene change) waits for the player's tap:
    // the tour closes it as a player would, unless the ad is the screen wanted.
    if (tour->adsClosed_) CloseShownAd();
    if (eng::Time::UnscaledTime() - tour->goalSince_ <= TIMEOUT_SECONDS) return false;
    tour->timedOut = true;
    return true;
  });
}

eng::Routine ScreenTour::Walk() {
  TourOptions& options = Options();
  int visited = 0;
  bool reachedAll = true;
  for (const TourStop& stop : Stops()) {
    // A stop may build on the ones before it: the way to one screen passes all the stops before it.
    const bool wanted = options.only.empty() || stop.name == options.only;
    timedOut = false;
    adsClosed_ = true;
    stop_ = stop.name;
    co_await stop.reach(this);
    if (timedOut) {
      reachedAll = false;
      Report(wanted ? stop.name : options.only,
             {"-", "the screen was not reached within " + std::to_string(static_cast<int>(TIMEOUT_SECONDS)) +
                       " s of the game's clock" + (wanted ? "" : " (the way to it stopped at " + stop.name + ")")});
      if (!options.only.empty()) break;
      continue;
    }
    // The frame drawn last is the one the layout is read from; the next stop starts from the same frame either
    // way, whether this one is read or only passed. The walk resumes in the frame's routine pass, before its
    // render pass, so a stop read draws this frame (whole, its pixels read back by the check) and no other.
    eng::Graphics::SetDrawing(wanted);
    co_await eng::NextFrame();
    eng::Graphics::SetDrawing(false);
    if (!wanted) continue;
    ++visited;
    if (options.check) {
      std::vector<LayoutFault> faults = LayoutCheck::Inspect();
      if (stop.rules) stop.rules(faults);
      for (const LayoutFault& fault : faults) Report(stop.name, fault);
    }
    if (!options.only.empty()) break;
  }
  // With --screen the picture is only of the screen asked for; a full check ran to its end either way (each
  // screen not reached is one of its faults).
  options.finished = options.only.empty() || (reachedAll && visited == 1);
  stop_.clear();
  // The frames after the walk are drawn: the picture a screenshot takes of the last one is the screen's.
  eng::Graphics::SetDrawing(true);
  if (options.check)
    std::printf("layout: %d screens at %s, %d faults\n", visited, Shape().c_str(), options.faults);
  eng::Log::Info(MODULE, "tour over after " + std::to_string(visited) + " screens");
  eng::Device::Quit();
}

std::vector<TourStop> ScreenTour::Stops() {
  std::vector<TourStop> stops = HomeAndLevelStops();
  // The map's rows come after the levels (the way back from a level opens the map), before the test ad.
  std::vector<TourStop> map = MapStops();
  const auto at = std::find_if(stops.begin(), stops.end(), [](const TourStop& s) { return s.name == "test-ad"; });
  stops.insert(at, map.begin(), map.end());
  return stops;
}

}  // namespace game
