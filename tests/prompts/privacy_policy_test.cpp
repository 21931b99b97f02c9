// The first-start privacy panel with the game's own template: appear delay, locked buttons, accept saved at
// once, document links behind the gate, and a panel whose tweens are missing still closing.
#include "prompts/privacy_policy.h"

#include <gtest/gtest.h>

#include "tests/prompts/prompts_fixture.h"

namespace {

using prompts_test::PromptsTest;

class PrivacyPolicyTest : public PromptsTest {
 protected:
  // Needs a booted panel, because the node and its AlphaGroup are used without a check. The value
  // is read anew on each call, so it follows a running fade.
  float ContentAlpha() {
    return game->Rt().Find("Engine/Privacy/Content")->GetComponent<platform::AlphaGroup>()->Alpha();
  }
};

TEST_F(PrivacyPolicyTest, FirstStartFadesInAcceptHidesAndTheNextStartSkipsIt) {
  Boot();
  EXPECT_EQ(game->ReadData("privacypolicy.txt"), R"({"m_firstStart":true})");
  EXPECT_TRUE(privacy->IsOpen());
  EXPECT_TRUE(privacy->IsLocked());
  EXPECT_FLOAT_EQ(ContentAlpha(), 0.0f);
  Tap("Engine/Privacy/Content/Card/Accept");
  EXPECT_TRUE(privacy->IsOpen()) << "presses during the appear delay do nothing";

  // At 60 frames a second the last 30 frames are 0.5 s, a little longer than the fade, so the
  // alpha can be compared with exactly 1.
  game->Step(60 + 30);  // 1 s delay, 0.4 s fade
  EXPECT_FALSE(privacy->IsLocked());
  EXPECT_FLOAT_EQ(ContentAlpha(), 1.0f);

  Tap("Engine/Privacy/Content/Card/PP");
  EXPECT_TRUE(privacy->IsOpen()) << "a document link keeps the panel open";
  ASSERT_TRUE(game->Rt().Gate().IsOpen());
  EXPECT_EQ(game->Rt().Gate().PendingLink(), "http://127.0.0.1:8765/legal/privacy.html");
  // Adding one modulo the number of choices gives a valid index that is not the correct one,
  // wherever that one lies; the last index wraps to 0.
  game->Rt().Gate().Answer((game->Rt().Gate().CorrectChoice() + 1) % platform::LinkGate::kChoices);
  EXPECT_TRUE(Opened().empty()) << "a wrong answer opens nothing";
  game->Step(2);

  Tap("Engine/Privacy/Content/Card/Accept");
  // Read before the closing frames are stepped, so the write has to come from the press and not
  // from the end of the hide tween.
  EXPECT_EQ(game->ReadData("privacypolicy.txt"), R"({"m_firstStart":false})") << "written at once";
  game->Step(30);
  EXPECT_FALSE(privacy->IsOpen());

  Restart();
  EXPECT_FALSE(privacy->IsOpen());
}

TEST_F(PrivacyPolicyTest, SwitchedOffOrQuitBeforeAccepting) {
  // Switched off, the panel stays closed but the first start is not used up. The restart below
  // goes back to the default fields, so the panel then appears.
  Boot(R"("m_PPTOSActive": false)");
  EXPECT_FALSE(privacy->IsOpen());
  EXPECT_EQ(game->ReadData("privacypolicy.txt"), R"({"m_firstStart":true})");

  // Quitting while the panel is open keeps the first start.
  Restart();
  EXPECT_TRUE(privacy->IsOpen());
  // Two seconds outlast the delay and the fade, so the panel has been fully shown; being seen does
  // not count as accepting.
  game->Step(120);
  Restart();
  EXPECT_TRUE(privacy->IsOpen());
}

TEST_F(PrivacyPolicyTest, MissingTweensNeverLockThePanel) {
  // Takes the place of the game's template added in SetUp, so it has to come before Boot. It has
  // no tween components, so neither the appearing nor the closing has anything to play.
  game->AddTemplate("systems/Privacy", R"({"root": {"name": "Privacy", "components": [{"type": "PrivacyPolicyManager",
    "m_appearDelay": 0.5, "m_content": "Privacy/Content"}],
    "children": [{"name": "Content", "components": [{"type": "AlphaGroup", "alpha": 0}],
      "children": [{"name": "Accept", "size": [200, 100], "components": [{"type": "Image"}, {"type": "UiButton",
        "onClick": [{"target": "Privacy", "method": "AcceptClick", "argument": 2, "node": "Privacy/Content/Accept"}]}]}]}]}})");
  Boot();
  // The 0.5 s delay is 30 frames, which leaves 10 to spare.
  game->Step(40);
  EXPECT_FALSE(privacy->IsLocked());
  Tap("Engine/Privacy/Content/Accept");
  EXPECT_FALSE(privacy->IsOpen());
  EXPECT_EQ(game->ReadData("privacypolicy.txt"), R"({"m_firstStart":false})");
}

}  // namespace
