#pragma once
// Tests of what file modes forbid (a store that can be read but not written, a folder nothing can be made in):
// modes do not bind root, so a test running as root gives its rights up to user 65534 ("nobody") in a child
// process for the part that must meet them. That user reaches only what every user may, which the clone need not
// be (root's home folder is 0700): a run of the game as that user runs a copy of it in a folder every user can
// reach (GameCopy), and a child that cannot reach what it needs says so ("user 65534 cannot reach <path>")
// instead of failing further on without a word.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace other_user {

inline constexpr uid_t UID = 65534;
inline constexpr gid_t GID = 65534;

// Whether this process must give its rights up for file modes to bind it.
inline bool Needed() { return ::geteuid() == 0; }

// In a child: drops every group and becomes the user, for good. False when it cannot.
inline bool Become() { return ::setgroups(0, nullptr) == 0 && ::setgid(GID) == 0 && ::setuid(UID) == 0; }

// Who this process is, for a message: "user 65534" or "user <uid>".
inline std::string Who() { return "user " + std::to_string(::geteuid()); }

// As this process is: "" when every folder above `path` can be searched and `path` itself allows `mode` (the
// modes of access(2): R_OK, W_OK, X_OK, or F_OK for being there), else "user N cannot reach <path>: <the first
// folder or file refused>: <why>".
inline std::string ReachProblem(const std::filesystem::path& path, int mode = F_OK) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec).lexically_normal();
  fs::path walked = whole.root_path();
  for (const fs::path& part : whole.relative_path()) {
    if (::access(walked.c_str(), X_OK) != 0)
      return Who() + " cannot reach " + path.string() + ": " + walked.string() + ": " + std::strerror(errno);
    walked /= part;
  }
  if (::access(whole.c_str(), mode) != 0)
    return Who() + " cannot reach " + path.string() + ": " + std::strerror(errno);
  return {};
}

// A path and the access a run needs to it (ReachProblem's `mode`).
struct Need {
  std::filesystem::path path;
  int mode = F_OK;
};

// What a run of a program needs besides its arguments.
struct RunSpec {
  std::vector<std::string> argv;    // the program first
  std::filesystem::path log;        // its standard output and error (made 0644, so the test reads it as root)
  std::filesystem::path cwd;        // where it runs; "" to stay where the test is
  std::vector<std::string> env;     // NAME=VALUE, set over the test's environment; a bare NAME is unset
  bool asOther = false;             // as user 65534 (when Needed)
  std::vector<Need> needs;          // what it must reach, checked before it starts
  int deathSignal = SIGKILL;        // sent to it should the test's process end first
};

// Starts the run in a child and returns its pid (-1 when no child could be made). The child becomes the user
// when asked (and Needed), checks that it can reach its program, its folder and every need, and only then
// starts the program. When it cannot, the log holds the one line that says why and the child exits with 126;
// a program that does not start writes why and exits with 127.
inline pid_t Spawn(const RunSpec& run) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open(run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) ::_exit(125);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(out, STDERR_FILENO);
  const auto refuse = [](int code, const std::string& why) {
    const std::string line = why + "\n";
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) ::_exit(code);
    ::_exit(code);
  };
  if (run.asOther && Needed() && !Become()) refuse(126, "cannot become user 65534: " + std::string(std::strerror(errno)));
  // After the change of user, which clears it.
  ::prctl(PR_SET_PDEATHSIG, run.deathSignal);
  std::vector<Need> needs = run.needs;
  needs.push_back({run.argv.at(0), X_OK});
  if (!run.cwd.empty()) needs.push_back({run.cwd, X_OK});
  for (const Need& need : needs)
    if (const std::string why = ReachProblem(need.path, need.mode); !why.empty()) refuse(126, why);
  if (!run.cwd.empty() && ::chdir(run.cwd.c_str()) != 0) refuse(126, "cannot enter " + run.cwd.string());
  for (const std::string& entry : run.env) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos)
      ::unsetenv(entry.c_str());
    else
      ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
  }
  std::vector<char*> args;
  for (const std::string& a : run.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  refuse(127, "cannot start " + run.argv[0] + ": " + std::strerror(errno));
  return -1;
}

// What a finished child's wait status says, for a failure message: "exit code N" or "signal N".
inline std::string Ended(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// The game as any user can run it: the executable (hard-linked, or copied where it cannot be) and its assets in
// a folder of their own, and the sanitizers' suppression files the environment names, so that a run as user
// 65534 never depends on the mode of the folder the clone lives in. The folder and every one above it must be
// searchable by every user (the temporary folder is).
class GameCopy {
 public:
  // Makes the copy in `dir` (made 0755 if missing): "" once it is made, else why not.
  std::string Make(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms(0755), ec);
    if (ec) return "cannot make " + dir.string() + ": " + ec.message();
    dir_ = dir;
    program_ = dir / "bubble";
    fs::remove(program_, ec);
    fs::create_hard_link(fs::path(BUBBLE_TEST_BIN_DIR) / "bubble", program_, ec);
    if (ec) fs::copy_file(fs::path(BUBBLE_TEST_BIN_DIR) / "bubble", program_, ec);
    if (ec) return "cannot copy the game into " + dir.string() + ": " + ec.message();
    // Every user runs it (a hard link shares the build's file, whose mode this is then too).
    fs::permissions(program_, fs::perms(0755), ec);
    const fs::path assets = dir / "assets";
    fs::remove_all(assets, ec);
    fs::copy(BUBBLE_ASSET_DIR, assets, fs::copy_options::recursive, ec);
    if (ec) return "cannot copy the assets into " + dir.string() + ": " + ec.message();
    // Copies are made with the test's umask; every user must read them.
    for (fs::recursive_directory_iterator it(assets, ec), end; !ec && it != end; it.increment(ec))
      fs::permissions(it->path(), it->is_directory() ? fs::perms(0755) : fs::perms(0644), ec);
    fs::permissions(assets, fs::perms(0755), ec);
    if (ec) return "cannot open the assets' copy to every user: " + ec.message();
    // The user's own home folder may not be reachable: its home is the copy's folder.
    env_ = {"BUBBLE_ASSETS=" + assets.string(), "HOME=" + dir.string()};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
      const char* value = std::getenv(name);
      if (value == nullptr) continue;
      std::string options = value;
      if (const std::string why = CopySuppressions(name, options); !why.empty()) return why;
      env_.push_back(std::string(name) + "=" + options);
    }
    return {};
  }
  // Makes `run` (of the game, its program first) a run of the copy: its program, its folder to run in, the
  // environment that points the game and the sanitizers at the copy, and the assets among what it must reach.
  void Use(RunSpec& run) const {
    run.argv.at(0) = program_.string();
    run.cwd = dir_;
    run.env.insert(run.env.end(), env_.begin(), env_.end());
    run.needs.push_back({dir_ / "assets", R_OK | X_OK});
  }

 private:
  // Points a sanitizer's "suppressions=FILE" at a copy of FILE beside the game.
  std::string CopySuppressions(const std::string& name, std::string& options) {
    namespace fs = std::filesystem;
    const std::string key = "suppressions=";
    const std::size_t at = options.find(key);
    if (at == std::string::npos || (at > 0 && options[at - 1] != ':' && options[at - 1] != ' ')) return {};
    const std::size_t from = at + key.size();
    const std::size_t end = options.find_first_of(": ", from);
    const fs::path file = options.substr(from, end == std::string::npos ? std::string::npos : end - from);
    const fs::path copy = dir_ / (name + ".supp");
    std::error_code ec;
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + file.string() + " (named in $" + name + "): " + ec.message();
    fs::permissions(copy, fs::perms(0644), ec);
    options.replace(from, file.string().size(), copy.string());
    return {};
  }

  std::filesystem::path dir_, program_;
  std::vector<std::string> env_;
};

}  // namespace other_user
