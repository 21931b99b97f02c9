/*
 * Runs the program's entry point inside the test process and judges it by exit status, captured
 * output and the files left in the data folder. The fixture keeps a work folder with the data
 * folder under it; Main takes raw arguments, while Play first writes a script and adds the options
 * for a small seeded headless run. Runs of one test share the data folder, which is how a second
 * run sees the first one's save. SavedData, Record and Value then read that save. Tests of the
 * window backend are compiled by SMK_HAVE_SDL, and its absence has a test of its own.
 */
#include "app/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/test_runtime.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kContent = std::string(SMK_SOURCE_DIR) + "/content";
// The game's content with the free-play fixture scenes (Start, FreePlay, ...) beside it.
const std::string kFixtureContent = SMK_FIXTURE_CONTENT;
const std::string kFixtures = std::string(SMK_SOURCE_DIR) + "/tests/fixtures/app";

// Binary mode keeps the bytes as they are, which the PNG check and the comparison of two saves
// need. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole file, and the stream is closed on return, so a run started next reads the
// full text. The parent folder must exist already.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Result of one run. The tests expect status 0 for success, 1 for a failed run, script or
// validation, and 2 for a bad option; -1 stands until AppMain has returned.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The whole program on the bundled content, as the scripted tests start it.
class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = game_test::TestDir("work");
    // Only the path is set; the folder itself is left to the run, so a test can take its absence
    // as proof that nothing started.
    m_data = (fs::path(m_dir) / "data").string();
  }
  Outcome Main(std::vector<std::string> args) {
    Outcome o;
    std::ostringstream out, err;
    o.status = app::AppMain(args, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
  }
  // A headless run of the bundled content with a script written from `text`.
  Outcome Play(const std::string& text, std::vector<std::string> extra = {}) {
    // Beside the data folder, not in it, so that writing the script does not create that folder.
    const std::string script = (fs::path(m_dir) / "script.txt").string();
    WriteFile(script, text);
    // The small Start scene, not the menu the game opens on.
    std::vector<std::string> args{"--headless", "--content", kFixtureContent, "--data-dir", m_data, "--seed", "7",
                                  "--scene", "Start", "--script", script};
    args.insert(args.end(), extra.begin(), extra.end());
    return Main(args);
  }
  json SavedData() { return json::parse(ReadFile(fs::path(m_data) / "ptddata.txt"), nullptr, false); }
  // The saved record of one object of the start scene.
  static const json* Record(const json& data, const std::string& id) {
    // The lookup uses const operator[], which requires the keys to exist, so pass a complete save.
    // The result points into data and is valid only while data lives unchanged; null means the
    // start scene has no such record.
    for (const auto& scene : data["m_sceneData"])
      if (scene["m_sceneId"] == "start")
        for (const auto& rec : scene["m_saveables"])
          if (rec["id"] == id) return &rec;
    return nullptr;
  }
  static std::string Value(const json& rec, const std::string& key) {
    for (const auto& kv : rec["kv"])
      if (kv["k"] == key) return kv["v"].get<std::string>();
    return "<none>";
  }

  std::string m_dir;
  std::string m_data;
};

TEST_F(AppRun, BundledContentValidates) {
  const Outcome o = Main({"--validate", "--content", kContent});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(o.out.rfind("content ok: ", 0), 0u) << o.out;
}

TEST_F(AppRun, BrokenContentFailsValidationWithEveryProblem) {
  // Three unrelated problems have to be named in one report, so validation may not stop at the
  // first.
  const Outcome o = Main({"--validate", "--content", kFixtures + "/broken"});
  EXPECT_EQ(o.status, 1) << o.out;
  EXPECT_NE(o.out.find("NoSuchComponent"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("m_mainScreen"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("scenes/Missing.json"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(" problems\n"), std::string::npos) << o.out;
}

TEST_F(AppRun, ValidationReportsRefusedValuesWithFileNodeAndField) {
  const fs::path copy = fs::path(m_dir) / "content";
  fs::copy(kContent, copy, fs::copy_options::recursive);
  const fs::path scene = copy / "scenes" / "FreeShop.json";
  std::string text = ReadFile(scene);
  // Replaces the first match at or after `after` and returns its position, so a later edit can be
  // anchored to an earlier one. A missing text fails the test but leaves the scene as it was.
  auto replace = [&](const std::string& from, const std::string& to, size_t after = 0) {
    const size_t at = text.find(from, after);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return at;
  };
  const size_t mode = replace("\"m_postGroceryMode\": 0", "\"m_postGroceryMode\": 7");
  // Searched from the mode's position, so it changes the first ease type after that field, the one
  // belonging to AisleMode.
  replace("\"m_easeType\": 3", "\"m_easeType\": 99", mode);
  // The comma goes with the key, which keeps the JSON valid: a missing field is tested, not a
  // syntax error.
  replace("\"m_cart\": \"Canvas/Main/AisleMode/Customer/Cart\", ", "");
  WriteFile(scene, text);

  const Outcome o = Main({"--validate", "--content", copy.string()});
  EXPECT_EQ(o.status, 1) << o.out;
  const std::string where = "scenes/FreeShop.json: node \"Canvas/Main/AisleMode\", field ";
  for (const std::string& line :
       {where + "\"QGRGroceryMode.m_postGroceryMode\": 7 is not one of Scanner (0) or Cashier (1)",
        where + "\"TweenScale.m_scaleData[0].m_tween.m_easeType\": 99 is not one of Linear (0), InQuad (1)",
        where + "\"QGRGroceryMode.m_cart\": is required but not set"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
  EXPECT_NE(o.out.find("3 problems\n"), std::string::npos) << o.out;
}

TEST_F(AppRun, BadOptionExitsWith2) {
  const Outcome o = Main({"--frames", "many"});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("--frames"), std::string::npos) << o.err;
}

TEST_F(AppRun, HelpExitsWith0) {
  const Outcome o = Main({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("--script FILE"), std::string::npos) << o.out;
}

TEST_F(AppRun, MissingContentFailsTheBoot) {
  const Outcome o = Main({"--headless", "--frames", "1", "--content", m_dir + "/nothing", "--data-dir", m_data});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("has no readable build list"), std::string::npos) << o.err;
}

TEST_F(AppRun, UnknownStartSceneFailsTheBoot) {
  const Outcome o = Main({"--headless", "--frames", "1", "--content", kContent, "--data-dir", m_data, "--scene", "Nope"});
  EXPECT_EQ(o.status, 1) << o.err;
}

TEST_F(AppRun, HeadlessRunsTheDefaultFramesWithoutScript) {
  // Neither a script nor --frames is given, so the run ends by its own limit of 600 frames. The
  // save file exists afterwards although nothing asked for a save.
  const Outcome o = Main({"--headless", "--content", kContent, "--data-dir", m_data});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("[info] stopped after 600 frames"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("running headless"), std::string::npos) << "asked for, so not announced: " << o.err;
  EXPECT_TRUE(fs::exists(fs::path(m_data) / "ptddata.txt"));
}

#if !defined(SMK_HAVE_SDL)
TEST_F(AppRun, WithoutWindowBackendTheRunIsHeadless) {
  const Outcome o = Main({"--frames", "2", "--content", kContent, "--data-dir", m_data});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err.rfind("this build has no window backend; running headless\n", 0), 0u) << o.err;
}
#endif

#if defined(SMK_HAVE_SDL)
// Saves and restores one environment variable around a test.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : m_name(name) {
    // Copied at once, because the string getenv returns may be changed by a later setenv or
    // unsetenv.
    if (const char* v = std::getenv(name)) m_old = v;
  }
  ~EnvGuard() {
    if (m_old) setenv(m_name, m_old->c_str(), 1);
    else unsetenv(m_name);
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST_F(AppRun, WithoutDisplayAWindowedRunSaysSoAndFails) {
  // The guards come first and restore the variables however the test ends. SDL_VIDEODRIVER is
  // cleared too, since it could name a driver that needs no display.
  EnvGuard a("DISPLAY"), b("WAYLAND_DISPLAY"), c("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  const Outcome o = Main({"--content", kContent, "--data-dir", m_data});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(fs::path(m_data) / "ptddata.txt")) << "nothing ran";
}

// The system's display libraries that SDL loads and unloads while it probes leak, beyond our reach.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(AppRun, ADisplayThatOnlyGivesTheInvisibleDriverFails) {
  EnvGuard a("DISPLAY"), c("SDL_VIDEODRIVER");
  setenv("DISPLAY", ":9999", 1);
  unsetenv("SDL_VIDEODRIVER");
  const Outcome o = Main({"--content", kContent, "--data-dir", m_data, "--frames", "2"});
  // A real display on :9999 would open a window and pass the two frames.
  if (o.status == 0) GTEST_SKIP() << "a display answers on :9999";
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
}
#endif
#endif

TEST_F(AppRun, ScriptNamingAFolderIsAClearError) {
  const Outcome o = Main({"--headless", "--content", kContent, "--data-dir", m_data, "--script", m_dir});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "script file \"" + m_dir + "\" cannot be read (it is a folder)\n");
}

TEST_F(AppRun, ScriptSyntaxErrorStopsBeforeTheRun) {
  const Outcome o = Play("wait 1\ntap\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "script line 2: tap needs one node path (usage: tap PATH)\n");
  EXPECT_FALSE(fs::exists(m_data)) << "nothing ran";
}

TEST_F(AppRun, FailedExpectationExitsWith1AndSaysWhy) {
  const Outcome o = Play("wait 2\nexpect-text Canvas/Title Hello\nwait 10\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("script line 2: expect-text: expected \"Canvas/Title\" to show \"Hello\", found \"Let's play shop!\""),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("stopped after 2 frames"), std::string::npos) << o.err;
}

TEST_F(AppRun, EngineNodesAreFoundInThePersistentTree) {
  const Outcome o = Play("expect-active Engine/GamePersisters/PtdPersister 1\n");
  EXPECT_EQ(o.status, 0) << o.err;
}

// The first run writes a save, the test edits it, and the second run must load the edits, apply
// them to the nodes and save them again. Numbers are compared as strings because the save holds
// them so.
TEST_F(AppRun, KeySSavesTheSceneAndASecondRunRestoresIt) {
  Outcome o = Play("wait 3\nkey S\nexpect-file ptddata.txt\n");
  ASSERT_EQ(o.status, 0) << o.err;
  json data = SavedData();
  ASSERT_FALSE(data.is_discarded());
  for (const char* id : {"Basket", "Apple", "Bread", "Lamp"}) ASSERT_TRUE(Record(data, id)) << id << "\n" << data.dump(1);
  EXPECT_EQ(Value(*Record(data, "Basket"), "x"), "-480");
  EXPECT_EQ(Value(*Record(data, "Basket"), "parent"), "");
  EXPECT_EQ(Value(*Record(data, "Apple"), "parent"), "Basket") << "the nested object hangs under the basket";
  EXPECT_EQ(Value(*Record(data, "Bread"), "y"), "-180");
  EXPECT_EQ(data["m_records"]["id"], "rec");
  EXPECT_EQ(data.dump().find("temporary"), std::string::npos) << "temporary records are never written";

  // Move the bread, switch the lamp's activatable component off and keep a record of another scene.
  for (auto& scene : data["m_sceneData"])
    for (auto& rec : scene["m_saveables"]) {
      // Replaces the whole list: 333 and 44 differ from what the scene gives, such as y -180, so
      // finding them later proves they came from the file.
      if (rec["id"] == "Bread") rec["kv"] = json::parse(R"([{"k":"x","v":"333"},{"k":"y","v":"44"},{"k":"parent","v":""}])");
      if (rec["id"] == "Lamp") rec["kv"].push_back({{"k", "active0"}, {"v", "0"}});
    }
  // Neither run plays this scene; its record has to survive loading and saving, still behind that
  // of the start scene.
  data["m_sceneData"].push_back({{"m_sceneId", "kitchen"}, {"m_saveables", json::array()}});
  WriteFile(fs::path(m_data) / "ptddata.txt", data.dump());

  o = Play("wait 3\nkey S\n");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err.find("ptd data doesnt exist"), std::string::npos) << "the file was read: " << o.err;
  const json again = SavedData();
  const json* bread = Record(again, "Bread");
  ASSERT_TRUE(bread) << again.dump(1);
  EXPECT_EQ(Value(*bread, "x"), "333") << "the saved position was applied to the node and saved back";
  EXPECT_EQ(Value(*bread, "y"), "44");
  ASSERT_TRUE(Record(again, "Lamp"));
  EXPECT_EQ(Value(*Record(again, "Lamp"), "active0"), "0");
  EXPECT_EQ(Value(*Record(again, "Apple"), "parent"), "Basket");
  ASSERT_EQ(again["m_sceneData"].size(), 2u) << again.dump(1);
  EXPECT_EQ(again["m_sceneData"][1]["m_sceneId"], "kitchen") << "records of other scenes are kept";
}

TEST_F(AppRun, GarbageSaveFileIsKeptAsideAndReplaced) {
  fs::create_directories(m_data);
  WriteFile(fs::path(m_data) / "ptddata.txt", "{ this is not json");
  const Outcome o = Play("wait 2\nexpect-file ptddata.txt.corrupt\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("[warning] ptddata.txt could not be read"), std::string::npos) << o.err;
  EXPECT_EQ(ReadFile(fs::path(m_data) / "ptddata.txt.corrupt"), "{ this is not json");
  const json fresh = SavedData();
  ASSERT_FALSE(fresh.is_discarded()) << ReadFile(fs::path(m_data) / "ptddata.txt");
  EXPECT_EQ(fresh["m_soundVolume"], 1);
  // The script never presses S, so the new save holds no scene records.
  EXPECT_TRUE(fresh["m_sceneData"].empty());
}

TEST_F(AppRun, ScreenshotAtTheEnd) {
  const std::string file = m_dir + "/end.png";
  const Outcome o = Play("wait 1\n", {"--screenshot", file});
  EXPECT_EQ(o.status, 0) << o.err;
#if defined(SMK_HAVE_SDL)
  // Headless runs draw off screen when the desktop backend is built.
  EXPECT_NE(o.err.find("[info] screenshot written to " + file), std::string::npos) << o.err;
  // Every PNG begins with these eight bytes, so a real image must have been encoded, not just a
  // file created.
  EXPECT_EQ(ReadFile(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
#else
  EXPECT_NE(o.err.find("[warning] screenshot " + file + " skipped"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(file));
#endif
}

TEST_F(AppRun, ScreenshotIntoAMissingFolderFails) {
  // With drawing available, the missing folder is not created and the command fails the run;
  // without it the script goes on after a warning.
  const Outcome o = Play("screenshot " + m_dir + "/no/such/folder/shot.png\n");
#if defined(SMK_HAVE_SDL)
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("script line 1: screenshot: cannot write"), std::string::npos) << o.err;
#else
  EXPECT_EQ(o.status, 0) << "without drawing the command only warns: " << o.err;
#endif
}

TEST_F(AppRun, SameSeedSameRun) {
  const Outcome a = Play("wait 30\nkey S\n");
  // Read before the folder is removed. Without the removal the second run would start from the
  // first one's save, and the comparison would show nothing about the seed.
  const std::string first = ReadFile(fs::path(m_data) / "ptddata.txt");
  fs::remove_all(m_data);
  const Outcome b = Play("wait 30\nkey S\n");
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(ReadFile(fs::path(m_data) / "ptddata.txt"), first);
  EXPECT_EQ(a.err, b.err);
}

}  // namespace
