/*
 * Declares events as plain objects: the caller creates one, fills its public fields and hands it
 * over, and the base class can then ask it for its name and parameters through two virtual
 * methods. Defaults matter, because a field left alone is either sent with its default or dropped
 * as not set. Events with a single text share one base that takes the event and parameter names in
 * its constructor. VeltoLogCreator is the short way to ad events that already carry the current
 * level and mode.
 */
#pragma once
// The analytics event classes: each fixes one event name and sends its fields, in order, as parameters.
// "When set" parameters are left out when the text is empty or the integer is INT32_MIN.
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/services/BaseVeltoAnalyticLog.h"

namespace game::Velto {

// GetParameters has lasting effects here: it can set a stored flag and user properties, so it
// should run once per real level start.
class VeltoLogLevelStart : public BaseVeltoAnalyticLog {
 public:
  // Levels whose first start also reports the lifetime revenues.
  static constexpr std::int32_t LevelLog[] = {4, 6, 10, 15, 20, 30, 40, 50};
  // Text, yet it should hold a plain whole number such as "12": the revenue check and the
  // retriever's level both depend on that form.
  std::string level;
  // Another mode skips the lifetime revenue report altogether.
  std::string mode = "classic";
  // Turn off to send the event without touching the user properties or the retriever.
  bool setUserProperty = true;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::level_start); }
};

class VeltoLogLevelUp : public BaseVeltoAnalyticLog {
 public:
  // The level is always sent; the character is left out when empty.
  std::string level, character;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::level_up); }
};

class VeltoLogUseBooster : public BaseVeltoAnalyticLog {
 public:
  // Name and level are always sent, mode when it is not empty.
  std::string name, level, mode;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::use_booster); }
};

// The underscore is there because auto is a C++ keyword; the text sent is "auto", from the name
// table at the end.
enum class ShowRateOpenBy : std::int32_t { user = 0, auto_ = 1 };
// The numbers are indexes into VeltoLogShowRate::convert, so a new action needs its text at the
// same position there. Note that star_5 (4) comes before star_4 (5).
enum class ShowRateAction : std::int32_t { open = 0, star_0 = 1, rate_now = 2, other_star = 3, star_5 = 4, star_4 = 5, close = 6 };

class VeltoLogShowRate : public BaseVeltoAnalyticLog {
 public:
  // Indexed by ShowRateAction: star_0 is 1 and gives "0_star", a text that could not be an
  // enumerator because it starts with a digit.
  static constexpr const char* convert[] = {"open", "0_star", "rate_now", "other_star", "5_star", "4_star", "close"};
  ShowRateOpenBy open_by = ShowRateOpenBy::user;
  ShowRateAction action = ShowRateAction::open;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::show_rate); }
};

class VeltoLogScreenView : public BaseVeltoAnalyticLog {
 public:
  std::string screen_name, screen_class;
  // Turn off for a screen that VeltoLogLastScreenView should not replay later.
  bool saveLastScreen = true;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::screen_view); }
};

// Replays the stored last screen.
class VeltoLogLastScreenView : public BaseVeltoAnalyticLog {
 public:
  // Takes its values from the preferences at the time of the call, so the object needs no fields
  // of its own.
  std::vector<LogParameter> GetParameters() override;
  // The same event name as VeltoLogScreenView, so analytics counts a replay as one more screen
  // view.
  std::string EventName() const override { return Name(EventNameEnum::screen_view); }
};

class VeltoLogShowInterstitial : public BaseVeltoAnalyticLog {
 public:
  std::string placement;
  // Not set by default, so an event filled by hand without a level sends none; level 0 would be
  // sent.
  std::int32_t level = INT32_MIN;
  std::string mode;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::show_interstitial); }
};

class VeltoLogVideoRewarded : public BaseVeltoAnalyticLog {
 public:
  std::string placement;
  std::int32_t level = 0;
  std::string mode, item_type, item_id;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::video_rewarded); }
};

class VeltoPaidAdClick : public BaseVeltoAnalyticLog {
 public:
  // All three are sent even when empty.
  std::string ad_format, ad_placement, fb_instance_id;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::paid_ad_click); }
};

// An event with one text parameter (the small events of the model).
class VeltoLogOneText : public BaseVeltoAnalyticLog {
 public:
  // Takes the text by value and moves it into place, so a temporary passed by a derived class is
  // not copied.
  VeltoLogOneText(EventNameEnum event, ParameterEnum parameter, std::string value)
      : event_(event), parameter_(parameter), value_(std::move(value)) {}
  // The parameter is sent even when the text is empty.
  std::vector<LogParameter> GetParameters() override { return {LogParameter(parameter_, value_)}; }
  std::string EventName() const override { return Name(event_); }

 private:
  EventNameEnum event_;
  ParameterEnum parameter_;
  std::string value_;
};

// This and the next three classes just fix the event and parameter names; they add no fields, so
// their text cannot be changed after construction.
class VeltoLogClickIconShortcut : public VeltoLogOneText {
 public:
  explicit VeltoLogClickIconShortcut(std::string shortcut)
      : VeltoLogOneText(EventNameEnum::click_icon_shortcut, ParameterEnum::shortcut, std::move(shortcut)) {}
};
class VeltoLogClickShop : public VeltoLogOneText {
 public:
  explicit VeltoLogClickShop(std::string action)
      : VeltoLogOneText(EventNameEnum::click_shop, ParameterEnum::action, std::move(action)) {}
};
class VeltoLogTutorialBegin : public VeltoLogOneText {
 public:
  explicit VeltoLogTutorialBegin(std::string placement)
      : VeltoLogOneText(EventNameEnum::tutorial_begin, ParameterEnum::placement, std::move(placement)) {}
};
class VeltoLogTutorialComplete : public VeltoLogOneText {
 public:
  explicit VeltoLogTutorialComplete(std::string placement)
      : VeltoLogOneText(EventNameEnum::tutorial_complete, ParameterEnum::placement, std::move(placement)) {}
};

// earn_virtual_currency / spend_virtual_currency: every parameter always sent.
class VeltoLogVirtualCurrency : public BaseVeltoAnalyticLog {
 public:
  // One class serves both directions. The choice is fixed at construction and changes the event
  // name alone; it does not change the sign of value.
  explicit VeltoLogVirtualCurrency(bool spend) : spend_(spend) {}
  std::string virtual_currency_name, placement, item_type, item_id;
  double value = 0;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override {
    return Name(spend_ ? EventNameEnum::spend_virtual_currency : EventNameEnum::earn_virtual_currency);
  }

 private:
  bool spend_;
};

class VeltoLogPostScore : public BaseVeltoAnalyticLog {
 public:
  std::int32_t score = 0;
  // The level is sent even when empty, the mode is not.
  std::string level, mode;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::post_score); }
};

class VeltoLogSpentTime : public BaseVeltoAnalyticLog {
 public:
  std::string placement;
  // Kept as a 64-bit integer here and converted to float when the parameters are built.
  std::int64_t time_msec = 0;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::app_spent_time); }
};

class VeltoLogCrossPromotion : public BaseVeltoAnalyticLog {
 public:
  // The event name is the whole message, so the list is empty.
  std::vector<LogParameter> GetParameters() override { return {}; }
  std::string EventName() const override { return Name(EventNameEnum::cross_pro); }
};

class VeltoLogLevelEnd : public BaseVeltoAnalyticLog {
 public:
  std::string level, mode, lose_cause;
  std::int32_t use_booster_count = 0, play_time = 0, move_count = 0;
  // INT32_MIN marks a score as not set, which lets a real score of 0 be reported.
  std::int32_t score = INT32_MIN, highest_score = INT32_MIN;
  bool success = false, is_first_play = false;
  std::vector<LogParameter> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::level_end); }
};

// An in-app purchase reported to attribution ("af_purchase"), every field sent under its own name, empty ones
// included. Nothing in the game makes one yet: the store reports no purchases.
class VeltoLogInAppPurchaseAppflyer : public BaseVeltoAnalyticLogAppflyer {
 public:
  // Texts, numbers included, because attribution takes a map from text to text; the caller does
  // the formatting.
  std::string af_revenue, af_quantity, af_content_type, af_content_id, af_order_id, af_receipt_id, af_currency;
  std::map<std::string, std::string> GetParameters() override;
  std::string EventName() const override { return Name(EventNameEnum::af_purchase); }
};

// Default ad logs with the level and mode of the kernel's retriever.
class VeltoLogCreator {
 public:
  // Returns a new event on each call, which the caller may still change before posting it.
  static std::shared_ptr<VeltoLogShowInterstitial> CreateDefaultLogInterstitial(const std::string& placement);
  static std::shared_ptr<VeltoLogShowInterstitial> CreateDefaultLogInterstitial(ParameterValue placement);
  // extra is read during the call and not kept, so it may point to a local vector.
  static std::shared_ptr<VeltoLogVideoRewarded> CreateDefaultLogRewarded(const std::string& placement,
                                                                        const std::string& itemType,
                                                                        const std::string& itemId,
                                                                        const std::vector<LogParameter>* extra = nullptr);
  static std::shared_ptr<VeltoLogVideoRewarded> CreateDefaultLogRewarded(ParameterValue placement,
                                                                        const std::string& itemType,
                                                                        const std::string& itemId);
  // Returns fresh parameters and leaves the input as it was.
  static std::vector<LogParameter> Convert(const std::vector<LogParameter>& input);
};

}  // namespace game::Velto

// Stands outside the namespace, hence the full names. VeltoLogShowRate looks its open_by text up
// here, so a new enumerator needs an entry.
ENUM_NAMES(game::Velto::ShowRateOpenBy, {game::Velto::ShowRateOpenBy::user, "user"},
           {game::Velto::ShowRateOpenBy::auto_, "auto"})
