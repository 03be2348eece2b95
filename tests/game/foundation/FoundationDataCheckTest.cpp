// The start-up check of the pool and audio tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "game/foundation/FoundationDataCheck.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolObj.h"
#include "game/foundation/PoolTemplates.h"

namespace game {
namespace {

// Complete tables over one registered template and one real clip, to be broken one way per case.
std::vector<InputObj> FullPools() {
  // One row for each kind except none, in the order of the enum's name table. The cases below rely
  // on that order: row 0 is dot and row 1 is wing.
  std::vector<InputObj> rows;
  for (const auto& [type, name] : eng::EnumNames<PoolItem>::Table())
    if (type != PoolItem::none) rows.push_back({type, "Check/Plain", 1, true, false});
  return rows;
}

AudioTableobj FullAudio() {
  AudioTableobj table;
  // Each row uses the same existing clip, and music kinds are set to loop, as the check demands.
  // The cases pick rows by position here too: 3 is bg_guitar, 5 is Button and 6 is bubble_shoot.
  for (const auto& [type, name] : eng::EnumNames<TypeAudio>::Table())
    table.listInputAudio.push_back({type, "button_click", MainAudio::IsBGMusic(type), 1});
  return table;
}

bool Has(const std::vector<std::string>& problems, const std::string& text) {
  // Compares whole messages, so a changed wording counts as missing.
  return std::find(problems.begin(), problems.end(), text) != problems.end();
}

class FoundationDataCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Templates::Register("Check/Plain", [](const eng::TemplateArgs&) { return eng::GameObject::Create(); });
  }
};

TEST_F(FoundationDataCheckTest, CompleteTablesHaveNoProblem) {
  eng::LogCapture log;
  EXPECT_TRUE(FoundationDataCheck::Check(FullPools(), FullAudio()).empty());
  EXPECT_FALSE(log.Contains("", eng::LogLevel::Warning));
}

TEST_F(FoundationDataCheckTest, EachProblemIsReportedOnce) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they change only the
    // tables passed to them.
    void (*breakIt)(std::vector<InputObj>&, AudioTableobj&);
    std::string expected;
  } cases[] = {
      {"missing pool row", [](auto& p, auto&) { p.erase(p.begin()); }, "pool table: no row for dot"},
      {"unregistered template", [](auto& p, auto&) { p[1].templateObj = "Check/Nowhere"; },
       "pool table: wing names template \"Check/Nowhere\", which is not registered"},
      {"row without template", [](auto& p, auto&) { p[1].templateObj.clear(); }, "pool table: wing has no template"},
      {"second pool row", [](auto& p, auto&) { p.push_back(p[0]); }, "pool table: more than one row for dot"},
      {"missing audio row", [](auto&, auto& a) { a.listInputAudio.erase(a.listInputAudio.begin() + 5); },
       "audio table: no row for Button"},
      {"missing clip", [](auto&, auto& a) { a.listInputAudio[6].audioClip = "no_such_clip"; },
       "audio table: bubble_shoot names clip \"no_such_clip\", which is missing from Audio/"},
      {"music that does not loop", [](auto&, auto& a) { a.listInputAudio[3].loop = false; },
       "audio table: music track bg_guitar does not loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so that one case's damage cannot add a second problem to the next.
    std::vector<InputObj> pools = FullPools();
    AudioTableobj audio = FullAudio();
    c.breakIt(pools, audio);
    eng::LogCapture log;
    const std::vector<std::string> problems = FoundationDataCheck::Check(pools, audio);
    // Stops here on any other count, which also keeps problems[0] from reading an empty list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], c.expected);
    EXPECT_EQ(log.Count(c.expected, eng::LogLevel::Warning), 1);
  }
}

TEST_F(FoundationDataCheckTest, TheShippedTablesPassOnceTheirTemplatesAreRegistered) {
  // The templates have to be registered before Run, or the rows of the pool table would be
  // reported as naming unregistered ones.
  EXPECT_GT(PoolTemplates::Register(), 0);
  const std::vector<std::string> problems = FoundationDataCheck::Run();
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(FoundationDataCheckTest, AnUnreadableTableIsOneProblemAndTheOthersAreStillChecked) {
  PoolTemplates::Register();
  // Text provided here is read in place of the shipped table. This one breaks off after the brace,
  // so it cannot be parsed and gives a single problem instead of one per kind.
  eng::Resources::Provide("Data/pools", "{ not json");
  eng::Resources::Provide("Data/items", R"({"spriteData":[
    {"type":"blue_1","ID":7,"sprite":"bubble_blue","group":"Bubble"},
    {"type":"blue_2","ID":1,"sprite":"no_such_art","group":"Bubble"}]})");
  const std::vector<std::string> problems = FoundationDataCheck::Run();
  // Cleared before the expectations, so that later tests read the shipped tables again.
  eng::Resources::ClearProvided();
  EXPECT_TRUE(Has(problems, "pool table: cannot be read"));
  EXPECT_TRUE(Has(problems, "item table: blue_2 names sprite \"no_such_art\", which is not drawn"));
  // One problem for the pool table and one for blue_2. The blue_1 row and the audio table add
  // none.
  EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
}  // namespace game
