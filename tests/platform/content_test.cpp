// The content reader: the folder on disk, and the engine reading everything through the service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/codecs.h"
#include "platform/headless/backend.h"
#include "platform/posix/content_folder.h"
#include "platform/runtime.h"
#include "platform/validator.h"

namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders, so a test can name a nested file at once. The temporary
// stream closes at the end of the statement, so the text is on disk when Put returns.
void Put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(FolderContent, ListsPlainFilesInNameOrderAndStaysInsideTheFolder) {
  const fs::path base = testing_support::FreshDir("content");
  // The content folder lies one level below the fresh one, which leaves room beside it for files
  // that the reader must not reach.
  const fs::path root = base / "pack";
  Put(root / "b.json", "{}");
  Put(root / "a.json", "{\"a\":1}");
  Put(root / ".editor.json", "{}");
  Put(root / ".cache" / "x.json", "{}");
  Put(root / "scenes" / "Lobby.json", "{}");
  Put(base / "elsewhere" / "real.json", "{}");
  // The link lies inside the folder and its target outside; it is expected in the lists under the
  // link's own name.
  fs::create_symlink(base / "elsewhere" / "real.json", root / "linked.json");
  Put(base / "secret.txt", "secret");
  platform::posix::FolderContent content(root.string());

  EXPECT_TRUE(content.Available());
  EXPECT_EQ((std::vector<std::string>{"a.json", "b.json", "linked.json", "scenes/Lobby.json"}), content.List("", true));
  EXPECT_EQ((std::vector<std::string>{"a.json", "b.json", "linked.json"}), content.List("", false));
  EXPECT_EQ((std::vector<std::string>{"scenes/Lobby.json"}), content.List("scenes", false));
  EXPECT_EQ(std::optional<std::string>("{\"a\":1}"), content.Read("a.json"));
  // The secret file does exist, so the climbing paths are refused for where they lead and not for
  // want of a file. A folder such as "scenes" is no readable file either.
  for (const char* outside : {"../secret.txt", "scenes/../../secret.txt", "/etc/passwd", "", "scenes"}) {
    EXPECT_FALSE(content.Read(outside).has_value()) << outside;
    EXPECT_EQ("", content.DiskFile(outside)) << outside;
  }
  EXPECT_TRUE(content.List("..", true).empty());
  EXPECT_FALSE(platform::posix::FolderContent((base / "none").string()).Available());
}

// Content that lives in memory, as a pack would.
class MapContent : public platform::IContentReader {
 public:
  // Takes the map by value and moves it in, so each reader owns its files and does not depend on
  // the caller's map.
  explicit MapContent(std::map<std::string, std::string> files) : m_files(std::move(files)) {}
  std::string Origin() const override { return "memory pack"; }
  bool Available() const override { return true; }
  bool IsFile(std::string_view path) const override { return m_files.count(std::string(path)) > 0; }
  std::optional<std::string> Read(std::string_view path) const override {
    auto it = m_files.find(std::string(path));
    if (it == m_files.end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::string> List(std::string_view folder, bool recursive) const override {
    std::vector<std::string> out;
    // The slash keeps "scenes" from matching a sibling such as "scenes2/a.json". For the top
    // folder the prefix is empty and every path matches.
    const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
    // The map iterates in key order, so the list comes out sorted without further work.
    for (const auto& [path, text] : m_files) {
      if (path.rfind(prefix, 0) != 0) continue;
      // A slash after the prefix means the file lies deeper: for "scenes" the path
      // "scenes/a/b.json" is skipped, "scenes/a.json" is kept.
      if (!recursive && path.find('/', prefix.size()) != std::string::npos) continue;
      out.push_back(path);
    }
    return out;
  }
  std::string DiskFile(std::string_view) const override { return {}; }

 private:
  std::map<std::string, std::string> m_files;
};

TEST(ContentReader, TheEngineReadsScenesPicturesAndTheBuildListThroughIt) {
  platform::RgbImage dot;
  dot.width = 3;
  dot.height = 2;
  // Three bytes per pixel: 3 * 2 * 3 = 18.
  dot.rgb.assign(3 * 2 * 3, 200);
  const std::vector<uint8_t> png = platform::EncodePng(dot);
  std::map<std::string, std::string> files = {
      {"build.json", R"({"scenes": ["Only"]})"},
      {"scenes/Only.json", R"({"roots": [{"name": "Canvas"}]})"},
      {"pictures/dot.png", std::string(png.begin(), png.end())},
      {"pictures/notes.txt", "not a picture"},
  };
  platform::Services services = platform::headless::MakeHeadlessServices(testing_support::FreshDir("data"));
  std::string opened;
  // The lambda holds `opened` and `files` by reference. Both are declared before the runtime and
  // so outlive it, and every call hands out a reader with its own copy of the files.
  services.openContent = [&](const std::string& folder) {
    opened = folder;
    return std::make_unique<MapContent>(files);
  };
  platform::RuntimeOptions options;
  options.contentDir = "pack";
  platform::Runtime rt(options, std::move(services));
  // Checked straight after construction: the runtime must already have opened its content with the
  // folder from the options.
  EXPECT_EQ("pack", opened);

  platform::Resources& res = rt.GetResources();
  EXPECT_EQ(std::optional<std::vector<std::string>>({"Only"}), res.LoadBuildList());
  const std::vector<platform::SpriteRef> pictures = res.LoadSprites("pictures");
  // The folder also holds notes.txt, which must not turn into a sprite.
  ASSERT_EQ(1u, pictures.size());
  EXPECT_EQ(platform::Vec2(3, 2), pictures.front()->size);
  EXPECT_EQ("", pictures.front()->file) << "a pack has no file on disk";
  const platform::ValidationReport report = platform::ValidateContent(rt);
  // The message is evaluated only on failure, so front() is not called on the empty error list of
  // a good report.
  EXPECT_TRUE(report.Ok()) << report.errors.front().ToString();
  // The pack has four files; the expected 2 matches its two JSON files, the build list and the
  // scene.
  EXPECT_EQ(2, report.filesChecked);
  ASSERT_TRUE(rt.Boot("Only"));
  EXPECT_NE(nullptr, rt.Find("Canvas"));
}

}  // namespace
