#include "sdk/analytics/Installations.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <random>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"

namespace sdk {
namespace {

constexpr std::size_t ID_LENGTH = 22;
constexpr char ALPHABET[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";

struct InstallState {
  std::mutex mutex;
  Installations::Script script;
  std::string folder;  // the data folder the id below belongs to
  std::string id;
};

InstallState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new InstallState;
  return *state;
}

std::string NewId() {
  std::random_device device;
  std::mt19937 random(device());
  std::string id;
  for (std::size_t i = 0; i < ID_LENGTH; ++i) id += ALPHABET[random() % 64];
  return id;
}

bool Valid(const std::string& id) {
  return id.size() == ID_LENGTH &&
         id.find_first_not_of(std::string_view(ALPHABET, sizeof ALPHABET - 1)) == std::string::npos;
}

// Writes the id beside the player's data, whole or not at all (a new file moved over the old one), readable
// by its owner only.
bool Save(const std::string& path, const std::string& id) {
  std::error_code ec;
  eng::Files::MakeFolder(std::filesystem::path(path).parent_path().string());
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A new file left by a run that stopped mid-save keeps its mode through O_TRUNC: it must not carry the id
  // readable by others.
  const bool written = eng::Files::MakePrivate(fd, temp).empty() &&
                       ::write(fd, id.data(), id.size()) == static_cast<ssize_t>(id.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (written) std::filesystem::rename(temp, path, ec);
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// The install's id: the one kept in `folder`, else a new one, kept there from now on. Worker thread, under
// the state's lock.
const std::string& InstallId(InstallState& s, const std::string& folder) {
  if (!s.id.empty() && s.folder == folder) return s.id;
  s.folder = folder;
  const std::string path = folder + "/" + Installations::ID_FILE;
  const std::optional<std::string> kept = std::filesystem::exists(path) ? eng::Files::ReadLimited(path, 256)
                                                                        : std::nullopt;
  if (kept && Valid(*kept)) {
    // Kept by an earlier build that may have left it readable by others.
    if (const std::string why = eng::Files::MakePrivate(path); !why.empty()) eng::Log::Warning("sdk", why);
    s.id = *kept;
    return s.id;
  }
  s.id = NewId();
  if (!Save(path, s.id))
    eng::Log::Warning("sdk", "the installation id cannot be kept in " + folder + "; the next run makes a new one");
  return s.id;
}

}  // namespace

void Installations::GetIdAsync(std::function<void(const IdResult&)> done) {
  Background::Run([done = std::move(done), folder = eng::Paths::UserDataDir()] {
    IdResult result;
    double delay = 0;
    {
      std::lock_guard lock(State().mutex);
      const Script& s = State().script;
      delay = s.outcome.delaySeconds;
      result.status = s.outcome.status;
      if (result.status == TaskStatus::Faulted) {
        result.errors.emplace_back(s.outcome.errorCode, s.outcome.error);
        result.errors.insert(result.errors.end(), s.innerErrors.begin(), s.innerErrors.end());
      } else if (result.status == TaskStatus::Completed) {
        result.id = s.id.empty() ? InstallId(State(), folder) : s.id;
      }
    }
    EventLog::Write("installations", "get_id",
                    {{"status", result.status == TaskStatus::Completed   ? "completed"
                                : result.status == TaskStatus::Cancelled ? "cancelled"
                                                                         : "faulted"}});
    Background::ToMain(delay, [done, result] {
      if (done) done(result);
    });
  });
}

void Installations::SetScript(Script script) {
  std::lock_guard lock(State().mutex);
  State().script = std::move(script);
}

void Installations::Reset() {
  std::lock_guard lock(State().mutex);
  State().script = {};
  State().folder.clear();
  State().id.clear();
}

}  // namespace sdk
