#pragma once
// The base of the analytics event classes. A class fixes its event name and turns its fields into an ordered
// parameter list; Post sends the event, or, before remote configuration has answered once
// (VeltoAnalyticTracker::FirebaseReady), queues it (VeltoTrackingHelper), to be sent when that happens.
// GetParameters runs when the event is really sent, so its side effects (user properties, stored values)
// happen then. Events are held by shared_ptr (the queue keeps them). Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/services/AnalyticsNames.h"
#include "game/services/LogParameter.h"

namespace game::Velto {

class BaseVeltoAnalyticLog : public std::enable_shared_from_this<BaseVeltoAnalyticLog> {
 public:
  virtual ~BaseVeltoAnalyticLog() = default;
  bool PostAf = false;

  virtual std::vector<LogParameter> GetParameters() = 0;
  virtual std::string EventName() const = 0;
  // Sends (or queues) this event; when `logAf` the same parameters also go to attribution.
  virtual void Post(bool logAf = false);
  // Sends the text parameters to attribution as an event of the same name (others carry empty text).
  virtual void LogAf(const std::vector<LogParameter>& list);
  std::shared_ptr<BaseVeltoAnalyticLog> SetExtraParameter(std::vector<LogParameter> extra);

  static network_connect_type GetConnectionType();
  static bool IsInternetConnection();

 protected:
  std::vector<LogParameter> extra_;
  bool hasExtra_ = false;
};

// The base of the events that go to attribution alone: a class fixes the event name and turns its fields into
// text values; Post sends them at once (attribution has no readiness to wait for).
class BaseVeltoAnalyticLogAppflyer {
 public:
  virtual ~BaseVeltoAnalyticLogAppflyer() = default;
  virtual std::map<std::string, std::string> GetParameters() = 0;
  virtual std::string EventName() const = 0;
  virtual void Post();
};

}  // namespace game::Velto
