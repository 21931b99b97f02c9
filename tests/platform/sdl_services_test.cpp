/*
 * Checks the desktop link opener and the picture gallery by their visible effects: commands handed
 * to a spawn callback, log lines, and files on disk. The callback stands in for a process start,
 * so opening a link launches nothing here. The gallery gets Base64 text and a wished name, and the
 * tests read back what it stored. The last test changes a process-wide environment variable and
 * puts it back before it ends.
 */
#ifdef SMK_HAVE_SDL

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/codecs.h"
#include "platform/sdl/gallery.h"
#include "platform/sdl/links.h"

namespace sdl = platform::sdl;
namespace fs = std::filesystem;

TEST(DesktopLinkOpener, OnlyOpenableLinksReachTheOpenerAsOneArgument) {
  struct Case {
    std::string url;
    bool opened;
  };
  // Plain http passes for the loopback address but not for example.com. A space or line break
  // refuses an otherwise good https link.
  const std::vector<Case> cases = {
      {"https://example.com/games", true},
      {"http://example.com/", false},
      {"http://127.0.0.1:8000/", true},
      {"market://details?id=com.example.shop", true},
      {"itms-apps://apps.example.com/app/id1", true},
      {"amzn://apps/android?p=com.example", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan#Intent;end", false},
      {"tel:+123", false},
      {"-h", false},
      {"https://example.com/ --help", false},
      {"https://example.com/\nrm -rf ~", false},
      {"https://example.com/$(reboot)", true},
      {"", false},
      {"https://", false},
  };
  std::vector<std::vector<std::string>> spawned;
  platform::Log log;
  sdl::DesktopLinkOpener opener([&](const std::vector<std::string>& argv) {
    spawned.push_back(argv);
    return true;
  }, &log);
  size_t expectedSpawns = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.opened, opener.Open(c.url)) << c.url;
    if (c.opened) {
      ++expectedSpawns;
      // Has to stop the test on failure, as spawned.back() below is undefined on an empty vector.
      ASSERT_EQ(expectedSpawns, spawned.size()) << c.url;
      // No shell: the link is a single argument, exactly as given.
      EXPECT_EQ((std::vector<std::string>{"xdg-open", c.url}), spawned.back());
    }
  }
  EXPECT_EQ(expectedSpawns, spawned.size());
  // 17 cases less 7 opened ones leaves 10 refusals, one log line each.
  EXPECT_EQ(cases.size() - expectedSpawns, log.Count("refused link: "));
  // The line break in the link is logged as '?', so a link cannot begin a log line of its own.
  EXPECT_TRUE(log.Contains("refused link: https://example.com/?rm -rf ~"));
}

TEST(DesktopLinkOpener, FailedStartIsReported) {
  platform::Log log;
  sdl::DesktopLinkOpener opener([](const std::vector<std::string>&) { return false; }, &log);
  EXPECT_FALSE(opener.Open("https://example.com/"));
  EXPECT_TRUE(log.Contains("cannot open link: https://example.com/"));
}

TEST(DesktopGallery, NamesAreReducedToSafeFilesInTheFolder) {
  const std::string folder = testing_support::FreshDir("pictures") + "/" + sdl::kGalleryFolder;
  platform::Log log;
  sdl::DesktopGallery gallery(folder, &log);
  const std::string png = platform::Base64Encode({0x89, 'P', 'N', 'G', 1, 2, 3});
  // Leading dots are dropped and separators become '_', so "../../etc/passwd" first turns into
  // "/../etc/passwd" and then "_.._etc_passwd". The part before .png is cut to 96 characters.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"shot.png", "shot.png"},
      {"shot", "shot.png"},
      {"../../etc/passwd", "_.._etc_passwd.png"},
      {"/abs/path.png", "_abs_path.png"},
      {"...hidden", "hidden.png"},
      {"a b\\c:d?.png", "a_b_c_d_.png"},
      {std::string(150, 'x'), std::string(96, 'x') + ".png"},
      {"", "screenshot.png"},
  };
  for (const auto& [given, stored] : cases) {
    gallery.SaveScreenshot(png, given);
    const fs::path file = fs::path(folder) / stored;
    EXPECT_TRUE(fs::is_regular_file(file)) << given << " -> " << stored;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string("\x89PNG\x01\x02\x03", 7), std::string(std::istreambuf_iterator<char>(in), {})) << given;
  }
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(fs::path(folder), entry.path().parent_path());
    ++files;
  }
  EXPECT_EQ(cases.size() - 1, files);  // "shot" and "shot.png" are one file
  EXPECT_EQ(cases.size(), log.Count("gallery: saved"));
}

TEST(DesktopGallery, BadPictureIsLoggedAndNothingWritten) {
  const std::string folder = testing_support::FreshDir("pictures") + "/" + sdl::kGalleryFolder;
  platform::Log log;
  sdl::DesktopGallery gallery(folder, &log);
  gallery.SaveScreenshot("not base64 at all!", "x.png");
  EXPECT_TRUE(log.Contains("gallery: picture \"x.png\" is not valid Base64, nothing saved"));
  // The test does not create this folder, so its absence shows that the text is decoded before any
  // folder is made.
  EXPECT_FALSE(fs::exists(folder));
}

TEST(DesktopGallery, DefaultFolderFollowsTheEnvironment) {
  const char* oldPictures = std::getenv("XDG_PICTURES_DIR");
  // Copied because setenv may invalidate the pointer getenv returned. An empty copy could mean
  // unset or set to nothing; the null check on oldPictures below tells these apart.
  const std::string saved = oldPictures ? oldPictures : "";
  ::setenv("XDG_PICTURES_DIR", "/tmp/pics", 1);
  EXPECT_EQ("/tmp/pics/Quillberry Supermarket", sdl::DefaultGalleryDir());
  ::setenv("XDG_PICTURES_DIR", "relative/pics", 1);
  const char* home = std::getenv("HOME");
  // A relative XDG value is passed over in favour of HOME, which can be checked only when HOME is
  // itself absolute.
  if (home && home[0] == '/') {
    EXPECT_EQ(std::string(home) + "/Pictures/Quillberry Supermarket", sdl::DefaultGalleryDir());
  }
  if (oldPictures) {
    ::setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_PICTURES_DIR");
  }
}

#endif  // SMK_HAVE_SDL
