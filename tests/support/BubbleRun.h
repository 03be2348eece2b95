#pragma once
// Runs the built programs from tests: a shell command with its exit code and what it printed, and the executable
// headless with the snapshot it writes to `dump` at exit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"

struct RunResult {
  int code;  // the exit code; -1 when the command could not run or did not exit
  std::string output;
};

// Runs `cmd` through the shell and reads what it writes to its standard output.
inline RunResult RunCommand(const std::string& cmd) {
  RunResult r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The snapshot a run wrote with --dump, parsed (a failure to read or parse it fails the test).
inline eng::JsonValue ReadDump(const std::filesystem::path& dump) {
  std::ifstream in(dump);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const eng::JsonParseResult parsed = eng::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text.substr(0, 200);
  return parsed.value;
}

inline eng::JsonValue RunBubbleForDump(const std::string& args, const std::filesystem::path& dump) {
  const std::string cmd = std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless " + args + " --dump " +
                          dump.string() + " > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  return ReadDump(dump);
}

// Runs the executable headless with its wall clock set by faketime to `moment` ("YYYY-MM-DD HH:MM:SS", local
// time; the clock runs on from there) and `args`; the snapshot it writes to `dump` at exit.
inline eng::JsonValue RunBubbleAtClock(const std::string& moment, const std::string& args,
                                       const std::filesystem::path& dump) {
  // faketime preloads its library, which a sanitizer build would refuse to start with ahead of its own
  // runtime; the two intercept different calls, so the order does not matter here. The frames keep the
  // monotonic clock.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string cmd = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":verify_asan_link_order=0' " +
                          "FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '@" + moment + "' " +
                          std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless " + args + " --dump " +
                          dump.string() + " > /dev/null 2>&1";
  const RunResult run = RunCommand(cmd);
  EXPECT_EQ(run.code, 0) << cmd;
  return ReadDump(dump);
}

// Writes the store of a data folder past its first run whose "level" and "BestLevelFinish" are `level` and `best`.
inline void WriteProgressStore(const std::filesystem::path& dataDir, int level, int best) {
  std::filesystem::create_directories(dataDir);
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open((dataDir / "progress.db").string()).status, eng::OpenStatus::Ok);
  store.SetInt("is_firt_open_app", 1);
  store.SetInt("level", level);
  store.SetInt("BestLevelFinish", best);
  store.Close();
}
