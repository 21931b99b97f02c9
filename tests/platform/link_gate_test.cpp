// The grown-up gate in front of the link opener: only the right answer opens a link, once; other schemes
// never reach the opener; the panel blocks the game below it.
#include "platform/link_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/links.h"
#include "tests/support/test_runtime.h"

namespace {

// Runs a booted game and works the gate as a player would, by tapping its nodes; the headless
// opener records links instead of opening them.
class LinkGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.AddScene("A", R"({"roots": [{"name": "Canvas"}]})");
    ASSERT_TRUE(game.Boot());
  }
  platform::LinkGate& Gate() { return game.Rt().Gate(); }
  // The cast is to a reference, so a different backend would throw here and not return a wrong
  // list.
  const std::vector<std::string>& Opened() {
    return dynamic_cast<platform::headless::LoggingLinkOpener&>(Gate().Backend()).Opened();
  }
  void TapNode(const std::string& path) {
    platform::Node* n = game.Rt().Find(path);
    // A failed assertion leaves this helper only; the calling test runs on, with the failure
    // recorded.
    ASSERT_NE(n, nullptr) << path;
    game.Input().Tap(platform::InputDriver::PointOf(*n));
    game.Step(2);
  }
  game_test::TestRuntime game;
};

TEST_F(LinkGateTest, RightAnswerOpensExactlyOnceWrongAnswerAndCloseOpenNothing) {
  const std::string url = "https://example.org/app";
  // True means that the link was taken on, not that it was opened: the opener's list is still
  // empty after the next step.
  ASSERT_TRUE(game.Rt().Links().Open(url));
  game.Step();
  EXPECT_TRUE(Opened().empty());
  ASSERT_NE(game.Rt().Find("LinkGate/Panel/Question"), nullptr);
  // The next index, wrapped round, is always another button: with four choices, 3 becomes 0.
  const int wrong = (Gate().CorrectChoice() + 1) % platform::LinkGate::kChoices;
  TapNode("LinkGate/Panel/Answer" + std::to_string(wrong));
  EXPECT_TRUE(Opened().empty());
  EXPECT_FALSE(Gate().IsOpen()) << "a wrong answer closes the gate";

  ASSERT_TRUE(game.Rt().Links().Open(url));
  game.Step();
  TapNode("LinkGate/Panel/Close");
  EXPECT_TRUE(Opened().empty());

  ASSERT_TRUE(game.Rt().Links().Open(url));
  game.Step();
  EXPECT_FALSE(game.Rt().Links().Open("https://example.org/other")) << "one link at a time";
  const std::string right = "LinkGate/Panel/Answer" + std::to_string(Gate().CorrectChoice());
  platform::Node* button = game.Rt().Find(right);
  ASSERT_NE(button, nullptr);
  // The point is worked out before the first tap, as the button may be gone by the second.
  const platform::Vec2 at = platform::InputDriver::PointOf(*button);
  game.Input().Tap(at);
  game.Step();
  game.Input().Tap(at);  // a second tap lands on the game again, not on a second gate
  game.Step(2);
  // The exact list proves two things: the right answer opened the link once, and the refused
  // second link left no trace.
  EXPECT_EQ(Opened(), (std::vector<std::string>{url}));
  game.Step(2);
  EXPECT_EQ(game.Rt().Find("LinkGate"), nullptr) << "the panel is gone";
}

TEST_F(LinkGateTest, QuestionIsAMultiplicationWithFourDistinctChoices) {
  // Repeated so that more than one question is checked; each round closes the gate because it
  // holds one link at a time.
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(Gate().Open("https://example.org/" + std::to_string(round)));
    std::vector<int> values;
    for (int i = 0; i < platform::LinkGate::kChoices; ++i) values.push_back(Gate().ChoiceValue(i));
    std::sort(values.begin(), values.end());
    // std::unique finds only neighbouring duplicates, hence the sort; getting the end back means
    // that all the values differ.
    EXPECT_EQ(std::unique(values.begin(), values.end()), values.end()) << "round " << round;
    EXPECT_GE(Gate().ChoiceValue(Gate().CorrectChoice()), 9) << "at least three times three";
    Gate().Close();
  }
}

TEST_F(LinkGateTest, LinksOfOtherSchemesNeverReachTheGateOrTheOpener) {
  // Besides other schemes the list holds an empty link and an https one with a space in its host,
  // so the scheme alone does not decide.
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "intent://x#Intent;end", "tel:123", "",
                          "https://ex ample.org", "content://x"}) {
    EXPECT_FALSE(game.Rt().Links().Open(url)) << url;
    EXPECT_FALSE(Gate().IsOpen()) << url;
  }
  EXPECT_TRUE(Opened().empty());
  EXPECT_TRUE(game.Log().Contains("refused link: javascript:alert(1)"));
}

}  // namespace
