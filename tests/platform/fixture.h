// A fresh headless runtime per test, with helpers to build scenes from short JSON texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/backend.h"
#include "platform/input_driver.h"
#include "platform/runtime.h"
#include "platform/scene_file.h"

namespace testing_support {

// The folder is named after the running test, so this may only be called while one runs; outside,
// the test info is null. Anything already there is deleted, and asking for the same name twice in
// one test empties the folder again.
inline std::string FreshDir(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path p = std::filesystem::temp_directory_path() / "smk-tests" /
                            (std::string(info->test_suite_name()) + "." + info->name() + "." + name);
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to exist before the runtime is created, as its path goes into the options.
    m_content = FreshDir("content");
    platform::RuntimeOptions o;
    o.contentDir = m_content;
    o.screen = {1920, 1080};
    rt = std::make_unique<platform::Runtime>(o, platform::headless::MakeHeadlessServices(FreshDir("data")));
    driver = std::make_unique<platform::InputDriver>(rt->GetInput());
  }
  void TearDown() override {
    // The driver works on the runtime's input, so it goes first.
    driver.reset();
    rt.reset();
  }

  // Builds the roots of a scene text and adds them to the running scene (created at once).
  std::vector<platform::Node*> AddScene(const std::string& text) {
    auto built = platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(text), "test.json");
    // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. The
    // message guards front(), since a failed build need not be assumed to have filled the list.
    EXPECT_TRUE(built.Ok()) << (built.errors.empty() ? "" : built.errors.front().ToString());
    std::vector<platform::Node*> out;
    for (auto& r : built.roots) out.push_back(rt->AddSceneRoot(r));
    return out;
  }
  // Writes a file into the test's content folder.
  void WriteContent(const std::string& relative, const std::string& text) {
    auto p = std::filesystem::path(m_content) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::FILE* f = std::fopen(p.string().c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The driver steps before the frame, so its input is there for that same frame.
      driver->Step();
      rt->Frame(1.0f / 60.0f);
    }
  }
  platform::Node* Find(const std::string& path) { return rt->Find(path); }

  std::string m_content;
  std::unique_ptr<platform::Runtime> rt;
  std::unique_ptr<platform::InputDriver> driver;
};

}  // namespace testing_support
