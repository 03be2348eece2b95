/*
 * Answers what the game asks about its machine, mostly by trying an environment variable first,
 * then the system or a fixed default. The variables are read anew on each call. The reachability
 * override, the last address and the quit request live in file-level state shared by the static
 * methods.
 */
#include "engine/platform/Device.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"

namespace eng {
namespace {
std::optional<NetworkReachability> g_reachability;
std::string g_lastUrl;
bool g_quit = false;
}  // namespace

int Device::SystemMemoryMB() {
  if (const char* env = std::getenv("BUBBLE_MEMORY_MB")) {
    const int mb = std::atoi(env);
    // atoi gives 0 for text that is not a number, so such a setting falls through to the system's
    // figure.
    if (mb > 0) return mb;
  }
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 1024;
  // Widened before multiplying, since the byte count can pass 32 bits: 2097152 pages of 4096 bytes
  // give 8192 MB.
  return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

NetworkReachability Device::Reachability() {
  // A value set in code wins over the environment.
  if (g_reachability) return *g_reachability;
  if (const char* env = std::getenv("BUBBLE_REACHABILITY")) {
    if (std::strcmp(env, "none") == 0) return NetworkReachability::NotReachable;
    if (std::strcmp(env, "carrier") == 0) return NetworkReachability::ViaCarrierDataNetwork;
  }
  return NetworkReachability::ViaLocalAreaNetwork;
}

void Device::SetReachability(NetworkReachability r) { g_reachability = r; }

std::string Device::ApplicationId() {
  const char* env = std::getenv("BUBBLE_APP_ID");
  return env && *env ? env : "com.bubble.shooter";
}

int Device::RefreshRate() {
  constexpr int DEFAULT_RATE = 60;
  if (const char* env = std::getenv("BUBBLE_REFRESH_RATE")) {
    const int rate = std::atoi(env);
    if (rate > 0) return rate;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return DEFAULT_RATE;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return DEFAULT_RATE;
  return mode.refresh_rate;
}

bool Device::OpenURL(const std::string& url) {
  // Stored before the check, so a refused address is remembered too.
  g_lastUrl = url;
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Warning("device", "refused to open a non-web address");
    return false;
  }
  Log::Info("device", "open url " + url);
  // Reports success without launching anything; even an empty value counts as set.
  if (std::getenv("BUBBLE_NO_URL_OPEN")) return true;
  return SDL_OpenURL(url.c_str()) == 0;
}

const std::string& Device::LastOpenedURL() { return g_lastUrl; }
void Device::Quit() { g_quit = true; }
bool Device::QuitRequested() { return g_quit; }
void Device::ClearQuit() { g_quit = false; }

}  // namespace eng
