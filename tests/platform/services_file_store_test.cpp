// The disk file store: round trips, atomic replacement, refused names and the default data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/headless/file_store.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::DiskFileStore;

fs::path TestDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path p = fs::temp_directory_path() / "smk-tests" / (std::string("store.") + info->name());
  fs::remove_all(p);
  return p;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DiskFileStore, CreatesItsFolderAndRoundTripsTextAndBytes) {
  const fs::path root = TestDir() / "nested" / "data";
  DiskFileStore store(root.string());
  EXPECT_FALSE(store.Exists("ptddata.txt"));
  EXPECT_FALSE(store.ReadText("ptddata.txt").has_value());
  ASSERT_TRUE(store.WriteText("ptddata.txt", "{\"a\":1}"));
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_TRUE(store.Exists("ptddata.txt"));
  EXPECT_EQ(store.ReadText("ptddata.txt"), std::optional<std::string>("{\"a\":1}"));
  ASSERT_TRUE(store.WriteText("ptddata.txt", ""));
  EXPECT_EQ(store.ReadText("ptddata.txt"), std::optional<std::string>(""));

  const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 10, 13};
  EXPECT_FALSE(store.WriteBytes("crosspromo/a.png", bytes)) << "a missing folder is not created by a write";
  ASSERT_TRUE(store.CreateDirectory("crosspromo"));
  EXPECT_TRUE(store.DirectoryExists("crosspromo"));
  EXPECT_FALSE(store.Exists("crosspromo")) << "a folder is not a file";
  ASSERT_TRUE(store.WriteBytes("crosspromo/a.png", bytes));
  EXPECT_EQ(store.ReadBytes("crosspromo/a.png"), bytes);
  EXPECT_FALSE(fs::exists(root / "crosspromo" / "a.png.tmp")) << "temporary file left behind";

  EXPECT_TRUE(store.Rename("ptddata.txt", "ptddata.txt.corrupt"));
  EXPECT_FALSE(store.Exists("ptddata.txt"));
  EXPECT_TRUE(store.Exists("ptddata.txt.corrupt"));
  EXPECT_TRUE(store.Delete("ptddata.txt.corrupt"));
  EXPECT_FALSE(store.Delete("ptddata.txt.corrupt"));
  EXPECT_FALSE(store.Delete("crosspromo")) << "Delete removes files only";
}

TEST(DiskFileStore, RenameReplacesTheTarget) {
  DiskFileStore store(TestDir().string());
  ASSERT_TRUE(store.WriteText("a.txt", "new"));
  ASSERT_TRUE(store.WriteText("b.txt", "old"));
  EXPECT_TRUE(store.Rename("a.txt", "b.txt"));
  EXPECT_EQ(store.ReadText("b.txt"), std::optional<std::string>("new"));
  EXPECT_FALSE(store.Rename("missing.txt", "c.txt"));
}

TEST(DiskFileStore, AFailedReplaceKeepsTheOldFileAndNoTemporary) {
  const fs::path root = TestDir();
  DiskFileStore store(root.string());
  ASSERT_TRUE(store.WriteText("ratedata.txt", "old"));

  // The temporary cannot be created: a folder sits where it would go.
  fs::create_directories(root / "ratedata.txt.tmp" / "keep");
  EXPECT_FALSE(store.WriteText("ratedata.txt", "new"));
  EXPECT_EQ(Slurp(root / "ratedata.txt"), "old");
  fs::remove_all(root / "ratedata.txt.tmp");

  // The rename cannot replace the target: it is a non-empty folder.
  fs::create_directories(root / "box" / "inner");
  EXPECT_FALSE(store.WriteText("box", "new"));
  EXPECT_TRUE(fs::is_directory(root / "box" / "inner")) << "the old entry must stay";
  EXPECT_FALSE(fs::exists(root / "box.tmp")) << "temporary file left behind";
}

TEST(DiskFileStore, RefusesNamesOutsideTheFolder) {
  const fs::path base = TestDir();
  DiskFileStore store((base / "data").string());
  ASSERT_TRUE(store.WriteText("inside.txt", "x"));
  fs::create_directories(base);
  std::ofstream(base / "outside.txt") << "secret";
  const std::string bad[] = {"", "/etc/passwd", (base / "outside.txt").string(), "../outside.txt",
                             "a/../../outside.txt", "..", ".", "./", std::string("in\0side.txt", 11)};
  for (const std::string& name : bad) {
    SCOPED_TRACE("name \"" + name + "\"");
    EXPECT_FALSE(store.PathOf(name).has_value());
    EXPECT_FALSE(store.Exists(name));
    EXPECT_FALSE(store.ReadText(name).has_value());
    EXPECT_FALSE(store.WriteText(name, "overwritten"));
    EXPECT_FALSE(store.Delete(name));
    EXPECT_FALSE(store.Rename("inside.txt", name));
    EXPECT_FALSE(store.CreateDirectory(name));
  }
  EXPECT_EQ(Slurp(base / "outside.txt"), "secret");
  EXPECT_TRUE(store.Exists("inside.txt"));
  EXPECT_TRUE(store.PathOf("a/./b..c").has_value()) << "dots inside a name are fine";
}

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : m_name(name) {
    if (const char* v = std::getenv(name)) m_old = v;
  }
  ~EnvGuard() {
    if (m_old) ::setenv(m_name, m_old->c_str(), 1);
    else ::unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST(DefaultDataDir, FollowsXdgDataHomeThenHome) {
  EnvGuard xdg("XDG_DATA_HOME");
  EnvGuard home("HOME");
  ::setenv("HOME", "/home/kid", 1);
  ::setenv("XDG_DATA_HOME", "/data/share", 1);
  EXPECT_EQ(platform::headless::DefaultDataDir("supermarket"), "/data/share/supermarket");
  ::setenv("XDG_DATA_HOME", "relative/share", 1);  // relative values count as unset
  EXPECT_EQ(platform::headless::DefaultDataDir("supermarket"), "/home/kid/.local/share/supermarket");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(platform::headless::DefaultDataDir("supermarket"), "/home/kid/.local/share/supermarket");
}

}  // namespace
