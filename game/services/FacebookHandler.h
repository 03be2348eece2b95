#pragma once
// The game's own social-login component, held by the services holder (QBLib::facebookHandler): it makes
// sure the SDK is up, logs in with the game's read permissions, and fetches the player's profile picture.
// Login, the picture and the button are reached only when a screen asks for them. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/social/Social.h"

namespace game {

class FacebookHandler : public eng::Component {
 public:
  std::vector<std::string> perms{"public_profile", "email", "user_friends"};
  eng::Ref<eng::GameObject> loginBtn;
  // The downloaded picture (empty until one arrived).
  sdk::Picture profilePic;

  void LoginFaceBook();
  void LoginBtn(eng::GameObject* button);
  void GetUserAvatar();

 protected:
  void Awake() override;

 private:
  // Logs in with `perms`; `loggedIn` runs when the SDK then reports a login.
  void LogIn(std::function<void(FacebookHandler&)> loggedIn);
};

}  // namespace game
