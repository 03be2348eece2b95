/*
 * Plays the part of a mobile ads SDK from a script: loads are answered by prepared fills, and ads
 * and banners are drawn through a presenter. A load takes its fill at once, waits the fill's delay
 * on the main thread, then hands the result to the owner through Dispatch. One module object holds
 * the script, the counters, the single full-screen session and weak links to the banners. A shown
 * ad lives as a session, with its own copy of the handlers, until the script or a timer closes it.
 * Reset replaces the module, and a generation number drops timed work from before.
 */
#include "sdk/ads/Ads.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/core/DelayedCall.h"
#include "engine/core/MainThreadQueue.h"
#include "sdk/core/Background.h"

namespace sdk::ads {

// Everything below is touched on the main thread only. What reaches the worker thread is captured by value
// (copies of the owner's handlers, the ad's fixed response data), so the worker never reads shared state.
struct FullScreenAd::State {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  // Kept after loading because it also decides whether the ad can show, whether the show fails and
  // what it pays.
  Fill fill;
  ResponseInfo info;
  // Blocks new shows but does not end a running session, which shares this state.
  bool destroyed = false;
  bool used = false;  // a full-screen ad shows once
};

namespace {

// A copy of the callbacks taken by LoadAd and shared as const, so a worker can call them while the
// owner assigns new ones on the view.
struct BannerHandlers {
  std::function<void()> loaded;
  std::function<void(const AdError&)> failed;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> clicked;
  std::function<void(const AdValue&)> paid;
};

}  // namespace

// Shared by the view and its pending load answers, so an answer that comes after the view is gone
// still finds a live object and sees destroyed.
struct BannerView::State {
  int id = 0;
  std::string unitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  AdFormat format = AdFormat::Banner;
  std::shared_ptr<const BannerHandlers> handlers;
  ResponseInfo info;
  float heightPx = 0;
  bool loaded = false;
  bool visible = false;
  // Remembers a Hide made before the ad has loaded, so the load's answer does not put the banner
  // on screen.
  bool hiddenByOwner = false;
  bool destroyed = false;
  std::uint64_t loadTicket = 0;  // a newer LoadAd supersedes the answer of an older one
};

namespace {

// One shown full-screen ad: the handlers as they were when it was shown.
struct Session {
  std::shared_ptr<FullScreenAd::State> ad;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const AdError&)> failed;
  std::function<void()> clicked;
  std::function<void(const AdValue&)> paid;
  std::function<void(const Reward&)> reward;
  // Lets a timed close and a scripted close of the same session report it once.
  bool closedAlready = false;
};

struct Module {
  // Served before the defaults, one fill per request and in the order pushed.
  std::map<AdFormat, std::deque<Fill>> queued;
  std::map<AdFormat, Fill> defaults;
  std::map<std::string, AdapterState> adapters{{"GADMobileAds", AdapterState::Ready},
                                               {"GADMAdapterGoogleAdMobAds", AdapterState::Ready}};
  bool onWorker = true;
  bool autoClose = false;
  double closeAfter = 0;
  bool autoClick = false;
  std::optional<AdError> inspectorError;
  AdsPresenter* presenter = nullptr;
  AdsScreen screen;
  RequestConfiguration configuration;
  int initializations = 0;
  std::map<AdFormat, int> requests;
  std::shared_ptr<Session> shown;
  // Weak, so the list keeps no banner alive. It is in creation order, which decides the banner
  // that ClickShown taps.
  std::vector<std::weak_ptr<BannerView::State>> banners;
  int nextBannerId = 0;
  int nextResponse = 0;
  std::uint64_t nextTicket = 0;
  std::uint64_t generation = 0;  // bumped by Reset: answers scheduled before it are dropped
};

// The reference stays valid across Reset, which assigns into this same object.
Module& M() {
  static Module m;
  return m;
}

// Hands a callback to the thread the real SDK would call it on.
void Dispatch(std::function<void()> call) {
  if (M().onWorker)
    Background::Run(std::move(call));
  else
    eng::MainThreadQueue::Post(std::move(call));
}

// Runs `work` on the main thread after `seconds` of unscaled time (next frame at 0), unless Reset ran since.
void Later(double seconds, std::function<void()> work) {
  // Taken when scheduling and compared when the delay ends: work from generation 3 does nothing if
  // Reset has made it 4 by then.
  const std::uint64_t generation = M().generation;
  eng::DelayedCalls::After(
      seconds,
      [generation, work = std::move(work)] {
        if (M().generation == generation) work();
      },
      {.realtime = true});
}

// Counts the request and picks its answer. A queued fill is used up, a default is copied and stays
// for later requests, and with neither the answer is a Fill with its default values.
Fill NextFill(AdFormat format) {
  Module& m = M();
  ++m.requests[format];
  auto& queue = m.queued[format];
  if (!queue.empty()) {
    Fill fill = std::move(queue.front());
    queue.pop_front();
    return fill;
  }
  auto found = m.defaults.find(format);
  return found == m.defaults.end() ? Fill{} : found->second;
}

ResponseInfo NewResponse(const Fill& fill) {
  return {fill.adapterClassName, "stand-in-response-" + std::to_string(++M().nextResponse)};
}

void Focus(bool focused) {
  // Queued, so the app hears of it at the next frame, never inside the caller's show or close call.
  eng::MainThreadQueue::Post([focused] {
    if (M().presenter) M().presenter->AppFocus(focused);
  });
}

// Frees the full-screen slot, clears the presenter, queues the return of focus and then dispatches
// the owner's callbacks. Pass a pointer of your own, not a reference to the module's shown,
// because the reset below would empty it while it is still needed.
void CloseSession(const std::shared_ptr<Session>& session) {
  Module& m = M();
  if (session->closedAlready) return;
  session->closedAlready = true;
  if (m.shown == session) m.shown.reset();
  if (m.presenter) m.presenter->HideFullScreen();
  Focus(true);
  // An ad released while on screen still reports its close: its owner clears what it set for the show.
  const bool rewarded = session->ad->format == AdFormat::Rewarded && session->ad->fill.reward;
  // One dispatch for both, so the reward arrives before the close.
  Dispatch([session, rewarded] {
    if (rewarded && session->reward) session->reward(Reward{"coins", 1});
    if (session->closed) session->closed();
  });
}

void ClickSession(const std::shared_ptr<Session>& session) {
  Dispatch([clicked = session->clicked] {
    if (clicked) clicked();
  });
}

// Shared by the three full-screen kinds. The fill is taken when the load is requested, not when it
// is answered, so loads with different delays still match the order in which fills were pushed. A
// load with an empty unit id uses up a fill too.
template <class Ad>
void LoadFullScreen(AdFormat format, const std::string& adUnitId,
                    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> onLoaded) {
  Fill fill = NextFill(format);
  const double delay = fill.delaySeconds;
  Later(delay, [format, adUnitId, fill = std::move(fill), onLoaded = std::move(onLoaded)] {
    if (!onLoaded) return;
    // Tested before the fill, so an empty id fails with code 1 even when the script would have
    // filled the request.
    if (adUnitId.empty()) {
      Dispatch([onLoaded] { onLoaded(nullptr, AdError{1, "Invalid ad unit ID."}); });
      return;
    }
    if (!fill.fill) {
      AdError error{fill.errorCode, fill.errorMessage};
      Dispatch([onLoaded, error] { onLoaded(nullptr, error); });
      return;
    }
    auto ad = std::make_shared<Ad>();
    ad->state = std::make_shared<FullScreenAd::State>();
    ad->state->format = format;
    ad->state->unitId = adUnitId;
    ad->state->fill = fill;
    ad->state->info = NewResponse(fill);
    Dispatch([onLoaded, ad] { onLoaded(ad, std::nullopt); });
  });
}

std::shared_ptr<BannerView::State> FirstVisibleBanner() {
  for (auto& weak : M().banners)
    if (auto banner = weak.lock(); banner && banner->visible && !banner->destroyed) return banner;
  return nullptr;
}

}  // namespace

std::string PrecisionName(PrecisionType precision) {
  switch (precision) {
    case PrecisionType::Estimated: return "Estimated";
    case PrecisionType::PublisherProvided: return "PublisherProvided";
    case PrecisionType::Precise: return "Precise";
    // Leaves the switch, as does a number outside the enum, and both get "Unknown".
    case PrecisionType::Unknown: break;
  }
  return "Unknown";
}

std::string AdapterStateName(AdapterState state) { return state == AdapterState::Ready ? "Ready" : "NotReady"; }

AdSize AdSize::CurrentOrientationAnchoredAdaptiveBanner(int width) {
  const AdsScreen& s = M().screen;
  const bool portrait = s.heightPx >= s.widthPx;
  // Phones get a strip of about 15% of the width in portrait, capped to the network's 50..90 point range.
  const int height = static_cast<int>(std::lround(width * (portrait ? 0.15 : 0.08)));
  // In portrait a width of 320 gives 48, raised to 50; 411 gives 61.65, rounded to 62; 700 gives
  // 105, cut to 90. In landscape 800 gives 64.
  return {width, std::clamp(height, 50, 90)};
}

int AdSize::FullWidth() {
  const AdsScreen& s = M().screen;
  // 1080 pixels at density 2.625 give 411 points. The floor of 0.1 avoids dividing by zero.
  return static_cast<int>(std::lround(s.widthPx / std::max(s.density, 0.1f)));
}

void MobileAds::Initialize(std::function<void(const std::map<std::string, AdapterState>&)> onComplete) {
  ++M().initializations;
  Later(0, [onComplete = std::move(onComplete)] {
    if (!onComplete) return;
    // The map is copied on the main thread when the answer is sent, so SetAdapters still counts if
    // called between Initialize and this point.
    Dispatch([onComplete, adapters = M().adapters] { onComplete(adapters); });
  });
}

void MobileAds::SetRequestConfiguration(RequestConfiguration configuration) {
  M().configuration = std::move(configuration);
}

const RequestConfiguration& MobileAds::GetRequestConfiguration() { return M().configuration; }

void MobileAds::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) {
  Later(0, [onClosed = std::move(onClosed)] {
    if (!onClosed) return;
    Dispatch([onClosed, error = M().inspectorError] { onClosed(error); });
  });
}

// Looks at this ad alone: it can be true while another ad is on screen, and ShowAd then fails with
// code 2.
bool FullScreenAd::CanShowAd() const { return state && !state->destroyed && !state->used && state->fill.canShow; }

ResponseInfo FullScreenAd::GetResponseInfo() const { return state ? state->info : ResponseInfo{}; }

void FullScreenAd::Destroy() {
  if (state) state->destroyed = true;
}

bool FullScreenAd::Destroyed() const { return !state || state->destroyed; }

// Checks in a fixed order: a destroyed ad returns without a callback, a used or unshowable one
// fails with code 1, a second ad on screen with code 2, a scripted failure with the fill's own
// code. After that the handlers are copied into a session, so ones assigned later do not reach
// this show.
void FullScreenAd::ShowAd(std::function<void(const Reward&)> onReward) {
  Module& m = M();
  if (!state || state->destroyed) return;
  auto failed = OnAdFullScreenContentFailed;
  auto fail = [failed](AdError error) {
    Dispatch([failed, error] {
      if (failed) failed(error);
    });
  };
  if (state->used || !state->fill.canShow) return fail({1, "The ad is not ready to be shown."});
  if (m.shown) return fail({2, "Another full-screen ad is already showing."});
  // Set before the scripted failure is tested, so an ad whose show failed is spent. The code 2
  // refusal above leaves the ad unused, and it can be shown later.
  state->used = true;
  if (state->fill.showFails) return fail({state->fill.showErrorCode, "The ad failed to show."});

  auto session = std::make_shared<Session>();
  session->ad = state;
  session->opened = OnAdFullScreenContentOpened;
  session->closed = OnAdFullScreenContentClosed;
  session->failed = OnAdFullScreenContentFailed;
  session->clicked = OnAdClicked;
  session->paid = OnAdPaid;
  session->reward = std::move(onReward);
  m.shown = session;
  if (m.presenter) m.presenter->ShowFullScreen(state->format);
  Focus(false);
  // Sent together, which keeps opened before paid on whichever thread runs them.
  Dispatch([opened = session->opened, paid = session->paid, value = state->fill.paid] {
    if (opened) opened();
    if (paid) paid(value);
  });
  if (m.autoClose) {
    const bool click = m.autoClick;
    Later(m.closeAfter, [session, click] {
      if (click) ClickSession(session);
      CloseSession(session);
    });
  }
}

// The request is ignored: the script alone decides the answer.
void InterstitialAd::Load(const std::string& adUnitId, AdRequest, LoadCallback onLoaded) {
  LoadFullScreen<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::move(onLoaded));
}

void RewardedAd::Load(const std::string& adUnitId, AdRequest, LoadCallback onLoaded) {
  LoadFullScreen<RewardedAd>(AdFormat::Rewarded, adUnitId, std::move(onLoaded));
}

void AppOpenAd::Load(const std::string& adUnitId, Orientation, AdRequest, LoadCallback onLoaded) {
  LoadFullScreen<AppOpenAd>(AdFormat::AppOpen, adUnitId, std::move(onLoaded));
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position) : state(std::make_shared<State>()) {
  state->id = ++M().nextBannerId;
  state->unitId = std::move(adUnitId);
  state->size = size;
  state->position = position;
  const AdSize rect = AdSize::MediumRectangle();
  // Both sides must match the medium rectangle; other sizes are served from the Banner fills.
  state->format = size.width == rect.width && size.height == rect.height ? AdFormat::MediumRectangle : AdFormat::Banner;
  M().banners.push_back(state);
}

BannerView::~BannerView() { Destroy(); }

// Uses the handlers set at this moment, so assign them first. The view may load again: a success
// replaces the response and height, a failure leaves the banner as it was.
void BannerView::LoadAd(AdRequest) {
  if (state->destroyed) return;
  auto handlers = std::make_shared<BannerHandlers>(BannerHandlers{OnBannerAdLoaded, OnBannerAdLoadFailed,
                                                                  OnAdFullScreenContentOpened,
                                                                  OnAdFullScreenContentClosed, OnAdClicked, OnAdPaid});
  state->handlers = handlers;
  Fill fill = NextFill(state->format);
  const std::uint64_t ticket = ++M().nextTicket;
  // With loads 7 and 8 both waiting, this holds 8, so the answer to 7 is dropped whichever comes
  // first.
  state->loadTicket = ticket;
  const double delay = fill.delaySeconds;
  Later(delay, [s = state, handlers, fill = std::move(fill), ticket] {
    if (s->destroyed || s->loadTicket != ticket) return;
    if (s->unitId.empty() || !fill.fill) {
      AdError error = s->unitId.empty() ? AdError{1, "Invalid ad unit ID."} : AdError{fill.errorCode, fill.errorMessage};
      Dispatch([handlers, error] {
        if (handlers->failed) handlers->failed(error);
      });
      return;
    }
    s->loaded = true;
    s->info = NewResponse(fill);
    // 50 points at density 3 give 150 pixels.
    s->heightPx = static_cast<float>(s->size.height) * M().screen.density;
    s->visible = !s->hiddenByOwner;
    if (s->visible && M().presenter) M().presenter->ShowBanner(s->id, s->format, s->heightPx);
    Dispatch([handlers, value = fill.paid] {
      if (handlers->loaded) handlers->loaded();
      if (handlers->paid) handlers->paid(value);
    });
  });
}

// Before a load has succeeded this just clears the hidden mark, and the load's answer then shows
// the banner.
void BannerView::Show() {
  if (state->destroyed) return;
  state->hiddenByOwner = false;
  if (!state->loaded || state->visible) return;
  state->visible = true;
  if (M().presenter) M().presenter->ShowBanner(state->id, state->format, state->heightPx);
}

void BannerView::Hide() {
  if (state->destroyed) return;
  state->hiddenByOwner = true;
  if (!state->visible) return;
  state->visible = false;
  if (M().presenter) M().presenter->HideBanner(state->id);
}

void BannerView::Destroy() {
  if (!state || state->destroyed) return;
  const bool wasVisible = state->visible;
  // Set first: pending load answers test it, and the erase below finds this banner by it.
  state->destroyed = true;
  state->visible = false;
  if (wasVisible && M().presenter) M().presenter->HideBanner(state->id);
  std::erase_if(M().banners, [](const std::weak_ptr<State>& weak) {
    auto banner = weak.lock();
    return !banner || banner->destroyed;
  });
}

// Hiding the banner does not change the height; it is 0 until a load succeeds.
float BannerView::GetHeightInPixels() const { return state->loaded ? state->heightPx : 0; }

std::optional<ResponseInfo> BannerView::GetResponseInfo() const {
  if (!state->loaded) return std::nullopt;
  return state->info;
}

void AdsScript::SetDefault(AdFormat format, Fill fill) { M().defaults[format] = std::move(fill); }

// Returns an empty text on success, otherwise a message with nothing changed. The defaults are
// replaced whole, so details given to SetDefault are lost, while pushed fills stay queued and are
// served first.
std::string AdsScript::SetFillMode(const std::string& mode) {
  if (mode != "test" && mode != "none") return "takes test or none, not '" + mode + "'";
  for (AdFormat format :
       {AdFormat::Banner, AdFormat::MediumRectangle, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
    M().defaults[format] = Fill{.fill = mode == "test"};
  return "";
}

// Ignores queued fills, and is true when no default was set.
bool AdsScript::Fills(AdFormat format) {
  const auto found = M().defaults.find(format);
  return found == M().defaults.end() || found->second.fill;
}

void AdsScript::Push(AdFormat format, Fill fill) { M().queued[format].push_back(std::move(fill)); }

void AdsScript::SetAdapters(std::map<std::string, AdapterState> adapters) { M().adapters = std::move(adapters); }

void AdsScript::SetCallbacksOnWorker(bool onWorker) { M().onWorker = onWorker; }

// Applies to ads shown from now on; one already on screen keeps the timing it was shown with.
void AdsScript::SetAutoClose(bool autoClose, double closeAfterSeconds, bool click) {
  M().autoClose = autoClose;
  M().closeAfter = closeAfterSeconds;
  M().autoClick = click;
}

void AdsScript::SetInspectorError(std::optional<AdError> error) { M().inspectorError = std::move(error); }

void AdsScript::CloseShown() {
  // The local copy keeps the session reachable while CloseSession empties the module's pointer.
  if (auto session = M().shown) CloseSession(session);
}

// A full-screen ad takes the tap first; otherwise the oldest visible banner gets it.
void AdsScript::ClickShown() {
  if (auto session = M().shown) return ClickSession(session);
  auto banner = FirstVisibleBanner();
  if (!banner || !banner->handlers) return;
  // The tap opens the ad's landing page, which takes the focus until the player comes back.
  Dispatch([handlers = banner->handlers] {
    if (handlers->clicked) handlers->clicked();
    if (handlers->opened) handlers->opened();
    // Posted in this order so the presenter sees focus lost, then regained. The queue is needed
    // because this body may run on the worker, where the module must not be read.
    eng::MainThreadQueue::Post([] {
      if (M().presenter) M().presenter->AppFocus(false);
    });
    eng::MainThreadQueue::Post([] {
      if (M().presenter) M().presenter->AppFocus(true);
    });
    if (handlers->closed) handlers->closed();
  });
}

bool AdsScript::AnyShown() { return M().shown != nullptr; }

// Counts loads asked for, including those that failed or were dropped.
int AdsScript::Requests(AdFormat format) { return M().requests[format]; }

int AdsScript::Initializations() { return M().initializations; }

int AdsScript::VisibleBanners() {
  int count = 0;
  for (auto& weak : M().banners)
    if (auto banner = weak.lock(); banner && banner->visible && !banner->destroyed) ++count;
  return count;
}

// Not owned: the presenter must outlive its use here or be replaced by null first, and Reset keeps
// it.
void AdsScript::SetPresenter(AdsPresenter* presenter) { M().presenter = presenter; }

// A loaded banner keeps its pixel height until its next load.
void AdsScript::SetScreen(AdsScreen screen) { M().screen = screen; }

AdsScreen AdsScript::Screen() { return M().screen; }

// Takes down what is on screen without sending close or reward callbacks, then restores the
// starting values except presenter, screen and generation. Callbacks already dispatched still run.
void AdsScript::Reset() {
  Module& m = M();
  AdsPresenter* presenter = m.presenter;
  const AdsScreen screen = m.screen;
  // Must grow rather than restart with the module, or timed work from before could match the
  // number again and run.
  const std::uint64_t generation = m.generation + 1;
  if (m.shown && presenter) presenter->HideFullScreen();
  for (auto& weak : m.banners)
    if (auto banner = weak.lock()) {
      if (banner->visible && presenter) presenter->HideBanner(banner->id);
      // Marked directly, because BannerView::Destroy would erase from the list this loop walks.
      // Views still held by their owners ignore later loads.
      banner->destroyed = true;
    }
  m = Module{};
  m.presenter = presenter;
  m.screen = screen;
  m.generation = generation;
}

}  // namespace sdk::ads
