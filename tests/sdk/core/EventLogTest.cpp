// The local event file: whole lines only (after a refused write, after a crash mid-line, under a file-size
// limit), a warning once per failure and the waiting lines written once space is back, rotation at the cap,
// the run mark on every line, and no identifying value in the clear.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("eventlog-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    path = (dir / "events.jsonl").string();
    EventLog::SetWriteFunction({});
    EventLog::SetMaxFileBytes(EventLog::DEFAULT_MAX_FILE_BYTES);
    EventLog::Clear();
  }
  void TearDown() override {
    EventLog::Open("");
    EventLog::SetWriteFunction({});
    EventLog::SetMaxFileBytes(EventLog::DEFAULT_MAX_FILE_BYTES);
    EventLog::Clear();
    fs::remove_all(dir);
  }

  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every line of the file, each of which must be a whole JSON object ended by a newline.
  static std::vector<nlohmann::json> Parsed(const std::string& file) {
    const std::string text = Read(file);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends in a partial line";
    std::vector<nlohmann::json> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
      EXPECT_TRUE(parsed.is_object()) << "not a whole line: " << line;
      lines.push_back(parsed);
    }
    return lines;
  }
  static std::vector<std::string> Names(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> names;
    for (const auto& line : lines) names.push_back(line.value("name", ""));
    return names;
  }
  static void Event(const std::string& name) { EventLog::Write("analytics", "event", {{"name", name}}); }

  fs::path dir;
  std::string path;
};

TEST_F(EventLogTest, EachLineCarriesTheRunItsNumberAndItsTime) {
  ASSERT_TRUE(EventLog::Open(path));
  Event("a");
  Event("b");
  const std::vector<nlohmann::json> lines = Parsed(path);
  ASSERT_EQ(lines.size(), 2u);
  // UTC, ISO 8601 with milliseconds: "2026-12-19T10:57:01.123Z" ('9' stands for any digit).
  const auto utc = [](const std::string& time) {
    const std::string shape = "9999-99-99T99:99:99.999Z";
    if (time.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
      if (shape[i] == '9' ? !std::isdigit(static_cast<unsigned char>(time[i])) : time[i] != shape[i]) return false;
    return true;
  };
  for (const auto& line : lines) {
    EXPECT_EQ(line["run"], EventLog::RunId());
    EXPECT_TRUE(utc(line["time"].get<std::string>())) << line["time"];
    EXPECT_EQ(line["service"], "analytics");
  }
  EXPECT_EQ(lines[1]["seq"].get<long long>(), lines[0]["seq"].get<long long>() + 1);
  EXPECT_FALSE(EventLog::RunId().empty());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "readable by its owner only";
}

// An earlier build wrote the file through a stream under a umask of 022: the file and its rotated copy were
// 0644, and they are the owner's only once the log opens them; the folder it makes is the owner's only.
TEST_F(EventLogTest, AFileAndItsRotatedCopyLeftReadableByOthersBecomeTheOwnersOnly) {
  fs::create_directories(dir);
  std::ofstream(path) << "{\"seq\":1}\n";
  std::ofstream(path + ".1") << "{\"seq\":1}\n";
  fs::permissions(path, fs::perms(0644));
  fs::permissions(path + ".1", fs::perms(0644));
  ASSERT_TRUE(EventLog::Open(path));
  const auto mode = [](const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
  };
  EXPECT_EQ(mode(path), 0600);
  EXPECT_EQ(mode(path + ".1"), 0600);
  Event("after");
  EXPECT_EQ(Parsed(path).size(), 2u) << "the lines are kept";

  const fs::path made = dir / "made" / "events.jsonl";
  ASSERT_TRUE(EventLog::Open(made.string()));
  EXPECT_EQ(mode(made.parent_path()), 0700);
}

TEST_F(EventLogTest, APartialLineLeftByACrashIsDroppedAndNotGluedToTheNext) {
  struct Case {
    const char* left;
    std::size_t whole;  // lines of `left` that are whole
  };
  for (const Case& c : {Case{"{\"seq\":1,\"name\":\"old\"}\n{\"seq\":2,\"na", 1}, Case{"{\"seq\":7,\"na", 0},
                        Case{"{\"seq\":1,\"name\":\"old\"}\n", 1}, Case{"", 0}}) {
    fs::create_directories(dir);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.left;
    ASSERT_TRUE(EventLog::Open(path));
    Event("next");
    const std::vector<nlohmann::json> lines = Parsed(path);
    ASSERT_EQ(lines.size(), c.whole + 1) << c.left;
    EXPECT_EQ(lines.back()["name"], "next") << c.left;
    EventLog::Open("");
  }
}

TEST_F(EventLogTest, ARefusedWriteLeavesNoPartLineWarnsOnceAndTheLinesFollowWhenSpaceIsBack) {
  // How the disk refuses: at once, or after taking part of the line.
  struct Case {
    const char* name;
    int error;
    long takes;  // bytes a refused write still takes before it fails
  };
  for (const Case& c : {Case{"full disk", ENOSPC, 0}, Case{"full disk mid-line", ENOSPC, 7},
                        Case{"file-size limit mid-line", EFBIG, 12}, Case{"quota", EDQUOT, 0}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    ASSERT_TRUE(EventLog::Open(path));
    Event("before");
    bool full = true;
    EventLog::SetWriteFunction([&](int fd, const void* data, std::size_t size) -> long {
      if (!full) return static_cast<long>(::write(fd, data, size));
      static thread_local bool tookPart = false;
      if (c.takes > 0 && !tookPart) {
        tookPart = true;
        return static_cast<long>(::write(fd, data, std::min<std::size_t>(size, static_cast<std::size_t>(c.takes))));
      }
      tookPart = false;
      errno = c.error;
      return -1;
    });
    eng::LogCapture log;
    Event("while_full_1");
    Event("while_full_2");
    Event("while_full_3");
    EXPECT_EQ(Names(Parsed(path)), std::vector<std::string>{"before"}) << "nothing partial was left";
    EXPECT_EQ(EventLog::PendingLines(), 3u);
    EXPECT_EQ(log.Count("cannot take more lines", eng::LogLevel::Warning), 1) << "one warning per failure";
    full = false;
    Event("after");
    EXPECT_EQ(Names(Parsed(path)),
              (std::vector<std::string>{"before", "while_full_1", "while_full_2", "while_full_3", "after"}));
    EXPECT_EQ(EventLog::PendingLines(), 0u);
    EXPECT_TRUE(log.Contains("takes lines again"));
    EventLog::SetWriteFunction({});
    EventLog::Open("");
  }
}

TEST_F(EventLogTest, UnderARealFileSizeLimitOnlyWholeLinesAreWrittenAndTheRestFollowsLater) {
  // A child process under RLIMIT_FSIZE (SIGXFSZ ignored, so the write fails with EFBIG instead of killing
  // it): the limit falls in the middle of a line; then the limit is lifted and more lines are written.
  constexpr int BEFORE = 40, AFTER = 5;
  constexpr rlim_t LIMIT = 2000;
  Background::WaitIdle();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t hard = limit.rlim_max;
    limit.rlim_cur = LIMIT;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    int code = 0;
    {
      eng::LogCapture log;
      if (!EventLog::Open(path)) ::_exit(11);
      for (int i = 0; i < BEFORE; ++i) Event("line_" + std::to_string(i));
      if (EventLog::PendingLines() == 0) code |= 1;                            // the limit was never reached
      if (log.Count("cannot take more lines", eng::LogLevel::Warning) != 1) code |= 2;
      limit.rlim_cur = hard;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(12);
      for (int i = BEFORE; i < BEFORE + AFTER; ++i) Event("line_" + std::to_string(i));
      if (EventLog::PendingLines() != 0) code |= 4;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: never limited, 2: not one warning, 4: lines still waiting";
  const std::vector<nlohmann::json> lines = Parsed(path);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(BEFORE + AFTER)) << "every line, once, whole";
  for (int i = 0; i < BEFORE + AFTER; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)]["name"], "line_" + std::to_string(i));
}

TEST_F(EventLogTest, AtItsCapTheFileIsMovedAsideAndANewOneStarts) {
  constexpr std::uint64_t CAP = 1500;
  EventLog::SetMaxFileBytes(CAP);
  ASSERT_TRUE(EventLog::Open(path));
  constexpr int LINES = 60;
  for (int i = 0; i < LINES; ++i) Event("line_" + std::to_string(i));
  ASSERT_TRUE(fs::exists(EventLog::RotatedPath()));
  EXPECT_LE(fs::file_size(path), CAP);
  EXPECT_LE(fs::file_size(EventLog::RotatedPath()), CAP);
  EXPECT_FALSE(fs::exists(path + ".2")) << "one older file is kept";
  std::vector<nlohmann::json> lines = Parsed(EventLog::RotatedPath());
  for (const auto& line : Parsed(path)) lines.push_back(line);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back()["name"], "line_" + std::to_string(LINES - 1)) << "the newest line is in the file";
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i]["seq"].get<long long>(), lines[i - 1]["seq"].get<long long>() + 1) << "no gap between the files";
  // A file already past the cap when opened (an earlier run with a larger cap) is moved aside at the first line.
  EventLog::Open("");
  std::ofstream(path, std::ios::binary | std::ios::app) << std::string(CAP, 'x') << '\n';
  ASSERT_TRUE(EventLog::Open(path));
  Event("first_of_the_run");
  EXPECT_EQ(Names(Parsed(path)), std::vector<std::string>{"first_of_the_run"});
}

TEST_F(EventLogTest, IdentifyingValuesAreRedactedWhereverTheyAre) {
  ASSERT_TRUE(EventLog::Open(path));
  EventLog::Write("analytics", "event",
                  {{"name", "paid_ad_impression"},
                   {"params", {{"fb_instance_id", "fid-0123456789"}, {"ad_format", "rewarded"}}}});
  EventLog::Write("attribution", "event",
                  {{"name", "x"}, {"values", nlohmann::ordered_json::array({{{"advertising_id", "gaid-42"}}})}});
  EventLog::Write("social", "login", {{"access_token", "tok-secret"}, {"result", "logged_in"}});
  const std::string text = Read(path);
  for (const char* secret : {"fid-0123456789", "gaid-42", "tok-secret"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  const std::vector<nlohmann::json> lines = Parsed(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["params"]["fb_instance_id"], EventLog::REDACTED);
  EXPECT_EQ(lines[0]["params"]["ad_format"], "rewarded") << "other values are kept";
  EXPECT_EQ(EventLog::Lines().front()["params"]["fb_instance_id"], EventLog::REDACTED) << "the memory copy too";
}

}  // namespace
}  // namespace sdk
