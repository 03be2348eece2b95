#pragma once
// Stand-in of the social SDK: initialisation (with the callback that tells the game when the SDK's own
// screens cover it), app activation, login with read permissions, logout, the access token, a Graph GET and
// the download of a picture it names. Answers come on the main thread, from the stand-in's thread. By default
// the SDK initialises, nobody is logged in and a login is cancelled by the user. The access token is never
// written to the event file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

struct LoginResult {
  bool cancelled = false;
  std::string error;
};

struct GraphResult {
  bool cancelled = false;
  std::string error;
  std::string rawJson;  // the reply body, e.g. {"data":{"url":"..."}}
};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

class Social {
 public:
  struct Script {
    bool initSucceeds = true;
    bool loginSucceeds = false;  // false: the user cancels the login screen
    std::string loginError;      // a login that fails with this error (wins over success)
    std::string token = "stand-in-token";
    std::string graphError;
    bool graphCancelled = false;
    std::string pictureUrl = "https://graph.stand-in/picture.png";
    double delaySeconds = 0;
  };

  static bool IsInitialized();
  // `initDone` runs once the SDK has tried to initialise; `onHideUnity(isGameShown)` whenever its screens
  // cover the game (false) or give it back (true).
  static void Init(std::function<void()> initDone, std::function<void(bool isGameShown)> onHideUnity);
  static void ActivateApp();
  static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                       std::function<void(const LoginResult&)> done);
  static void LogOut();
  static bool IsLoggedIn();
  static std::string AccessToken();
  static void GraphGet(const std::string& path, std::function<void(const GraphResult&)> done);
  static void DownloadPicture(const std::string& url, std::function<void(const Picture&)> done);

  static void SetScript(Script script);
  static int ActivationCount();
  static std::vector<std::string> LastPermissions();
  static void Reset();
};

}  // namespace sdk
