/*
 * Turns the social SDK's state into callbacks held in public fields, each tested before it is
 * called, so an owner may leave some empty. Register leads to the ready report directly or through
 * OnInit once Init answers, while LogOut hands over to a polling routine that reports the end of
 * the session. Callbacks that need the object hold an eng::Ref and do nothing once it is gone.
 */
#include "game/services/FacebookController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/services/UIDebugLog.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Facebook";

// Asks again every 0.1 s of real time until the SDK has dropped the login, so both logout
// callbacks run only after IsLoggedIn is false.
eng::Routine ConfirmLogout(eng::Ref<FacebookController> self) {
  while (sdk::Social::IsLoggedIn()) co_await eng::WaitRealtime(0.1);
  if (FacebookController* c = self.Get()) {
    if (c->loggedEvent) c->loggedEvent(false);
    if (c->loggedOutCallback) c->loggedOutCallback();
  }
}

}  // namespace

void FacebookController::OnHideUnity(bool isGameShown) { eng::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void FacebookController::Register() {
  if (!sdk::Social::IsInitialized()) {
    eng::Ref<FacebookController> self(this);
    sdk::Social::Init(
        [self] {
          if (FacebookController* c = self.Get()) c->OnInit();
        },
        &FacebookController::OnHideUnity);
    return;
  }
  sdk::Social::ActivateApp();
  SetInitialized(true);
  if (login) CheckPlayFab();
}

void FacebookController::OnInit() {
  if (sdk::Social::IsInitialized()) {
    sdk::Social::ActivateApp();
    SetInitialized(true);
    CheckPlayFab();
    return;
  }
  // An empty token is also what CheckPlayFab passes when nobody is logged in, so a listener cannot
  // tell the two cases apart.
  if (loggedReadyCallback) loggedReadyCallback("");
  eng::Log::Info(MODULE, "Failed to Initialize the Facebook SDK");
}

void FacebookController::CheckPlayFab() {
  if (!loggedReadyCallback) return;
  loggedReadyCallback(sdk::Social::IsLoggedIn() ? sdk::Social::AccessToken() : std::string());
}

void FacebookController::LoginWithFacebook() {
  eng::Log::Info(MODULE, "LoginWithFacebook");
  AdsManager::AppLeaving = true;
  eng::Ref<FacebookController> self(this);
  sdk::Social::LogInWithReadPermissions({"public_profile"}, [self](const sdk::LoginResult& result) {
    FacebookController* c = self.Get();
    if (!c) return;
    // Any outcome that leaves the SDK without a login ends here, and neither login callback runs.
    if (!sdk::Social::IsLoggedIn()) {
      UIDebugLog::Log("User cancelled login", LogType::Service);
      return;
    }
    if (c->loggedEvent) c->loggedEvent(true);
    c->result_ = result;
    UIDebugLog::Log("the social login completed", LogType::Service);
    if (c->onLoggingCallback) c->onLoggingCallback(sdk::Social::AccessToken());
  });
}

void FacebookController::LogOut() {
  eng::Log::Info(MODULE, "LogOut");
  if (!sdk::Social::IsLoggedIn()) return;
  sdk::Social::LogOut();
  // A second logout replaces the running poll, so the callbacks are not run by two routines.
  if (logoutCheck_) StopRoutine(logoutCheck_);
  logoutCheck_ = StartRoutine(ConfirmLogout(eng::Ref<FacebookController>(this)));
}

}  // namespace game
