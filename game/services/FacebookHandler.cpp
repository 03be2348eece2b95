/*
 * Starts the social SDK if nothing else has, and runs an action after a login that the SDK
 * confirms. The public login methods differ only in the action they give to LogIn: one fetches the
 * avatar, the other hides the button. Each answer arrives later, so the callbacks hold an eng::Ref
 * and look the component up again before touching it.
 */
#include "game/services/FacebookHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/services/FacebookController.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Facebook";

}  // namespace

void FacebookHandler::Awake() {
  if (sdk::Social::IsInitialized()) {
    sdk::Social::ActivateApp();
    return;
  }
  sdk::Social::Init(
      [] {
        // Init's callback carries no result, so the SDK is asked again whether it came up.
        if (sdk::Social::IsInitialized())
          sdk::Social::ActivateApp();
        else
          eng::Log::Info(MODULE, "Failed to Initialize the Facebook SDK");
      },
      &FacebookController::OnHideUnity);
}

void FacebookHandler::LogIn(std::function<void(FacebookHandler&)> loggedIn) {
  eng::Ref<FacebookHandler> self(this);
  sdk::Social::LogInWithReadPermissions(perms, [self, loggedIn = std::move(loggedIn)](const sdk::LoginResult&) {
    FacebookHandler* h = self.Get();
    if (!h) return;
    if (!sdk::Social::IsLoggedIn()) {
      eng::Log::Info(MODULE, "User cancelled login");
      return;
    }
    loggedIn(*h);
  });
}

void FacebookHandler::LoginFaceBook() {
  LogIn([](FacebookHandler& h) { h.GetUserAvatar(); });
}

void FacebookHandler::LoginBtn(eng::GameObject* button) {
  // Kept as a Ref because the button may be destroyed while the login is still open.
  loginBtn = button;
  LogIn([](FacebookHandler& h) {
    if (eng::GameObject* b = h.loginBtn.Get()) b->SetActive(false);
  });
}

void FacebookHandler::GetUserAvatar() {
  if (!sdk::Social::IsLoggedIn()) return;
  eng::Ref<FacebookHandler> self(this);
  sdk::Social::GraphGet("/me/picture?redirect=false", [self](const sdk::GraphResult& reply) {
    // Each failed step just returns, so profilePic keeps the picture it had.
    if (!reply.error.empty() || reply.cancelled || !self.Get()) return;
    const eng::JsonParseResult parsed = eng::Json::Parse(reply.rawJson);
    if (!parsed.ok) return;
    const std::string url = parsed.value["data"]["url"].AsString();
    // The first reply holds only JSON with the address under data.url; the image itself needs this
    // second request.
    sdk::Social::DownloadPicture(url, [self](const sdk::Picture& picture) {
      if (FacebookHandler* h = self.Get()) h->profilePic = picture;
    });
  });
}

}  // namespace game
