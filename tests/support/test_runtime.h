// A fresh headless runtime per test over throwaway content and data folders: scenes and templates are
// written as short JSON texts and loaded through the real scene-load path (creation callbacks, the
// scene-loaded notice, first starts), and frames are stepped by hand with a fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/backend.h"
#include "platform/input_driver.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/runtime.h"
#include "platform/scene_file.h"

namespace game_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// An empty folder named after the running test, inside the process's own temporary folder.
inline std::string TestDir(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("no-test");
  for (char& c : test)
    if (c == '/') c = '_';
  const std::filesystem::path p = std::filesystem::temp_directory_path() / "smk-game-tests" / (test + "." + name);
  std::error_code ec;
  std::filesystem::remove_all(p, ec);
  std::filesystem::create_directories(p, ec);
  return p.string();
}

struct TestRuntimeOptions {
  int width = 1920;
  int height = 1080;
  uint64_t seed = 1;
};

class TestRuntime {
 public:
  using RegisterFn = void (*)(platform::ComponentRegistry&);

  // `dataDir` empty: a fresh data folder; otherwise an existing one, kept as it is (a restart).
  // `adjust` may replace services (a real web client for tests against a loopback server).
  explicit TestRuntime(TestRuntimeOptions options = {}, const std::string& dataDir = "",
                       const std::function<void(platform::Services&)>& adjust = {}) {
    m_contentDir = TestDir("content");
    m_dataDir = dataDir.empty() ? TestDir("data") : dataDir;
    platform::RuntimeOptions o;
    o.contentDir = m_contentDir;
    o.seed = options.seed;
    o.screen = {options.width, options.height};
    platform::Services services = platform::headless::MakeHeadlessServices(m_dataDir);
    if (adjust) adjust(services);
    m_rt = std::make_unique<platform::Runtime>(o, std::move(services));
    m_driver = std::make_unique<platform::InputDriver>(m_rt->GetInput());
  }
  ~TestRuntime() {
    m_driver.reset();
    m_rt.reset();
  }
  TestRuntime(const TestRuntime&) = delete;
  TestRuntime& operator=(const TestRuntime&) = delete;

  platform::Runtime& Rt() { return *m_rt; }
  platform::ComponentRegistry& Registry() { return m_rt->Registry(); }
  platform::Log& Log() { return m_rt->GetLog(); }
  platform::InputDriver& Input() { return *m_driver; }
  const std::string& ContentDir() const { return m_contentDir; }
  const std::string& DataDir() const { return m_dataDir; }

  // Runs registration functions (RegisterKernelComponents, ...) on the runtime's registry.
  template <class... Fns>
  TestRuntime& Register(Fns... fns) {
    (fns(m_rt->Registry()), ...);
    return *this;
  }

  // Writes a file into the content folder.
  void WriteContent(const std::string& relative, const std::string& text) { WriteFile(m_contentDir, relative, text); }
  // Writes a file into the persistent data folder.
  void WriteData(const std::string& relative, const std::string& text) { WriteFile(m_dataDir, relative, text); }
  // The text of a data file, or "" when it does not exist.
  std::string ReadData(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(m_dataDir) / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // A scene file {"roots": [...]} under scenes/<name>.json; scenes enter the build list in the order added.
  void AddScene(const std::string& name, const std::string& text) {
    WriteContent("scenes/" + name + ".json", text);
    if (std::find(m_scenes.begin(), m_scenes.end(), name) == m_scenes.end()) m_scenes.push_back(name);
    WriteBuildList();
  }
  // A template file {"root": {...}} under <path>.json, referred to by `path` in fields.
  void AddTemplate(const std::string& path, const std::string& text) { WriteContent(path + ".json", text); }
  // Copies a folder of the game's own content (say the pictures its real templates use) into the test's.
  void CopyGameContent(const std::string& relative) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(m_contentDir) / relative);
    fs::copy(fs::path(SMK_SOURCE_DIR) / "content" / relative, fs::path(m_contentDir) / relative,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  // Loads `scene` (or the first scene added) as the starting scene; false when it does not load.
  bool Boot(const std::string& scene = "") { return m_rt->Boot(scene); }
  // Asks for a scene load; it happens at the end of the next stepped frame.
  bool LoadScene(const std::string& name) { return m_rt->Scenes().LoadScene(name); }

  // Builds scene roots from a JSON text and adds them to the running scene at once (no scene-loaded notice).
  std::vector<platform::Node*> AddRoots(const std::string& text) {
    auto built = platform::SceneBuilder(*m_rt).BuildScene(nlohmann::json::parse(text), "test.json");
    EXPECT_TRUE(built.Ok()) << (built.errors.empty() ? "" : built.errors.front().ToString());
    std::vector<platform::Node*> out;
    for (auto& r : built.roots) out.push_back(m_rt->AddSceneRoot(r));
    return out;
  }

  // Steps `frames` frames of 1/60 s, feeding the input driver before each one.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      m_driver->Step();
      m_rt->Frame(kFrame);
    }
  }
  // Presses a key for the next frame.
  void PressKey(const std::string& key) {
    m_rt->GetInput().KeyDown(key);
    m_rt->GetInput().KeyUp(key);
  }

  platform::Node* Find(const std::string& path) const { return m_rt->Find(path); }
  template <class T>
  T* Get(const std::string& path) const {
    platform::Node* n = m_rt->Find(path);
    return n ? n->GetComponent<T>() : nullptr;
  }
  // The node or component that must be there: a missing one fails the test (the test framework reports
  // the exception) instead of a null dereference that kills the whole test binary.
  platform::Node& Need(const std::string& path) const {
    platform::Node* n = m_rt->Find(path);
    if (!n) throw std::runtime_error("no node " + path + " in the scene; log:\n" + LogText());
    return *n;
  }
  template <class T>
  T& Need(const std::string& path) const {
    T* c = Need(path).template GetComponent<T>();
    if (!c) throw std::runtime_error("node " + path + " lacks the component asked for; log:\n" + LogText());
    return *c;
  }
  // Boots and fails the test fatally when the scene does not load; use as ASSERT_NO_FATAL_FAILURE(rt.MustBoot()).
  void MustBoot(const std::string& scene = "") { ASSERT_TRUE(Boot(scene)) << "the scene did not load; log:\n" << LogText(); }
  // Every log line, one a line, for failure messages.
  std::string LogText() const {
    std::string out;
    for (const auto& l : m_rt->GetLog().Lines()) out += l.text + "\n";
    return out;
  }

 private:
  static void WriteFile(const std::string& root, const std::string& relative, const std::string& text) {
    const std::filesystem::path p = std::filesystem::path(root) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) ADD_FAILURE() << "cannot write the test file " << p;
  }
  void WriteBuildList() {
    nlohmann::json doc;
    doc["scenes"] = m_scenes;
    WriteContent("build.json", doc.dump());
  }

  std::string m_contentDir;
  std::string m_dataDir;
  std::vector<std::string> m_scenes;
  std::unique_ptr<platform::Runtime> m_rt;
  std::unique_ptr<platform::InputDriver> m_driver;
};

}  // namespace game_test
