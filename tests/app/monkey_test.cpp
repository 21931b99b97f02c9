// A monkey on every scene of the build list: random taps, drags (up to three fingers at once, some
// cancelled, some leaving the screen) and keys on the live nodes, with a fixed seed. Nothing may crash,
// trip a sanitizer, hang or log an error.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>


#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/input_driver.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "tests/support/game_scenes.h"
#include "tests/support/test_runtime.h"

namespace {

// Every scene of the game and the free-play fixture scenes beside it.
const std::string kContent = SMK_FIXTURE_CONTENT;
constexpr int kEventsPerScene = 20000;
constexpr int kMaxFrames = 40000;  // a scene that takes no input still ends
constexpr int kFingers = 3;
constexpr float kFrame = 1.0f / 60.0f;

void LiveNodes(platform::Node& n, std::vector<platform::Node*>& out) {
  if (!n.ActiveInHierarchy()) return;
  out.push_back(&n);
  for (size_t i = 0; i < n.ChildCount(); ++i)
    if (platform::Node* c = n.Child(i)) LiveNodes(*c, out);
}

struct Finger {
  bool down = false;
  platform::Vec2 at{};
  platform::Vec2 to{};
  int stepsLeft = 0;
};

class Monkey : public ::testing::TestWithParam<std::string> {};

TEST_P(Monkey, PlaysWithoutCrashHangOrError) {
  const std::string scene = GetParam();
  platform::RuntimeOptions o;
  o.contentDir = kContent;
  o.seed = 3;
  o.screen = {1280, 720};
  platform::Runtime rt(o, platform::headless::MakeHeadlessServices(game_test::TestDir("data")));
  std::vector<std::string> errors;
  rt.GetLog().AddSink([&](const platform::LogLine& line) {
    if (line.level == platform::LogLevel::Error && errors.size() < 20) errors.push_back(line.text);
  });
  RegisterGameComponents(rt.Registry());
  ASSERT_TRUE(rt.Boot(scene)) << scene;

  std::mt19937 random(20240 + static_cast<unsigned>(std::hash<std::string>{}(scene) % 1000));
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; };
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  static const std::array<const char*, 9> kKeys{"S", "Space", "Escape", "Return", "A", "Left", "Right", "Backspace", "F11"};

  platform::Input& input = rt.GetInput();
  std::array<Finger, kFingers> fingers{};
  std::vector<platform::Node*> nodes;
  std::vector<std::string> visited{scene};
  int events = 0;
  int frame = 0;
  for (; events < kEventsPerScene && frame < kMaxFrames; ++frame) {
    nodes.clear();
    for (const auto& root : rt.SceneRoots())
      if (root) LiveNodes(*root, nodes);
    const float w = static_cast<float>(rt.GetScreen().width);
    const float h = static_cast<float>(rt.GetScreen().height);
    // Mostly a live node's centre; now and then anywhere, a little off the screen included.
    auto target = [&]() -> platform::Vec2 {
      if (nodes.empty() || chance(0.15))
        return {std::uniform_real_distribution<float>(-40.0f, w + 40.0f)(random),
                std::uniform_real_distribution<float>(-40.0f, h + 40.0f)(random)};
      return platform::InputDriver::PointOf(*nodes[pick(nodes.size())]);
    };

    for (int id = 0; id < kFingers; ++id) {
      Finger& f = fingers[static_cast<size_t>(id)];
      if (f.down) {
        if (chance(0.03)) {
          input.PointerCancel(id);
          f.down = false;
        } else if (f.stepsLeft > 0) {
          const float t = 1.0f / static_cast<float>(f.stepsLeft--);
          f.at = f.at + (f.to - f.at) * t;
          input.PointerMove(id, f.at);
        } else {
          input.PointerUp(id, f.at);
          f.down = false;
        }
        ++events;
      } else if (chance(id == 0 ? 0.6 : 0.15)) {
        f.at = target();
        input.PointerDown(id, f.at);
        ++events;
        if (chance(0.4)) {
          input.PointerUp(id, f.at);  // a tap: down and up in one frame
          ++events;
        } else {
          f.down = true;
          f.to = target();
          f.stepsLeft = 1 + static_cast<int>(pick(8));
        }
      }
    }
    if (chance(0.05)) {
      // Saving costs a disk write; the other keys are cheap.
      const char* key = chance(0.1) ? "S" : kKeys[1 + pick(kKeys.size() - 1)];
      input.KeyDown(key);
      input.KeyUp(key);
      ++events;
    }
    rt.Frame(kFrame);
    if (rt.Scenes().ActiveSceneName() != visited.back()) visited.push_back(rt.Scenes().ActiveSceneName());
  }
  std::string path;
  for (const auto& s : visited) path += (path.empty() ? "" : " > ") + s;
  RecordProperty("scenes", path);
  EXPECT_GE(events, kEventsPerScene) << "after " << frame << " frames";
  std::string shown;
  for (const auto& e : errors) shown += "  " + e + "\n";
  EXPECT_TRUE(errors.empty()) << "error lines:\n" << shown << "scenes: " << path;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Monkey, ::testing::ValuesIn(game_test::BuildList(kContent)),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
