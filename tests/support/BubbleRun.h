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
