// The service layer's small pieces: event wrappers, the logging facade and its console, the integer-list
// text, stored settings.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/BaseAction.h"
#include "game/services/BrennSerializationExtensions.h"
#include "game/services/PlayerPrefInt.h"
#include "game/services/UIDebugLog.h"
#include "game/services/ServicesFixture.h"

namespace game {
namespace {

using HelpersTest = ServicesTest;

// Handlers run in the order they subscribed, and Destroy must be callable from a handler while an
// announce is running. The first announce records 1, 2, 3; the second adds nothing, because all
// three handlers are gone.
TEST_F(HelpersTest, EventsRunInOrderAndDestroyDropsEveryHandler) {
  BaseAction plain;
  plain.Action();  // nobody subscribed: nothing happens
  std::vector<int> order;
  BooleanAction flag;
  flag.Action += [&](bool) { order.push_back(1); };
  // The subscription's result is kept as a handle, which is what -= takes later to remove this one
  // handler.
  const auto second = flag.Action += [&](bool) { order.push_back(2); };
  flag.Action += [&](bool) {
    order.push_back(3);
    flag.Destroy();  // a one-shot event destroys itself inside its announce
  };
  flag.Action(true);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  flag.Action(true);
  EXPECT_EQ(order.size(), 3u);
  flag.Action += [&](bool) { order.push_back(4); };
  // The handle is stale by now, since Destroy already dropped its handler. Removing it must leave
  // the newer subscription alone, so the announce below still appends 4.
  flag.Action -= second;
  flag.Action(false);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  IntAction fresh;
  EXPECT_FALSE(fresh.Action.Empty());  // the shared console handler
}

// The console has two stages: a buffer of the last five accepted lines, and the text drawn from
// it. Accepting decides what enters the buffer, while Toggle filters just the drawn text.
TEST_F(HelpersTest, LinesAreCategorisedAndTheConsoleKeepsTheLastFew) {
  {
    eng::LogCapture log;
    UIDebugLog::Log("x", LogType::Ads);
    EXPECT_TRUE(log.Contains("Ads:Velto x"));
    // With true as the third argument the line stays out of the engine log, which is why the
    // capture must not see it.
    UIDebugLog::LogError("only on screen", LogType::Service, true);
    EXPECT_FALSE(log.Contains("only on screen"));
  }
  // The code is built from red, green and blue as two hex digits each; the alpha of 1 leaves no
  // trace in it.
  EXPECT_EQ(UIDebugLog::ColorCode({1, 0, 0, 1}), "#FF0000");
  eng::GameObject* object = eng::GameObject::Create("console");
  auto* text = eng::GameObject::Create("txt", object)->AddComponent<eng::Text>();
  auto* console = object->AddComponent<UIDebugLog>();
  // The component reads its designer values when created; make a second one with them set.
  eng::GameObject::Destroy(object);
  Frames(1);
  object = eng::GameObject::Create("console");
  text = eng::GameObject::Create("txt", object)->AddComponent<eng::Text>();
  // AddComponent on an active object wakes the component at once, before txt and the lists can be
  // assigned. Adding it while the object is inactive puts that off until SetActive(true) below.
  object->SetActive(false);
  console = object->AddComponent<UIDebugLog>();
  console->txt = text;
  console->acceptedLogs = {LogType::Ads, LogType::Service};
  // Colours pair with acceptedLogs by index: Ads gets red, and Service gets green, the #00FF00
  // expected below.
  console->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
  object->SetActive(true);
  // Odd numbers go to Ads and even ones to Service. Six lines into five places push out line1, so
  // the front is line2, a Service line.
  for (int i = 1; i <= 6; ++i) UIDebugLog::Log("line" + std::to_string(i), i % 2 ? LogType::Ads : LogType::Service);
  ASSERT_EQ(UIDebugLog::Logs().size(), 5u);
  EXPECT_EQ(UIDebugLog::Logs().front().Mess, "<color=#00FF00>Service</color>: Service:Velto line2");
  UIDebugLog::Log("not shown", LogType::Bypass);
  EXPECT_EQ(UIDebugLog::Logs().size(), 5u);
  // The argument is an index into acceptedLogs, so 0 means Ads. The buffered Ads lines are kept,
  // and the second Toggle brings line5 back into the text.
  console->Toggle(0);  // hide Ads
  EXPECT_EQ(text->text.find("Ads:Velto"), std::string::npos);
  EXPECT_NE(text->text.find("line6"), std::string::npos);
  console->Toggle(0);
  EXPECT_NE(text->text.find("line5"), std::string::npos);
}

// Writing and parsing are not symmetric for the empty list: it is written as "", but "" parses to
// no value rather than to an empty list.
TEST_F(HelpersTest, IntegerListText) {
  EXPECT_EQ(BrennSerializationExtensions::ToString({3, -1, 20}), "3,-1,20");
  EXPECT_EQ(BrennSerializationExtensions::ToString({}), "");
  EXPECT_EQ(BrennSerializationExtensions::ListIntFromString("3,-1,20"), (std::vector<std::int32_t>{3, -1, 20}));
  EXPECT_EQ(BrennSerializationExtensions::ListIntFromString(" 4 , +5"), (std::vector<std::int32_t>{4, 5}));
  // One bad element refuses the whole text instead of being skipped: an empty item, a trailing
  // comma, a letter, or 99999999999, which does not fit 32 bits.
  for (const char* bad : {"", "1,,2", "1,", "a", "99999999999"})
    EXPECT_FALSE(BrennSerializationExtensions::ListIntFromString(bad).has_value()) << bad;
  EXPECT_EQ(BrennSerializationExtensions::RemoveWhiteSpace("a s\tb\n"), "asb");
}

TEST_F(HelpersTest, StoredSettingsReportOnlyChanges) {
  PlayerPrefInt value("logSystemState");
  std::vector<int> changes;
  value.OnChanged = [&](int v) { changes.push_back(v); };
  // An unset key already reads 0, so storing 0 is no change. Of the five calls just two report:
  // the first 3, and the 0 written by SetBoolValue(false). SetBoolValue(true) is silent while 3 is
  // stored.
  value.SetValue(0);
  value.SetValue(3);
  value.SetValue(3);
  value.SetBoolValue(true);
  value.SetBoolValue(false);
  EXPECT_EQ(changes, (std::vector<int>{3, 0}));
  eng::Prefs::SetString("db", "{\"a\":1}");
  // The constructor's default gives way to text that is already stored.
  PlayerPrefString stored("db", "{}");
  EXPECT_EQ(stored.Value(), "{\"a\":1}");
  // Constructing with an empty default writes nothing, so the key stays absent from the store.
  PlayerPrefString empty("fresh", "");
  EXPECT_FALSE(eng::Prefs::HasKey("fresh"));
  EXPECT_FALSE(empty.Exist());
  stored.Clear();
  EXPECT_FALSE(stored.Exist());
}

}  // namespace
}  // namespace game
