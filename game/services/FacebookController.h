#pragma once
// The social SDK as a kernel service: Register initialises the SDK (or, when it is up already, reports the
// app activation) and counts as initialised once the SDK is; login and logout report through callbacks that
// a login backend attaches. While the SDK's screens cover the game the time scale is 0. The access token is
// handed to the callbacks only, never logged. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "game/services/BaseService.h"
#include "sdk/social/Social.h"

namespace game {

class FacebookController : public BaseService {
 public:
  bool login = false;
  std::function<void(const std::string& token)> loggedReadyCallback;
  std::function<void(const std::string& token)> onLoggingCallback;
  std::function<void()> loggedOutCallback;
  std::function<void(bool loggedIn)> loggedEvent;

  void Register() override;
  void LoginWithFacebook();
  void LogOut();
  void CheckPlayFab();

  // The SDK's screens cover the game (false) or give it back (true).
  static void OnHideUnity(bool isGameShown);

 private:
  void OnInit();
  eng::RoutineHandle logoutCheck_;
  sdk::LoginResult result_;
};

}  // namespace game
