// The game under a real X server (Xvfb) whose connection to it is cut from outside, as xkill does: the game
// ends at once with code 0 and one line, and its store is whole with the progress of its last change. On a store
// it cannot write, that line says what was kept and what was not; with no store at all, that nothing was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/KeyValueStore.h"
#include "tests/support/BubbleRun.h"
#include "tests/support/OtherUser.h"
#include "tests/support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The store's own check of every page and index: "ok" for a whole file.
std::string IntegrityCheck(const std::string& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// How the game loses its display: `xdotool windowkill` makes the X server drop the game's connection (what
// xkill does), or the server itself ends.
enum class Loss { WindowKilled, ServerEnded };
// The progress store the game runs on: one it writes, one it may read but not write (its writes fail, so the
// changes of the last moments are never in the file), or none, its data folder empty and read-only (no store can
// be made, so nothing of the run is ever kept).
enum class Store { Writable, ReadOnly, Unopenable };

// The line of the output that holds `part`, without its end of line; "" when none does.
std::string LineWith(const std::string& output, const std::string& part) {
  const std::size_t at = output.find(part);
  if (at == std::string::npos) return {};
  const std::size_t start = output.rfind('\n', at);
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  return output.substr(from, output.find('\n', at) - from);
}

// Runs the game on a display of its own until its boot has stored its last changes, then cuts the connection.
// Xlib's default handler would call exit(1), whose shutdown then waits on the dead connection; the game instead
// ends within 2 s, with code 0 and one line, and its store passes SQLite's integrity check holding what was
// there and what the game wrote last (on a read-only store, only what was there, and the line says so; with no
// store, the line says that nothing was kept).
void LoseTheDisplay(Loss loss, Store kind) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-lostdisplay-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = (dir / "data").string();
  VirtualDisplay display;
  if (const std::string why = display.Start((dir / "xvfb.log").string()); !why.empty())
    GTEST_SKIP() << "no X server could be started: " << why;

  if (kind != Store::Unopenable) {
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open(data + "/progress.db").status, eng::OpenStatus::Ok);
    store.SetInt("Coins", 321);
  }
  // File modes do not bind root: the game then gives its rights up to be an ordinary user, who owns the data
  // folder of a read-only store (the events and the lock are written) but may only read the store, and may not
  // write in the empty folder. That user runs a copy of the game beside the data, which it can reach wherever
  // the clone lives.
  const bool asOther = kind != Store::Writable && other_user::Needed();
  if (kind == Store::ReadOnly) fs::permissions(data + "/progress.db", fs::perms::owner_read);
  if (kind == Store::Unopenable) {
    fs::create_directories(data);
    fs::permissions(data, fs::perms(0555));
  }
  other_user::GameCopy copy;
  if (asOther) {
    fs::permissions(dir, fs::perms(0755));
    if (kind == Store::ReadOnly) {
      ASSERT_EQ(::chown(data.c_str(), other_user::UID, other_user::GID), 0);
      for (const fs::directory_entry& entry : fs::directory_iterator(data))
        ASSERT_EQ(::chown(entry.path().c_str(), other_user::UID, other_user::GID), 0);
    }
    ASSERT_EQ(copy.Make(dir / "game"), "");
  }
  const std::string log = (dir / "run.log").string();
  other_user::RunSpec run;
  run.argv = {std::string(BUBBLE_TEST_BIN_DIR) + "/bubble", "--renderer", "software", "--seed", "4", "--data-dir",
              data};
  run.log = log;
  run.env = {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "WAYLAND_DISPLAY"};
  run.asOther = asOther;
  run.needs = {{data, kind == Store::Unopenable ? R_OK | X_OK : R_OK | W_OK | X_OK}};
  if (asOther) copy.Use(run);
  const pid_t game = other_user::Spawn(run);
  ASSERT_GE(game, 0);
  // The game's window, once it is up and the boot's last changes of progress are made: after the first remote
  // fetch the game stores that it sent the device's properties ("logSystemState") and then sends them, and it
  // stores the home screen as the last one shown when it reports it. With no store (and no event file) in its
  // folder, once the home screen is loaded.
  std::string window;
  const auto until = Clock::now() + std::chrono::seconds(90);
  bool running = true;
  int bootStatus = 0;
  while (Clock::now() < until && (running = waitpid(game, &bootStatus, WNOHANG) == 0)) {
    const std::string output = ReadFile(log);
    if (output.find("no window could be opened") != std::string::npos) break;
    if (window.empty()) {
      const RunResult found =
          RunCommand("DISPLAY=" + display.Name() + " xdotool search --pid " + std::to_string(game) + " 2>/dev/null");
      if (found.code == 0 && !found.output.empty()) window = found.output.substr(0, found.output.find('\n'));
    }
    const std::string events = ReadFile(data + "/events.jsonl");
    const bool booted = kind == Store::Unopenable
                            ? output.find("loaded 'Home'") != std::string::npos
                            : events.find("device_segment") != std::string::npos &&
                                  events.find("\"screen_name\":\"HomeScene\"") != std::string::npos;
    if (!window.empty() && booted) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!running || window.empty()) {
    if (running) {
      kill(game, SIGKILL);
      waitpid(game, nullptr, 0);
    }
    FAIL() << "the game did not show its window on " << display.Name() << " and finish its boot ("
           << (running ? "still running" : "it ended with " + other_user::Ended(bootStatus)) << ")\n"
           << ReadFile(log).substr(0, 3000) << "\nXvfb: " << ReadFile(dir / "xvfb.log").substr(0, 2000);
  }
  if (loss == Loss::WindowKilled)
    ASSERT_EQ(RunCommand("DISPLAY=" + display.Name() + " xdotool windowkill " + window).code, 0);
  else
    display.Stop();

  const auto killed = Clock::now();
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(game, &status, WNOHANG)) == 0 && Clock::now() - killed < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
  if (ended == 0) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    FAIL() << "the game still ran 20 s after its window was killed\n" << ReadFile(log).substr(0, 3000);
  }
  const std::string output = ReadFile(log);
  EXPECT_LT(seconds, 2.0) << "the game ended " << seconds << " s after its window was killed";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << output.substr(0, 3000);
  EXPECT_EQ(WEXITSTATUS(status), 0) << output.substr(0, 3000);
  std::size_t lines = 0;
  for (std::size_t at = output.find("connection to the display"); at != std::string::npos;
       at = output.find("connection to the display", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << output.substr(0, 3000);
  EXPECT_EQ(output.find("X connection to"), std::string::npos) << "Xlib's own handler ran\n" << output;
  EXPECT_EQ(output.find("Resource not found"), std::string::npos) << "the game ran with its assets\n" << output;
  const std::string line = LineWith(output, "connection to the display");
  if (kind == Store::Writable) {
    EXPECT_TRUE(line.ends_with(" was lost; the game ends with its progress kept")) << line;
  } else if (kind == Store::Unopenable) {
    EXPECT_NE(line.find(" was lost; the game ends; no progress could be kept: the store could not be opened ("),
              std::string::npos)
        << line;
    EXPECT_TRUE(line.ends_with(")")) << line;
    EXPECT_EQ(line.find("progress kept"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(data + "/progress.db")) << "no store was made in the read-only folder";
    fs::remove_all(dir);
    return;
  } else {
    // The boot's last changes (the properties sent, the screen shown) never reached the file.
    const std::string kept = " was lost; the game ends keeping the progress saved before; ";
    const std::string lost = " value(s) of its last moments could not be saved";
    const std::size_t at = line.find(kept);
    ASSERT_NE(at, std::string::npos) << line;
    ASSERT_TRUE(line.ends_with(lost)) << line;
    const std::string count = line.substr(at + kept.size(), line.size() - lost.size() - at - kept.size());
    EXPECT_TRUE(!count.empty() && count != "0" && count.find_first_not_of("0123456789") == std::string::npos)
        << "a count of the values not saved: " << line;
    EXPECT_EQ(line.find("progress kept"), std::string::npos) << line;
    fs::permissions(data + "/progress.db", fs::perms::owner_read | fs::perms::owner_write);
  }

  EXPECT_EQ(IntegrityCheck(data + "/progress.db"), "ok");
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(data + "/progress.db").status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.GetInt("Coins", 0), 321) << "what was stored before the run";
  if (kind == Store::Writable) {
    EXPECT_EQ(store.GetInt("logSystemState", 0), 1) << "a change made just before the window was killed";
    EXPECT_EQ(store.GetString("last_screen"), "HomeScene") << "a change made just before the window was killed";
  } else {
    EXPECT_FALSE(store.HasKey("logSystemState")) << "a change the read-only store could not take";
  }
  store.Close();
  fs::remove_all(dir);
}

TEST(LostDisplayRun, AWindowKilledFromOutsideOrAnEndedServerEndsTheGameAtOnceWithItsProgressWhole) {
  for (const char* program : {"Xvfb", "xdotool"})
    if (!HasProgram(program))
      GTEST_SKIP() << program << " is not installed (scripts/setup.sh installs xvfb and xdotool): no X server to "
                   << "run the game under";
  struct Case {
    Loss loss;
    Store store;
    const char* name;
  };
  for (const Case& c : {Case{Loss::WindowKilled, Store::Writable, "window killed"},
                        Case{Loss::ServerEnded, Store::Writable, "server ended"},
                        Case{Loss::WindowKilled, Store::ReadOnly, "window killed, store read-only"},
                        Case{Loss::WindowKilled, Store::Unopenable, "window killed, no store could be made"}}) {
    SCOPED_TRACE(c.name);
    LoseTheDisplay(c.loss, c.store);
    if (HasFatalFailure() || IsSkipped()) return;
  }
}

}  // namespace
