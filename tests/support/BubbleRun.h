#pragma once
// Runs the built executable headless with `args` and reads back the snapshot it writes to `dump` at exit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Json.h"

inline eng::JsonValue RunBubbleForDump(const std::string& args, const std::filesystem::path& dump) {
  const std::string cmd = std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless " + args + " --dump " +
                          dump.string() + " > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::ifstream in(dump);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const eng::JsonParseResult parsed = eng::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text.substr(0, 200);
  return parsed.value;
}
