// The disk file store: round trips, atomic replacement, refused names and the default data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/data_dir.h"
#include "platform/posix/file_store.h"

namespace {

namespace fs = std::filesystem;
using platform::posix::DiskFileStore;
using platform::posix::FolderLock;

// Exercises DiskFileStore on real folders below the system's temporary directory, and
// DefaultDataDir through environment variables. The store tests start from TestDir, which builds a
// path from the running test's name and deletes whatever an earlier run left there, without
// creating the folder; call it once, before the test makes any files. Slurp reads from disk
// without going through a store, so a store's answers can be compared with what is really there.
// EnvGuard puts back the variables that the last test changes.
fs::path TestDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path p = fs::temp_directory_path() / "smk-tests" / (std::string("store.") + info->name());
  fs::remove_all(p);
  return p;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty string, so
// the result alone does not tell a missing file from an empty one.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DiskFileStore, CreatesItsFolderAndRoundTripsTextAndBytes) {
  // Two folder levels below the test folder are missing at this point, so the root has to be
  // created with its parents.
  const fs::path root = TestDir() / "nested" / "data";
  DiskFileStore store(root.string());
  EXPECT_FALSE(store.Exists("ptddata.txt"));
  EXPECT_FALSE(store.ReadText("ptddata.txt").has_value());
  ASSERT_TRUE(store.WriteText("ptddata.txt", "{\"a\":1}"));
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_TRUE(store.Exists("ptddata.txt"));
  EXPECT_EQ(store.ReadText("ptddata.txt"), std::optional<std::string>("{\"a\":1}"));
  // An empty file must read back as a present, empty string, unlike the missing file above, which
  // gives no value at all.
  ASSERT_TRUE(store.WriteText("ptddata.txt", ""));
  EXPECT_EQ(store.ReadText("ptddata.txt"), std::optional<std::string>(""));

  // Zero bytes would cut the data short if it were handled as a C string, and 10 and 13 would
  // change under newline translation.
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
  // The first Delete removed the file, so a repeat has nothing to delete and reports false.
  EXPECT_FALSE(store.Delete("ptddata.txt.corrupt"));
  EXPECT_FALSE(store.Delete("crosspromo")) << "Delete removes files only";
}

TEST(DiskFileStore, RenameReplacesTheTarget) {
  DiskFileStore store(TestDir().string());
  ASSERT_TRUE(store.WriteText("a.txt", "new"));
  ASSERT_TRUE(store.WriteText("b.txt", "old"));
  // The target already exists; its old content must give way without a separate Delete.
  EXPECT_TRUE(store.Rename("a.txt", "b.txt"));
  EXPECT_EQ(store.ReadText("b.txt"), std::optional<std::string>("new"));
  EXPECT_FALSE(store.Rename("missing.txt", "c.txt"));
}

TEST(DiskFileStore, AFailedReplaceKeepsTheOldFileAndNoTemporary) {
  const fs::path root = TestDir();
  DiskFileStore store(root.string());
  ASSERT_TRUE(store.WriteText("ratedata.txt", "old"));

  // The temporary cannot be created: a file sits where its folder would be. The error says where and why.
  EXPECT_FALSE(store.WriteText("ratedata.txt/inner", "new"));
  EXPECT_EQ(Slurp(root / "ratedata.txt"), "old");
  EXPECT_NE(std::string::npos, store.LastError().find((root / "ratedata.txt").string())) << store.LastError();
  // This is the system's own text for the error, so the store has to pass the cause on and not
  // only the path.
  EXPECT_NE(std::string::npos, store.LastError().find("Not a directory")) << store.LastError();

  // The rename cannot replace the target: it is a non-empty folder.
  fs::create_directories(root / "box" / "inner");
  EXPECT_FALSE(store.WriteText("box", "new"));
  EXPECT_TRUE(fs::is_directory(root / "box" / "inner")) << "the old entry must stay";
  EXPECT_NE(std::string::npos, store.LastError().find("box")) << store.LastError();
  // Temporaries sit beside their target, so one for "box" would be a direct child of root. The
  // extension is the part after the last dot, which also catches names with more text before
  // ".tmp".
  for (const auto& entry : fs::directory_iterator(root))
    EXPECT_NE(".tmp", entry.path().extension()) << "temporary file left behind: " << entry.path();
}

TEST(DiskFileStore, APlantedLinkAtTheOldTemporaryNameIsNotFollowed) {
  const fs::path base = TestDir();
  const fs::path root = base / "data";
  fs::create_directories(root);
  // The unnamed stream is destroyed at the end of the statement, so the text is on disk before the
  // store runs.
  std::ofstream(base / "elsewhere.txt") << "untouched";
  fs::create_symlink(base / "elsewhere.txt", root / "ptddata.txt.tmp");
  DiskFileStore store(root.string());
  ASSERT_TRUE(store.WriteText("ptddata.txt", "{}")) << store.LastError();
  // Opening the temporary through the link would have overwritten this file, which lies outside
  // the store's folder.
  EXPECT_EQ("untouched", Slurp(base / "elsewhere.txt"));
  EXPECT_EQ("{}", Slurp(root / "ptddata.txt"));
}

TEST(DiskFileStore, WritersSharingAFolderNeverExposeAPartFile) {
  const fs::path root = TestDir();
  // Both texts have the same length but different letters, so a mixture of the two is caught even
  // when its size is right.
  const std::string a(8192, 'a');
  const std::string b(8192, 'b');
  DiskFileStore first(root.string());
  DiskFileStore second(root.string());
  // The file must exist before the reader starts; otherwise a missing file would read as empty and
  // be recorded as a bad size of 0.
  ASSERT_TRUE(first.WriteText("ptddata.txt", a));
  std::atomic<bool> stop{false};
  // Only the reader thread touches this set until it is joined, so it needs no lock.
  std::set<size_t> badSizes;
  std::thread reader([&] {
    while (!stop) {
      const std::string text = Slurp(root / "ptddata.txt");
      if (text != a && text != b) badSizes.insert(text.size());
    }
  });
  auto write = [](DiskFileStore& store, const std::string& text) {
    for (int i = 0; i < 150; ++i) store.WriteText("ptddata.txt", text);
  };
  // std::thread copies its arguments, so std::ref is needed to hand the lambda the store itself.
  std::thread one(write, std::ref(first), a);
  std::thread two(write, std::ref(second), b);
  one.join();
  two.join();
  // Set only after both writers are joined, which keeps the reader running across all their
  // writes.
  stop = true;
  reader.join();
  // The message is evaluated only when the check fails, so begin() is never dereferenced on an
  // empty set.
  EXPECT_TRUE(badSizes.empty()) << "a reader saw a file of " << *badSizes.begin() << " bytes";
}

TEST(DiskFileStore, OneInstanceAtATimeHoldsTheFolder) {
  const fs::path root = TestDir();
  {
    // The surrounding block ends the lives of both stores, and with them the lock, before the last
    // part opens the folder again.
    DiskFileStore game(root.string(), FolderLock::Take);
    EXPECT_TRUE(game.OwnsFolder());
    ASSERT_TRUE(game.WriteText("ptddata.txt", "first"));
    // Both stores live in one process, so the lock must tell instances apart and not merely
    // processes.
    DiskFileStore other(root.string(), FolderLock::Take);
    EXPECT_FALSE(other.OwnsFolder());
    EXPECT_EQ(other.ReadText("ptddata.txt"), std::optional<std::string>("first")) << "reading still works";
    EXPECT_FALSE(other.WriteText("ptddata.txt", "second"));
    EXPECT_FALSE(other.Delete("ptddata.txt"));
    EXPECT_NE(std::string::npos, other.LastError().find("another instance")) << other.LastError();
    // Read from disk, this confirms that the refused write and delete changed nothing.
    EXPECT_EQ("first", Slurp(root / "ptddata.txt"));
  }
  DiskFileStore next(root.string(), FolderLock::Take);
  EXPECT_TRUE(next.OwnsFolder()) << "the lock goes with the instance that held it";
  EXPECT_TRUE(next.WriteText("ptddata.txt", "third"));
}

TEST(DiskFileStore, TakingTheFolderRemovesTemporariesLeftBehind) {
  const fs::path root = TestDir();
  fs::create_directories(root / "crosspromo");
  std::ofstream(root / "ptddata.txt") << "{}";
  std::ofstream(root / "ptddata.txt.tmp") << "{";
  // Leftovers come in two shapes, with and without a hexadecimal part before ".tmp", and one lies
  // in a subfolder, so the clean-up has to descend.
  std::ofstream(root / "ptddata.txt.00c0ffee00c0ffee.tmp") << "{\"m_";
  std::ofstream(root / "crosspromo" / "icon1.png.0123456789abcdef.tmp") << "x";
  std::ofstream(root / "crosspromo" / "icon1.png") << "png";
  {
    DiskFileStore shared(root.string());
    EXPECT_TRUE(fs::exists(root / "ptddata.txt.tmp")) << "a store that does not hold the folder leaves them";
  }
  DiskFileStore game(root.string(), FolderLock::Take);
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) left.push_back(fs::relative(entry.path(), root).string());
  // Directory iteration has no fixed order, so the names are sorted before comparing. The lock
  // file itself stays in the folder and counts as one of the entries.
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{DiskFileStore::kLockName, "crosspromo/icon1.png", "ptddata.txt"}), left);
}

TEST(DiskFileStore, AFileThatCannotBeReadSaysWhy) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const fs::path root = TestDir();
  DiskFileStore store(root.string());
  ASSERT_TRUE(store.WriteText("ptddata.txt", "{}"));
  ::chmod((root / "ptddata.txt").c_str(), 0);
  // Finding a file needs access to its folder, not to the file, so Exists still answers true with
  // all permission bits cleared.
  EXPECT_TRUE(store.Exists("ptddata.txt"));
  EXPECT_FALSE(store.ReadText("ptddata.txt").has_value());
  EXPECT_NE(std::string::npos, store.LastError().find("Permission denied")) << store.LastError();
  ::chmod((root / "ptddata.txt").c_str(), 0600);
}

TEST(DiskFileStore, RefusesNamesOutsideTheFolder) {
  const fs::path base = TestDir();
  // The store's folder is one level below base, which makes outside.txt a neighbour that
  // "../outside.txt" would reach.
  DiskFileStore store((base / "data").string());
  ASSERT_TRUE(store.WriteText("inside.txt", "x"));
  fs::create_directories(base);
  std::ofstream(base / "outside.txt") << "secret";
  // The list covers absolute paths, climbing out directly or after entering a folder, and names
  // for the folder itself. The last entry gives its length, 11, because a plain literal would stop
  // at the zero byte and become the acceptable name "in".
  const std::string bad[] = {"", "/etc/passwd", (base / "outside.txt").string(), "../outside.txt",
                             "a/../../outside.txt", "..", ".", "./", std::string("in\0side.txt", 11)};
  for (const std::string& name : bad) {
    SCOPED_TRACE("name \"" + name + "\"");
    EXPECT_FALSE(store.PathOf(name).has_value());
    EXPECT_FALSE(store.Exists(name));
    EXPECT_FALSE(store.ReadText(name).has_value());
    EXPECT_FALSE(store.WriteText(name, "overwritten"));
    EXPECT_FALSE(store.Delete(name));
    // The bad name is the target here; the source must survive, which the check after the loop
    // confirms.
    EXPECT_FALSE(store.Rename("inside.txt", name));
    EXPECT_FALSE(store.CreateDirectory(name));
  }
  EXPECT_EQ(Slurp(base / "outside.txt"), "secret");
  EXPECT_TRUE(store.Exists("inside.txt"));
  // Refusal has to go by whole path parts: a plain search for ".." would reject "b..c".
  EXPECT_TRUE(store.PathOf("a/./b..c").has_value()) << "dots inside a name are fine";
}

// Remembers one environment variable for the length of a scope and restores it at the end, even
// when a failed assertion leaves the test early.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : m_name(name) {
    if (const char* v = std::getenv(name)) m_old = v;
  }
  ~EnvGuard() {
    // A variable that was unset at the start is removed again, not set to an empty string.
    if (m_old) ::setenv(m_name, m_old->c_str(), 1);
    else ::unsetenv(m_name);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* m_name;
  // Holds a copy, because the text getenv returns may change with the next setenv. No value means
  // the variable was unset.
  std::optional<std::string> m_old;
};

TEST(DefaultDataDir, FollowsXdgDataHomeThenHome) {
  // The guards must come before the first setenv, since they save what they find; the environment
  // is shared by the whole process.
  EnvGuard xdg("XDG_DATA_HOME");
  EnvGuard home("HOME");
  ::setenv("HOME", "/home/kid", 1);
  ::setenv("XDG_DATA_HOME", "/data/share", 1);
  EXPECT_EQ(platform::posix::DefaultDataDir("supermarket"), "/data/share/supermarket");
  ::setenv("XDG_DATA_HOME", "relative/share", 1);  // relative values count as unset
  // The fallback adds ".local/share" to HOME, and the application name comes last in either case.
  EXPECT_EQ(platform::posix::DefaultDataDir("supermarket"), "/home/kid/.local/share/supermarket");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(platform::posix::DefaultDataDir("supermarket"), "/home/kid/.local/share/supermarket");
}

}  // namespace
