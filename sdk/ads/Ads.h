#pragma once
// Stand-in of the mobile ads SDK: initialisation with adapter states, test devices, the ad inspector, and five
// formats (adaptive banner and medium rectangle as banner views, interstitial, rewarded, app-open), each with
// load, show, destroy and the full set of events.
//
// Threads: like the real SDK, load results, initialisation, opened/closed/failed, clicks and paid events arrive
// on the stand-in's worker thread (sdk::Background), unless the script asks for main-thread callbacks. Callers
// move what touches game state to the main thread themselves (eng::MainThreadQueue).
//
// A shown full-screen ad takes the focus and pauses the game (focus lost, then pause) and gives both back when
// it closes (resume, then focus). In a normal run every request fills a test ad: a full-screen ad is a plain
// panel marked "Test Ad" that the player closes; a banner is a strip at the bottom of the screen. Tests script
// fills, failures and their codes, CanShowAd, the reward, paid values and delays through AdsScript.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::ads {

struct AdError {
  int code = 0;
  std::string message;
};

// The mediation adapter that served an ad, and the response's identifier.
struct ResponseInfo {
  std::string adapterClassName;
  std::string responseId;
};

enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
std::string PrecisionName(PrecisionType precision);

// A paid impression: value in micros of `currencyCode`.
struct AdValue {
  // Constructors rather than an aggregate: g++ 12 at -O3 takes the string of an aggregate nested in a
  // designated-initialiser temporary for uninitialised.
  AdValue() = default;
  AdValue(std::int64_t micros, PrecisionType precisionType, std::string currency)
      : valueMicros(micros), precision(precisionType), currencyCode(std::move(currency)) {}
  std::int64_t valueMicros = 0;
  PrecisionType precision = PrecisionType::Unknown;
  std::string currencyCode;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdapterState { NotReady = 0, Ready = 1 };
std::string AdapterStateName(AdapterState state);

struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
};

struct AdRequest {};

enum class Orientation { Portrait, Landscape };

enum class AdFormat { Banner, MediumRectangle, Interstitial, Rewarded, AppOpen };

// Size in density-independent points; the pixel height of a banner is its points times the screen density.
struct AdSize {
  int width = 0;
  int height = 0;
  static AdSize MediumRectangle() { return {300, 250}; }
  // The anchored adaptive banner for the current orientation at `width` points.
  static AdSize CurrentOrientationAnchoredAdaptiveBanner(int width);
  // The whole screen's width in points.
  static int FullWidth();
};

enum class AdPosition { Bottom, Top };

class MobileAds {
 public:
  // Starts the SDK; `onComplete` receives the adapters' states (on the worker thread).
  static void Initialize(std::function<void(const std::map<std::string, AdapterState>&)> onComplete);
  static void SetRequestConfiguration(RequestConfiguration configuration);
  static const RequestConfiguration& GetRequestConfiguration();
  // Opens the ad inspector; `onClosed` gets an error when it could not open or closed with one.
  static void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed);
};

// Events shared by the three full-screen formats. Handlers are set by the owner before the ad is shown.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void()> OnAdClicked;
  std::function<void(const AdValue&)> OnAdPaid;

  bool CanShowAd() const;
  ResponseInfo GetResponseInfo() const;
  // Releases the ad: it can no longer be shown; an ad on screen still reports its clicks and its close.
  void Destroy();
  bool Destroyed() const;

  struct State;
  std::shared_ptr<State> state;  // shared with the stand-in's worker and the on-screen panel

 protected:
  void ShowAd(std::function<void(const Reward&)> onReward);
};

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, AdRequest request, LoadCallback onLoaded);
  void Show() { ShowAd({}); }
};

class RewardedAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, AdRequest request, LoadCallback onLoaded);
  // `onReward` runs (on the worker thread) when the user has earned the reward.
  void Show(std::function<void(const Reward&)> onReward) { ShowAd(std::move(onReward)); }
};

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  static void Load(const std::string& adUnitId, Orientation orientation, AdRequest request, LoadCallback onLoaded);
  void Show() { ShowAd({}); }
};

// A banner view: created hidden-until-loaded at its position; a loaded banner is visible until hidden.
class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void()> OnAdClicked;
  std::function<void(const AdValue&)> OnAdPaid;

  void LoadAd(AdRequest request);
  void Show();
  void Hide();
  void Destroy();
  // The banner's height on screen in pixels (0 before it has loaded).
  float GetHeightInPixels() const;
  // Empty until loaded.
  std::optional<ResponseInfo> GetResponseInfo() const;

  struct State;
  std::shared_ptr<State> state;
};

// What the player sees of the ads: the full-screen panel, the banner strips, and the focus and pause that a
// full-screen ad takes from the app. The stand-in calls it on the main thread; with none set nothing is drawn
// and the app's focus is left alone.
class AdsPresenter {
 public:
  virtual ~AdsPresenter() = default;
  // A full-screen ad of `format` is on screen now; the player closes it (AdsScript::CloseShown).
  virtual void ShowFullScreen(AdFormat format) = 0;
  virtual void HideFullScreen() = 0;
  // Banner `id` is visible at the bottom, `heightPx` high; or it was hidden or destroyed.
  virtual void ShowBanner(int id, AdFormat format, float heightPx) = 0;
  virtual void HideBanner(int id) = 0;
  // The app loses (false) or gets back (true) its focus because of a full-screen ad.
  virtual void AppFocus(bool focused) = 0;
};

// The device the banners are measured on: screen pixels and pixels per point.
struct AdsScreen {
  float widthPx = 1080;
  float heightPx = 1920;
  float density = 2.75f;
};

// What the next requests of each format answer, and what a shown ad does. Main thread only.
struct Fill {
  bool fill = true;                 // false: the load fails with `errorCode`/`errorMessage`
  int errorCode = 3;                // 3 = no fill
  std::string errorMessage = "No fill.";
  double delaySeconds = 0;          // of the engine's unscaled clock before the answer arrives
  bool canShow = true;              // CanShowAd() of the loaded ad
  bool showFails = false;           // a show reports failed-to-show with `showErrorCode`
  int showErrorCode = 1;
  bool reward = true;               // a rewarded ad grants its reward before closing
  AdValue paid{1500, PrecisionType::Precise, "USD"};  // sent as the impression's paid event
  std::string adapterClassName = "GADMAdapterGoogleAdMobAds";
};

class AdsScript {
 public:
  // The answer of every request of `format` after the queued ones run out.
  static void SetDefault(AdFormat format, Fill fill);
  // A whole run's fill, by name: "test" (every request fills a test ad, the start) or "none" (every request
  // fails with no fill). The reason when `mode` is neither, else "".
  static std::string SetFillMode(const std::string& mode);
  // Whether requests of `format` fill once the queued answers run out.
  static bool Fills(AdFormat format);
  // One answer for the next request of `format` (before the default).
  static void Push(AdFormat format, Fill fill);
  // The adapter states Initialize reports.
  static void SetAdapters(std::map<std::string, AdapterState> adapters);
  // false: every callback comes through the main-thread queue instead of the worker thread.
  static void SetCallbacksOnWorker(bool onWorker);
  // Whether a shown full-screen ad closes by itself (tests) or waits for the player's tap (normal runs).
  // `closeAfterSeconds` counts on the unscaled clock; a click is sent first when `click` is set.
  static void SetAutoClose(bool autoClose, double closeAfterSeconds = 0, bool click = false);
  // What the ad inspector reports when it closes (none: closed without error).
  static void SetInspectorError(std::optional<AdError> error);
  // Closes the full-screen ad on screen as the player would (no-op when none). Main thread.
  static void CloseShown();
  // Taps the ad on screen, or the banner when no full-screen ad is shown. Main thread.
  static void ClickShown();
  // The full-screen ad on screen, if any.
  static bool AnyShown();
  // Load requests made so far per format, and Initialize calls.
  static int Requests(AdFormat format);
  static int Initializations();
  // The banner views alive and visible now.
  static int VisibleBanners();
  // Null: nothing drawn. The presenter must outlive its use; Reset keeps it.
  static void SetPresenter(AdsPresenter* presenter);
  static void SetScreen(AdsScreen screen);
  static AdsScreen Screen();
  // Back to defaults (always fill, callbacks on the worker, the player closes, counters 0, test devices and
  // initialisation forgotten). Forgets the ads alive without sending their events.
  static void Reset();
};

}  // namespace sdk::ads
