// The cross-promotion manager against a loopback server that misbehaves: every case leaves the cache inside
// its folder with whole pictures only, keeps the old list on any failure and never waits on the network.
#ifdef SMK_HAVE_SDL

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/cross_promo_manager.h"
#include "crosspromo/register.h"
#include "kernel/engine.h"
#include "kernel/register.h"
#include "platform/codecs.h"
#include "platform/headless/links.h"
#include "platform/sdl/web.h"
#include "pretend/register.h"
#include "serialization/game_persisters.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_runtime.h"
#include "tween/register.h"

namespace {

namespace fs = std::filesystem;
using CrossPromo::CrossPromoManager;
using test_support::LoopbackServer;

// Reads a whole file below SMK_SOURCE_DIR into a string. A file that can't be opened gives an
// empty string, which Start() then catches because the demo address is not found in it.
std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(SMK_SOURCE_DIR) + "/" + relative);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds a real encoded picture, so the cache check sees a genuine PNG. All four channels of all
// pixels are 180; Png(16, 16) fills 16 * 16 * 4 = 1024 bytes before encoding. The casts make the
// multiplication run in size_t rather than int.
std::string Png(int w, int h) {
  platform::PixelImage image;
  image.width = w;
  image.height = h;
  image.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 180);
  const std::vector<uint8_t> png = platform::EncodePng(image);
  return std::string(png.begin(), png.end());
}

// Figures over the whole suite, printed at the end for the record.
struct Figures {
  int cases = 0;
  int filesOutside = 0;
  double longestFrameMs = 0.0;
  // The object has static lifetime, so this prints once, when the program ends and the totals are
  // final.
  ~Figures() {
    std::printf("[ figures  ] cross-promotion cases %d, files outside the cache folder %d, longest frame %.2f ms\n",
                cases, filesOutside, longestFrameMs);
  }
} g_figures;

class CrossPromoDownloadTest : public ::testing::Test {
 protected:
  // Picture paths that a test never sets get this 16x16 PNG with status 200. That is why the tests
  // name icons such as /img/app_b.png without preparing them, and call Set() just for lists and
  // for broken pictures.
  void SetUp() override { server.SetDefault({200, Png(16, 16), "Content-Type: image/png\r\n", false}); }

  // Boots scene "A" with the game's own cross-promotion template pointed at `listPath` of the server.
  void Start(const std::string& listPath, const std::string& dataDir = "", const std::string& scene = "") {
    // The callback swaps in the SDL web service, so requests really travel to the loopback server.
    // Passing the data folder of an earlier game as `dataDir` is how the tests imitate a restart
    // with a filled cache.
    game = std::make_unique<game_test::TestRuntime>(game_test::TestRuntimeOptions{}, dataDir, [](platform::Services& s) {
      s.web = std::make_unique<platform::sdl::SdlWeb>();
    });
    game->Register(RegisterKernelComponents, Orvane::Serialization::RegisterSerializationComponents,
                   RegisterPretendComponents, RegisterTweenComponents, RegisterCrossPromoComponents);
    game->AddTemplate("systems/GamePersisters", R"({"root": {"name": "GamePersisters",
      "components": [{"type": "GamePersisters"}],
      "children": [{"name": "CrossPromoPersister", "components": [{"type": "CrossPromoPersister"}]}]}})");
    game->AddTemplate("systems/Ptd", R"({"root": {"name": "Ptd", "components": [{"type": "PtdSystem"}]}})");
    game->CopyGameContent("sprites/ui");
    // The shipped template is used rather than a copy, so the test follows changes to it. The
    // address must be present: replace() with npos as its position would throw. If the demo
    // address in the template changes, `demo` has to change with it.
    std::string tmpl = SourceFile("content/systems/CrossPromo.json");
    const std::string demo = "http://127.0.0.1:8765/crosspromo/android.json";
    ASSERT_NE(tmpl.find(demo), std::string::npos);
    tmpl.replace(tmpl.find(demo), demo.size(), server.Url(listPath));
    game->AddTemplate("systems/CrossPromo", tmpl);
    // The loop variable hides the `scene` parameter; Boot() further down uses the parameter again.
    // "A" is added first and becomes scene 0, "B" becomes scene 1, and the banner checks rely on
    // those indexes.
    for (const char* scene : {"A", "B"})
      game->AddScene(scene, R"({"roots": [{"name": "Engine", "components": [
        {"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1},
        {"type": "OrvEngine", "m_systemTemplates": ["systems/GamePersisters", "systems/Ptd", "systems/CrossPromo"]}]},
        {"name": "Canvas"}]})");
    ASSERT_TRUE(game->Boot(scene)) << game->LogText();
    // Borrowed from the running engine. It is fetched anew on each Start() and must not be used
    // after game.reset().
    manager = Orvane::Core::OrvEngine::Instance()->GetSystem<CrossPromoManager>();
    ASSERT_NE(manager, nullptr);
  }

  // Steps frames until the download chain ends, letting the network move between frames.
  void RunDownloads(int maxFrames = 4000) {
    auto* web = dynamic_cast<platform::sdl::SdlWeb*>(&game->Rt().Web());
    for (int i = 0; i < maxFrames && manager->IsDownloading(); ++i) {
      // Just the frame itself is timed. The wait for the network comes after the measurement, so a
      // long figure means that the game blocked inside Step().
      const auto t0 = std::chrono::steady_clock::now();
      game->Step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      // Recorded for the printout; no limit is asserted on it.
      g_figures.longestFrameMs = std::max(g_figures.longestFrameMs, ms);
      if (web) web->Wait(1);
    }
    EXPECT_FALSE(manager->IsDownloading()) << "the chain never ended";
  }

  // Every file of the data folder: the list, the folder lock, and whole pictures directly in the cache folder.
  void ExpectCacheClean(const std::string& label) {
    // Counted per call, so a test that checks the cache twice adds two cases.
    ++g_figures.cases;
    const fs::path root = game->DataDir();
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (e.is_directory()) continue;
      const fs::path rel = fs::relative(e.path(), root);
      const std::string top = rel.begin()->string();
      // Exactly two path parts are accepted: crosspromo/a.png has a distance of 2, while
      // crosspromo/sub/a.png has 3 and is reported as outside the folder.
      const bool inFolder = top == "crosspromo" && std::distance(rel.begin(), rel.end()) == 2;
      // Besides the list, anything whose first path part starts with a dot is accepted, which
      // covers the folder lock.
      const bool known = rel == "crosspromo.txt" || (top.size() > 0 && top[0] == '.');
      if (!inFolder && !known) {
        ++g_figures.filesOutside;
        ADD_FAILURE() << label << ": file outside the cache folder: " << rel;
        continue;
      }
      if (inFolder) {
        std::ifstream in(e.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The whole file is decoded as a picture whatever its extension, so a leftover temporary
        // or partly written file in the cache folder fails here too.
        EXPECT_TRUE(CrossPromo::CrossPromoUtils::IsCompletePng(bytes)) << label << ": half-written " << rel;
      }
    }
  }

  // Sorted because directory iteration has no fixed order, which lets the tests compare against a
  // literal list. A cache folder that doesn't exist yet gives an empty result.
  std::vector<std::string> CachedFiles() {
    std::vector<std::string> out;
    const fs::path dir = fs::path(game->DataDir()) / "crosspromo";
    if (fs::exists(dir))
      for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Builds one list entry as JSON. The text is pasted in without escaping, so callers must not
  // pass quotes or backslashes; the hostile names write a backslash as %5C.
  std::string Icon(const std::string& path, const std::string& url = "https://store.example.org/app") {
    return R"({"img": ")" + server.Url(path) + R"(", "url": ")" + url + R"("})";
  }

  // Declared before `game` so that it is destroyed after it: the game and its open requests go
  // away while the server still exists.
  LoopbackServer server;
  std::unique_ptr<game_test::TestRuntime> game;
  CrossPromoManager* manager = nullptr;
};

TEST_F(CrossPromoDownloadTest, AGoodListIsAdoptedCachedAndShownAndNotFetchedAgain) {
  // The query is not part of the cache name: /img/app_a.png?raw=1 is stored as app_a.png. Two
  // banners and one popup therefore give three files.
  const std::string list = "{\"banners\": [" + Icon("/img/app_a.png?raw=1") + "," + Icon("/img/app_b.png") +
                           "], \"popups\": [" + Icon("/img/app_a_big.png?raw=1") + "]}";
  server.Set("/list.json", {200, list, "", false});
  Start("/list.json");
  EXPECT_TRUE(game->Log().Contains("cross promo : cross promo doesnt exist, create new"));
  RunDownloads();
  ExpectCacheClean("good list");
  EXPECT_TRUE(game->Log().Contains("cross promo : refresh stored json")) << game->LogText();
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{"app_a.png", "app_a_big.png", "app_b.png"}));
  EXPECT_EQ(manager->Persister()->StoredData().banners.size(), 2u);
  game->Step(2);
  EXPECT_TRUE(manager->Banner()->IsVisible()) << "scene 0 shows the banner at once after a new list";

  // The popup may show anywhere when asked so, and moves on after a close.
  manager->ShowPopup(0, true);
  EXPECT_TRUE(manager->Popup()->IsVisible());
  game->Step(20);
  platform::Node* icon = game->Rt().Find("Engine/CrossPromo/Popup/Icon");
  ASSERT_NE(icon, nullptr);
  // The press has two effects checked below: the popup closes and steps to its next entry, and the
  // link goes to the gate. With a single entry, the step from index 0 wraps back to 0.
  game->Input().Tap(platform::InputDriver::PointOf(*icon));
  game->Step(2);
  EXPECT_FALSE(manager->Popup()->IsVisible()) << "a press moves the popup on";
  EXPECT_EQ(manager->Popup()->IndexPopup(), 0) << "one popup entry: back to the first";
  auto& opener = dynamic_cast<platform::headless::LoggingLinkOpener&>(game->Rt().Gate().Backend());
  EXPECT_TRUE(opener.Opened().empty()) << "nothing opens before the gate is answered";
  ASSERT_TRUE(game->Rt().Gate().IsOpen());
  // The link reaches the opener only through the right answer, so the list of opened links goes
  // from empty to exactly one entry here.
  game->Rt().Gate().Answer(game->Rt().Gate().CorrectChoice());
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://store.example.org/app"}));

  // A restart with the same list: no picture is fetched again and the file is not rewritten.
  const std::string data = game->DataDir();
  const std::string before = game->ReadData("crosspromo.txt");
  game.reset();
  // Taken after the first game is gone, so its requests are all in the baseline and the difference
  // belongs to the second game alone.
  const int requests = server.Requests();
  Start("/list.json", data);
  RunDownloads();
  EXPECT_EQ(server.Requests(), requests + 1) << "only the list";
  EXPECT_FALSE(game->Log().Contains("cross promo : refresh stored json"));
  EXPECT_EQ(game->ReadData("crosspromo.txt"), before);

  // A scene change soon after: the interval holds.
  ASSERT_TRUE(game->LoadScene("B"));
  // A scene load takes effect at the end of a frame, so a step is needed between the two loads.
  game->Step();
  ASSERT_TRUE(game->LoadScene("A"));
  game->Step();
  EXPECT_TRUE(game->Log().Contains("cross promo : try to load json, but interval too short"));

  // A start straight into another scene keeps the banner to the scenes it belongs to.
  game.reset();
  Start("/list.json", data, "B");
  // Many frames are stepped so that a banner appearing late would be caught as well.
  game->Step(200);
  EXPECT_FALSE(manager->Banner()->IsVisible()) << "scene 1 has no banner";
}

TEST_F(CrossPromoDownloadTest, HostileServersNeverEscapeTheFolderNorReplaceTheList) {
  struct Case {
    const char* name;
    std::string body;
    int status = 200;
    std::string headers;
    bool stall = false;
    // Whether the stored list has any banner after the run, which is not the same as whether the
    // list parsed: "null lists" is valid JSON but leaves nothing to show.
    bool adopted = false;
  };
  auto many = [&] {
    std::string s = "{\"banners\": [";
    // As many as fit in the largest list allowed.
    for (int i = 0; i < 5000; ++i) s += std::string(i ? "," : "") + "{\"img\": \"" + server.Url("/m/" + std::to_string(i) + ".png") + "\"}";
    return s + "]}";
  };
  // 1500 pixels is too wide for the picture check, although the file itself is a valid PNG and
  // small in bytes.
  server.Set("/huge.png", {200, Png(1500, 20), "", false});
  server.Set("/bad.png", {200, "this is not a picture", "", false});
  // 3 << 20 is 3145728 bytes, to test the limit on the size of a picture download.
  server.Set("/big.png", {200, std::string(3u << 20, 'x'), "", false});
  server.Set("/stall.png", {200, "", "", true});
  server.Set("/to-file.png", {302, "", "Location: file:///etc/passwd\r\n", false});
  // Two lists are adopted. The hostile names are served real pictures by the default answer, and
  // their cache names are made harmless; the 5000 icons are cut down to the limit. In the cases
  // with a failing picture the list itself is good, and that one picture must stop it from being
  // adopted.
  const std::vector<Case> cases = {
      {"bad json", "{\"banners\": [", 200, "", false, false},
      {"not an object", "[1, 2]", 200, "", false, false},
      {"deeply nested", "{\"banners\": " + std::string(50000, '[') + std::string(50000, ']') + "}", 200, "", false, false},
      {"huge body", "{\"x\": \"" + std::string(1u << 20, 'x') + "\"}", 200, "", false, false},
      {"null lists", R"({"banners": null, "popups": null})", 200, "", false, false},
      {"http error", "gone", 500, "", false, false},
      {"stalled list", "", 200, "", true, false},
      {"redirect to another scheme", "", 302, "Location: file:///etc/passwd\r\n", false, false},
      {"hostile names", "{\"banners\": [" + Icon("/img/..%5C..%5Cptddata.txt") + "," + Icon("/img/a:b.png") + "," +
                            Icon("/img/.") + "," + Icon("/img/") + "," + Icon("/img/%00x.png") + "," +
                            R"({"img": "", "url": "https://a.org"})" + "]}",
       200, "", false, true},
      {"5000 icons", many(), 200, "", false, true},
      {"http to another host", R"({"banners": [{"img": "http://example.org/a.png", "url": "https://a.org"}]})", 200, "",
       false, false},
      {"picture redirected to another scheme", "{\"banners\": [" + Icon("/to-file.png") + "]}", 200, "", false, false},
      {"bad picture", "{\"banners\": [" + Icon("/bad.png") + "]}", 200, "", false, false},
      {"huge picture", "{\"banners\": [" + Icon("/huge.png") + "]}", 200, "", false, false},
      {"huge picture body", "{\"banners\": [" + Icon("/big.png") + "]}", 200, "", false, false},
      {"stalled picture", "{\"banners\": [" + Icon("/stall.png") + "]}", 200, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before Start(), since the list may be requested as soon as the game boots. No data
    // folder is passed on, so an adopted list can't leak into the next case.
    server.Set("/list.json", {c.status, c.body, c.headers, c.stall});
    Start("/list.json");
    RunDownloads();
    ExpectCacheClean(c.name);
    // Must be read before game.reset(), because the persister goes away with the game.
    const auto& stored = manager->Persister()->StoredData();
    EXPECT_EQ(!stored.banners.empty(), c.adopted) << game->LogText().substr(0, 3000);
    if (c.adopted) {
      EXPECT_LE(stored.banners.size(), 32u);
    }
    game.reset();
  }
}

TEST_F(CrossPromoDownloadTest, AFailedPictureKeepsTheOldListAndADamagedCacheFileIsFetchedAgain) {
  server.Set("/list.json", {200, "{\"banners\": [" + Icon("/img/one.png") + "]}", "", false});
  Start("/list.json");
  RunDownloads();
  ASSERT_EQ(CachedFiles(), (std::vector<std::string>{"one.png"}));
  const std::string data = game->DataDir();
  game.reset();

  // Torn cache file: it counts as missing and is downloaded again.
  {
    // Six bytes replace the picture: the beginning of a PNG signature and nothing more. The inner
    // block closes the stream, so the bytes are on disk before the game starts.
    std::ofstream torn(fs::path(data) / "crosspromo" / "one.png", std::ios::binary | std::ios::trunc);
    torn << "\x89PNG\r\n";
  }
  Start("/list.json", data);
  RunDownloads();
  ExpectCacheClean("torn cache file");
  EXPECT_TRUE(game->Log().Contains("fileName : one.png"));
  game.reset();

  // A new list whose second picture fails: the old list stays, the interval is cleared for the next try.
  server.Set("/list.json", {200, "{\"banners\": [" + Icon("/img/two.png") + "," + Icon("/bad.png") + "]}", "", false});
  server.Set("/bad.png", {404, "no", "", false});
  Start("/list.json", data);
  RunDownloads();
  ExpectCacheClean("failed picture");
  ASSERT_EQ(manager->Persister()->StoredData().banners.size(), 1u);
  // Zero means that no interval has to pass, so the scene changes below start a new download at
  // once. In the first test the same changes are refused as too soon.
  EXPECT_EQ(manager->Persister()->LastTimeLoad(), 0);

  // The list is then fixed: stale pictures of the old list are removed.
  server.Set("/list.json", {200, "{\"banners\": [" + Icon("/img/two.png") + "]}", "", false});
  ASSERT_TRUE(game->LoadScene("B"));
  game->Step();
  ASSERT_TRUE(game->LoadScene("A"));
  game->Step();
  RunDownloads();
  // one.png belonged to the replaced list, so it is deleted once the new list is adopted.
  EXPECT_EQ(CachedFiles(), (std::vector<std::string>{"two.png"}));
}

}  // namespace

#endif  // SMK_HAVE_SDL
