// The asset tools answer --help with their usage and refuse what they do not take, writing nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

// Runs `tool` from the empty folder `cwd`, so that anything it would write lands there.
RunResult Execute(const fs::path& cwd, const std::string& tool, const std::string& args) {
  const std::string cmd = "cd '" + cwd.string() + "' && " + std::string(BUBBLE_TEST_BIN_DIR) + "/" + tool + " " + args + " 2>&1";
  return RunCommand(cmd);
}

TEST(ToolsRun, HelpAndUnknownOptionsWriteNothing) {
  const fs::path cwd = fs::temp_directory_path() / ("tools-run-" + std::to_string(::getpid()));
  for (const char* tool : {"artgen", "levelgen", "soundgen"}) {
    fs::remove_all(cwd);
    fs::create_directories(cwd);
    RunResult help = Execute(cwd, tool, "--help");
    EXPECT_EQ(help.code, 0) << tool << help.output;
    EXPECT_EQ(help.output.rfind(std::string(tool) + " [ASSET_DIR]\n", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("  ASSET_DIR "), std::string::npos) << help.output;
    RunResult unknown = Execute(cwd, tool, "--out x");
    EXPECT_EQ(unknown.code, 2) << tool;
    EXPECT_EQ(unknown.output, std::string(tool) + ": unknown option --out (see --help)\n");
    RunResult two = Execute(cwd, tool, "a b");
    EXPECT_EQ(two.code, 2) << tool;
    EXPECT_EQ(two.output, std::string(tool) + ": unexpected argument 'b' (see --help)\n");
    EXPECT_TRUE(fs::is_empty(cwd)) << tool << " wrote into its working folder";
  }
  fs::remove_all(cwd);
}

}  // namespace
