/*
 * Checks how names without an extension are resolved to text or bytes, using real files in a
 * temporary folder. The fixture points the asset directory at a fresh folder before each test.
 * Afterwards it drops the provided resources and resets the directory, since both belong to the
 * process and would reach the next test. Tests write files with Asset, load them by name and
 * compare the contents, while a log capture shows which lookups warned.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An asset folder of its own per test, inside a folder that also holds a file outside the assets.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep runs that go on side by side out of each other's folders.
    root_ = fs::temp_directory_path() / ("bubble-res-" + std::to_string(getpid()) + "-" + info->name());
    // A run that broke off may have left this folder behind, and old files would change which
    // extension is found.
    fs::remove_all(root_);
    assets_ = root_ / "assets";
    fs::create_directories(assets_);
    eng::Paths::SetAssetDir(assets_.string());
    // A real file just outside the assets: "../secret" plus .txt would reach it, so a refusal
    // can't be mistaken for a missing file.
    Write(root_ / "secret.txt", "outside");
  }
  void TearDown() override {
    eng::Resources::ClearProvided();
    eng::Paths::SetAssetDir("");
    fs::remove_all(root_);
  }

  void Asset(const std::string& relative, const std::string& bytes) { Write(assets_ / relative, bytes); }

  static void Write(const fs::path& file, const std::string& bytes) {
    // Names such as "leveldragon/level_0.json" need their parent folder before the stream can
    // open.
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given, and the stream's destructor flushes them before the
    // test loads the file.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path root_;
  fs::path assets_;
};

TEST_F(ResourcesTest, TextTriesItsExtensionsInOrder) {
  Asset("a.json", "json");
  Asset("a.txt", "txt");
  Asset("b.txt", "txt");
  Asset("b", "bare");
  Asset("c.bytes", "bytes");
  Asset("c", "bare");
  Asset("d", "bare");
  Asset("e.png", "png");
  Asset("leveldragon/level_0.json", R"({"id": 1})");
  EXPECT_EQ(eng::Resources::LoadText("a"), "json");
  EXPECT_EQ(eng::Resources::LoadText("b"), "txt");
  EXPECT_EQ(eng::Resources::LoadText("c"), "bytes");
  EXPECT_EQ(eng::Resources::LoadText("d"), "bare");
  EXPECT_EQ(eng::Resources::LoadText("leveldragon/level_0"), R"({"id": 1})");
  EXPECT_EQ(eng::Resources::LoadText("a.txt"), "txt") << "an extension may be written out";

  // Capturing starts only here, so the count covers the lookup of "e" alone.
  eng::LogCapture cap;
  EXPECT_EQ(eng::Resources::LoadText("e"), std::nullopt) << ".png is not a text extension";
  EXPECT_EQ(cap.Count("Resource not found: e", eng::LogLevel::Warning), 1);
}

TEST_F(ResourcesTest, BytesTryTheirExtensionsInOrder) {
  // The length is given because the data holds a zero byte; without it the string would end after
  // the first 4 of the 9 bytes.
  const std::string binary("\x89PNG\0\r\n\x1a\xff", 9);
  // Each name has two candidates, so the result shows which wins: .png over .json, .jpg over
  // .bytes, .wav over .json, .txt over the bare name.
  Asset("Background/3.png", binary);
  Asset("Background/3.json", "json");
  Asset("x.jpg", "jpg");
  Asset("x.bytes", "bytes");
  Asset("y.wav", "wav");
  Asset("y.json", "json");
  Asset("z.txt", "txt");
  Asset("z", "bare");
  EXPECT_EQ(eng::Resources::LoadBytes("Background/3"), ToBytes(binary));
  EXPECT_EQ(eng::Resources::LoadBytes("x"), ToBytes("jpg"));
  EXPECT_EQ(eng::Resources::LoadBytes("y"), ToBytes("wav"));
  EXPECT_EQ(eng::Resources::LoadBytes("z"), ToBytes("txt"));
}

TEST_F(ResourcesTest, MissingResourcesAreOneWarningAndNothing) {
  fs::create_directories(assets_ / "Background");
  eng::LogCapture cap;
  EXPECT_EQ(eng::Resources::LoadText("Levels/levelInfo"), std::nullopt);
  EXPECT_EQ(eng::Resources::LoadBytes("Background"), std::nullopt) << "a folder is not a resource";
  EXPECT_EQ(cap.Count("Resource not found: Levels/levelInfo", eng::LogLevel::Warning), 1);
  EXPECT_EQ(cap.Count("Resource not found: Background", eng::LogLevel::Warning), 1);
  // Two failed loads make two lines in total, so the extensions tried on the way are not reported
  // one by one.
  EXPECT_EQ(cap.Lines().size(), 2u);

  cap.Clear();
  EXPECT_FALSE(eng::Resources::Exists("Levels/levelInfo"));
  EXPECT_TRUE(cap.Lines().empty()) << "asking is not an error";
}

TEST_F(ResourcesTest, PathsOutsideTheAssetFolderAreRefused) {
  const std::string outside = (root_ / "secret").string();
  // "Levels/../../secret" climbs out only at its second double dot, while "a/.." would end up
  // inside the folder and is refused all the same.
  const std::string refused[] = {
      "../secret", "Levels/../../secret", "..", "a/..", "..\\secret", outside, "/etc/passwd", "\\secret",
      "C:/secret", "", std::string("a\0b", 3),
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    eng::LogCapture cap;
    EXPECT_EQ(eng::Resources::LoadText(path), std::nullopt);
    EXPECT_EQ(eng::Resources::LoadBytes(path), std::nullopt);
    EXPECT_FALSE(eng::Resources::Exists(path));
    // One warning for each of the three calls: here Exists warns too, though it stays silent for a
    // name that is merely missing.
    EXPECT_EQ(cap.Count("refused", eng::LogLevel::Warning), 3);
  }
  // Dots that are not a whole segment are ordinary names.
  Asset("a..b/c.txt", "fine");
  Asset("./d.txt", "dot");
  EXPECT_EQ(eng::Resources::LoadText("a..b/c"), "fine");
  EXPECT_EQ(eng::Resources::LoadText("./d"), "dot");
}

TEST_F(ResourcesTest, ProvidedResourcesComeFirst) {
  Asset("Levels/levelInfo.json", "from file");
  eng::Resources::Provide("Levels/levelInfo", std::string_view("provided"));
  // Stored with its extension, so a byte lookup of "Tutorials/1" has to try .png among the
  // provided names as well.
  eng::Resources::Provide("Tutorials/1.png", Bytes{0, 1, 2});
  eng::Resources::Provide("only-provided", std::string_view("x"));
  EXPECT_EQ(eng::Resources::LoadText("Levels/levelInfo"), "provided");
  EXPECT_EQ(eng::Resources::LoadBytes("Levels/levelInfo"), ToBytes("provided"));
  EXPECT_EQ(eng::Resources::LoadBytes("Tutorials/1"), (Bytes{0, 1, 2})) << "found under its extension";
  EXPECT_EQ(eng::Resources::LoadText("Tutorials/1"), std::nullopt) << "but .png is no text";
  EXPECT_TRUE(eng::Resources::Exists("only-provided"));
  // With no such file on disk, the positive answer above can only come from the provided entry.
  EXPECT_FALSE(fs::exists(assets_ / "only-provided"));

  eng::Resources::ClearProvided();
  EXPECT_EQ(eng::Resources::LoadText("Levels/levelInfo"), "from file");
  EXPECT_FALSE(eng::Resources::Exists("only-provided"));
}

TEST_F(ResourcesTest, TextDropsAByteOrderMark) {
  Asset("bom.json", "\xEF\xBB\xBF{}");
  EXPECT_EQ(eng::Resources::LoadText("bom"), "{}");
  // Only the text load strips the three mark bytes: the 5-byte file gives 2 characters as text and
  // all 5 as bytes.
  EXPECT_EQ(eng::Resources::LoadBytes("bom"), ToBytes("\xEF\xBB\xBF{}"));
  Asset("empty.txt", "");
  EXPECT_EQ(eng::Resources::LoadText("empty"), "") << "an empty file is found, not missing";
}

}  // namespace
