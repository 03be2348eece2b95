/*
 * Plays the social service from a script, without any network. Most calls queue a background job
 * that works out a result from the script, updates the mutex-guarded state where needed, writes an
 * event line and posts the answer to the main thread. Callbacks run with the mutex released,
 * because it is not recursive and a callback may call back into this class. The handler given to
 * Init is kept and later used by the login.
 */
#include "sdk/social/Social.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "sdk/core/Background.h"
#include "sdk/core/EventLog.h"

namespace sdk {
namespace {

struct SocialState {
  std::mutex mutex;
  Social::Script script;
  bool initialised = false;
  bool loggedIn = false;
  int activations = 0;
  std::vector<std::string> permissions;
  std::function<void(bool)> hide;
};

SocialState& State() {
  // Never destroyed: the worker thread may still write while the process exits.
  static auto* state = new SocialState;
  return *state;
}

// Returns a copy, so a job works with one consistent script even if SetScript runs meanwhile.
Social::Script CurrentScript() {
  std::lock_guard lock(State().mutex);
  return State().script;
}

}  // namespace

bool Social::IsInitialized() {
  std::lock_guard lock(State().mutex);
  return State().initialised;
}

// The handler is stored before the job is queued, so a login can use it before initialisation
// ends. `initDone` also runs after a failed attempt; IsInitialized tells the two apart.
void Social::Init(std::function<void()> initDone, std::function<void(bool)> onHideUnity) {
  {
    std::lock_guard lock(State().mutex);
    State().hide = std::move(onHideUnity);
  }
  Background::Run([initDone = std::move(initDone)] {
    const Script script = CurrentScript();
    {
      std::lock_guard lock(State().mutex);
      State().initialised = script.initSucceeds;
    }
    EventLog::Write("social", "init", {{"result", script.initSucceeds ? "initialised" : "failed"}});
    Background::ToMain(script.delaySeconds, [initDone] {
      if (initDone) initDone();
    });
  });
}

void Social::ActivateApp() {
  {
    std::lock_guard lock(State().mutex);
    ++State().activations;
  }
  EventLog::Write("social", "activate_app");
}

void Social::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                      std::function<void(const LoginResult&)> done) {
  std::function<void(bool)> hide;
  {
    std::lock_guard lock(State().mutex);
    State().permissions = permissions;
    hide = State().hide;
  }
  // The login screen covers the game until the answer comes.
  if (hide) hide(false);
  Background::Run([done = std::move(done)] {
    const Script script = CurrentScript();
    LoginResult result;
    result.error = script.loginError;
    // An error and a cancellation exclude each other. With the default script the error is empty
    // and `loginSucceeds` is false, so the result is cancelled.
    result.cancelled = script.loginError.empty() && !script.loginSucceeds;
    {
      std::lock_guard lock(State().mutex);
      // Assigned on every outcome, so a failed or cancelled login also ends an earlier session.
      State().loggedIn = script.loginError.empty() && script.loginSucceeds;
    }
    EventLog::Write("social", "login", {{"result", !result.error.empty() ? "error" : result.cancelled ? "cancelled" : "logged_in"}});
    Background::ToMain(script.delaySeconds, [done, result] {
      std::function<void(bool)> hideAgain;
      {
        std::lock_guard lock(State().mutex);
        // Read again rather than captured, so a handler replaced or removed while the login was
        // waiting is respected. It runs before `done`, which then finds the game shown again.
        hideAgain = State().hide;
      }
      if (hideAgain) hideAgain(true);
      if (done) done(result);
    });
  });
}

// Only queues the change, so IsLoggedIn may still be true just after this returns.
void Social::LogOut() {
  Background::Run([] {
    {
      std::lock_guard lock(State().mutex);
      State().loggedIn = false;
    }
    EventLog::Write("social", "logout");
  });
}

bool Social::IsLoggedIn() {
  std::lock_guard lock(State().mutex);
  return State().loggedIn;
}

std::string Social::AccessToken() {
  std::lock_guard lock(State().mutex);
  // The token comes from the current script, so SetScript changes it in the middle of a session.
  return State().loggedIn ? State().script.token : std::string();
}

void Social::GraphGet(const std::string& path, std::function<void(const GraphResult&)> done) {
  Background::Run([path, done = std::move(done)] {
    const Script script = CurrentScript();
    GraphResult result;
    bool loggedIn = false;
    {
      std::lock_guard lock(State().mutex);
      loggedIn = State().loggedIn;
    }
    // The order sets precedence: a missing login hides any scripted error, which in turn hides a
    // scripted cancellation.
    if (!loggedIn) {
      result.error = "not logged in";
    } else if (!script.graphError.empty()) {
      result.error = script.graphError;
    } else if (script.graphCancelled) {
      // This rfind form is a prefix test, so a path with a query, such as "/me/picture?width=50",
      // matches too.
      result.cancelled = true;
    } else if (path.rfind("/me/picture", 0) == 0) {
      nlohmann::json body;
      body["data"]["url"] = script.pictureUrl;
      body["data"]["width"] = 50;
      body["data"]["height"] = 50;
      result.rawJson = body.dump();
    } else {
      result.error = "unknown path " + path;
    }
    EventLog::Write("social", "graph_get", {{"path", path}, {"result", result.error.empty() ? "ok" : "error"}});
    Background::ToMain(script.delaySeconds, [done, result] {
      if (done) done(result);
    });
  });
}

void Social::DownloadPicture(const std::string& url, std::function<void(const Picture&)> done) {
  Background::Run([url, done = std::move(done)] {
    Picture picture;
    // An empty address is the failure case: the picture stays 0 by 0 with no bytes.
    if (!url.empty()) {
      // The stand-in's picture: a small disc on a plain square.
      picture.width = picture.height = 50;
      picture.rgba.resize(50 * 50 * 4);
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
          // Radius 20 around (25, 25): x = 44 on the middle row gives 361 and is inside, x = 45
          // gives 400 and is outside.
          const bool inside = (x - 25) * (x - 25) + (y - 25) * (y - 25) < 400;
          std::uint8_t* p = &picture.rgba[static_cast<std::size_t>((y * 50 + x) * 4)];
          p[0] = inside ? 240 : 60;
          p[1] = inside ? 200 : 90;
          p[2] = inside ? 150 : 160;
          p[3] = 255;
        }
    }
    EventLog::Write("social", "download_picture", {{"result", url.empty() ? "error" : "ok"}});
    Background::ToMain(0, [done, picture] {
      if (done) done(picture);
    });
  });
}

void Social::SetScript(Script script) {
  std::lock_guard lock(State().mutex);
  State().script = std::move(script);
}

int Social::ActivationCount() {
  std::lock_guard lock(State().mutex);
  return State().activations;
}

std::vector<std::string> Social::LastPermissions() {
  std::lock_guard lock(State().mutex);
  return State().permissions;
}

// Also drops the hide handler, so Init must be called again to get one. Queued jobs still run, and
// a waiting login can set `loggedIn` afterwards.
void Social::Reset() {
  std::lock_guard lock(State().mutex);
  State().script = {};
  State().initialised = false;
  State().loggedIn = false;
  State().activations = 0;
  State().permissions.clear();
  State().hide = {};
}

}  // namespace sdk
