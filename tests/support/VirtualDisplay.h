#pragma once
// A virtual X server (Xvfb) for tests that need a real display: the game's window under a display cut from
// outside, or a window whose pixels are read back from the server.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/BubbleRun.h"

// The whole of a file, "" when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool HasProgram(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1").code == 0;
}

// A virtual X server on a display number it picks itself (so that runs side by side never meet), ended with
// the test (and with the test's process, should that be killed).
class VirtualDisplay {
 public:
  // Starts one that takes clients, a few tries at most; "" once it does, else why not (with what Xvfb said,
  // which goes to `log`).
  std::string Start(const std::string& log) {
    std::string why;
    for (int attempt = 0; attempt < 3; ++attempt) {
      why = TryStart(log);
      if (why.empty()) return {};
      Stop();
    }
    return why + ": " + ReadFile(log).substr(0, 1000);
  }
  ~VirtualDisplay() { Stop(); }
  // Ends the server, and with it every client's connection.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& Name() const { return name_; }

 private:
  std::string TryStart(const std::string& log) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "no pipe";
    pid_ = fork();
    if (pid_ < 0) return "cannot fork";
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(pipeFds[0]);
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      const std::string fd = std::to_string(pipeFds[1]);
      // -noreset: by default the server resets when its last client leaves (the check below, or a probe of the
      // game's), and a client connecting during the reset is refused.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    // Xvfb writes the display's number once it has chosen it.
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      if (poll(&wait, 1, 200) <= 0) continue;
      char buf[32];
      const ssize_t n = read(pipeFds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (number.find('\n') == std::string::npos) return "Xvfb did not start a display";
    name_ = ":" + number.substr(0, number.find('\n'));
    // A client of its own must get in before the game is started on it.
    while (std::chrono::steady_clock::now() < until) {
      if (waitpid(pid_, nullptr, WNOHANG) != 0) {
        pid_ = -1;
        return "Xvfb ended on " + name_;
      }
      if (RunCommand("DISPLAY=" + name_ + " xdotool getdisplaygeometry >/dev/null 2>&1").code == 0) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "Xvfb on " + name_ + " takes no client";
  }

  pid_t pid_ = -1;
  std::string name_;
};
