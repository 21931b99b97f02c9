/*
 * Checks how SceneStarter drives the controllers that a scene lists for it. Each test boots a
 * small JSON scene, and those that step the runtime compare one shared call log with the exact
 * expected sequence; the test controllers write their node's name and the hook that ran into it.
 * The log outlives a single test, so SetUp has to empty it before a scene is booted. Other tests
 * look controllers up by type and compare the starter's engine with the live one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/engine.h"
#include "kernel/register.h"
#include "kernel/scene_starter.h"
#include "platform/registry.h"
#include "tests/support/test_runtime.h"

namespace {

using Orvane::Core::ISceneController;
using Orvane::Core::ISceneStarter;
using Orvane::Core::SceneStarter;

// The static lives as long as the process, so lines left by one test would show up in the next
// without the clear in SetUp.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class TestController : public platform::Component, public ISceneController {
 public:
  void InitSceneController(ISceneStarter* starter) override {
    Calls().push_back(GetNode()->Name() + ":init");
    seenStarter = starter;
  }
  void StartSceneController(ISceneStarter*) override { Calls().push_back(GetNode()->Name() + ":start"); }
  void UpdateSceneController(float) override { Calls().push_back(GetNode()->Name() + ":update"); }
  ISceneStarter* seenStarter = nullptr;
};

// Adds no hooks of its own, so B logs just as A does, but being a TestController as well it lets
// the lookup test tell base from derived.
class OtherController : public TestController {};

void RegisterTestControllers(platform::ComponentRegistry& r) {
  r.Add<TestController>("TestController");
  r.Add<OtherController>("OtherController");
}

class SceneStarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    game.Register(RegisterKernelComponents, RegisterTestControllers);
  }
  // A scene whose starter lists `listed` (paths below Canvas) and holds controllers A (TestController),
  // B (OtherController) and a plain node.
  void Boot(const std::string& listed) {
    // `listed` is pasted between the array brackets as it is, so it must be quoted JSON strings
    // parted by commas.
    game.AddScene("S", R"({"roots": [{"name": "Canvas", "components": [{"type": "SceneStarter",
        "m_sceneControllerObjs": [)" + listed + R"(]}], "children": [
        {"name": "A", "components": [{"type": "TestController"}]},
        {"name": "B", "components": [{"type": "OtherController"}]},
        {"name": "Plain"}]}]})");
    ASSERT_TRUE(game.Boot()) << game.LogText();
  }
  SceneStarter* Starter() { return game.Get<SceneStarter>("Canvas"); }
  game_test::TestRuntime game;
};

TEST_F(SceneStarterTest, InitialisesAllBeforeStartingAnyThenUpdatesInListedOrder) {
  Boot(R"("Canvas/B", "Canvas/A")");
  game.Step();
  // B is listed before A, the reverse of their order in the tree, so this sequence can only come
  // from the list.
  const std::vector<std::string> expected = {"B:init", "A:init", "B:start", "A:start", "B:update", "A:update"};
  EXPECT_EQ(Calls(), expected);
  EXPECT_EQ(game.Need<TestController>("Canvas/A").seenStarter, Starter());
}

TEST_F(SceneStarterTest, NodeListedTwiceIsDrivenOnce) {
  Boot(R"("Canvas/A", "Canvas/A")");
  // Two steps give two updates but still one init and one start.
  game.Step(2);
  const std::vector<std::string> expected = {"A:init", "A:start", "A:update", "A:update"};
  EXPECT_EQ(Calls(), expected);
  EXPECT_EQ(Starter()->Controllers().size(), 1u);
}

TEST_F(SceneStarterTest, NodeWithoutControllerIsReportedOnceAndSkipped) {
  Boot(R"("Canvas/Plain", "Canvas/A")");
  game.Step(3);
  // Three steps and a single log entry: the report must not come back with each frame.
  EXPECT_EQ(game.Log().Count("scene controller objects Plain is not a scene controller"), 1u) << game.LogText();
  const std::vector<std::string> expected = {"A:init", "A:start", "A:update", "A:update", "A:update"};
  EXPECT_EQ(Calls(), expected);
}

TEST_F(SceneStarterTest, GetControllerFindsTheFirstOfAKind) {
  Boot(R"("Canvas/A", "Canvas/B")");
  SceneStarter* s = Starter();
  EXPECT_EQ(s->GetController<TestController>(), game.Get<TestController>("Canvas/A"));
  EXPECT_EQ(s->GetController<OtherController>(), game.Get<OtherController>("Canvas/B"));
  // The starter sits on Canvas itself but is not one of the listed controllers, so asking for its
  // type finds nothing.
  EXPECT_EQ(s->GetController<SceneStarter>(), nullptr);
  EXPECT_EQ(s->Engine(), nullptr) << "no engine in this scene";
}

TEST_F(SceneStarterTest, EngineIsTheLiveEngine) {
  game.AddScene("S", R"({"roots": [{"name": "Engine", "components": [{"type": "OrvEngine"}]},
      {"name": "Canvas", "components": [{"type": "SceneStarter"}]}]})");
  ASSERT_TRUE(game.Boot());
  // Without this check the comparison below would also pass with both sides null.
  ASSERT_NE(Orvane::Core::OrvEngine::Instance(), nullptr);
  EXPECT_EQ(Starter()->Engine(), Orvane::Core::OrvEngine::Instance());
}

}  // namespace
