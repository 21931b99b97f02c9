// The rate prompt with the game's own view: counted shows, the three buttons, the saved counters and the gate
// in front of the store page.
#include "prompts/rate_game.h"

#include <gtest/gtest.h>

#include "tests/prompts/prompts_fixture.h"

namespace {

using prompts_test::PromptsTest;

class RateGameTest : public PromptsTest {
 protected:
  bool ViewShown() { return game->Rt().Find("Engine/Rate/RateView")->ActiveSelf(); }
};

TEST_F(RateGameTest, CounterCheckedShowWaitsForEnoughMoments) {
  // With the first start already accepted the privacy panel stays closed, and the rate view has
  // the screen to itself.
  game->WriteData("privacypolicy.txt", R"({"m_firstStart":false})");
  Boot();
  EXPECT_TRUE(game->Log().Contains("ptd data doesnt exist, create new"));
  EXPECT_EQ(game->ReadData("ratedata.txt"), R"({"m_stopRateGame":false,"m_counter":0})");
  rate->AddCount();
  rate->AddCount();
  // Two counted moments are not enough for a checked show; the third one below is the first to
  // exceed the limit.
  rate->Show(true);
  EXPECT_FALSE(ViewShown());
  EXPECT_FALSE(rate->IsExceedCounter());
  rate->AddCount();
  EXPECT_TRUE(rate->IsExceedCounter());
  rate->Show(true);
  EXPECT_TRUE(ViewShown());
  // A checked show that succeeds starts the counting again, here from 3 back to 0.
  EXPECT_EQ(rate->Persister()->RateGameCount(), 0);

  // Close only postpones: the next unchecked show still works.
  Tap("Engine/Rate/RateView/Panel/close");
  game->Step(20);
  EXPECT_FALSE(ViewShown());
  EXPECT_FALSE(rate->IsStopShowRate());
  // Passing false skips the counter, which matters here because it has just gone back to 0.
  rate->Show(false);
  EXPECT_TRUE(ViewShown());
}

TEST_F(RateGameTest, OkEndsThePromptForGoodAndOpensTheStoreAfterTheGate) {
  game->WriteData("privacypolicy.txt", R"({"m_firstStart":false})");
  Boot();
  rate->Show(false);
  game->Step(20);
  Tap("Engine/Rate/RateView/Panel/ok");
  game->Step(20);
  EXPECT_FALSE(ViewShown());
  // The stop flag is set before the gate is answered, so it does not depend on the store page
  // being opened.
  EXPECT_TRUE(rate->IsStopShowRate());
  EXPECT_TRUE(Opened().empty()) << "nothing leaves the game before the gate is answered";
  platform::LinkGate& gate = game->Rt().Gate();
  ASSERT_TRUE(gate.IsOpen());
  EXPECT_EQ(gate.PendingLink(), "http://127.0.0.1:8765/apps/rate.html");
  // The link is expected in the list as soon as the answer returns, with no frame stepped.
  gate.Answer(gate.CorrectChoice());
  EXPECT_EQ(Opened(), (std::vector<std::string>{"http://127.0.0.1:8765/apps/rate.html"}));
}

TEST_F(RateGameTest, NoIsRememberedAcrossARestartAndAmazonBuildsUseTheirStore) {
  game->WriteData("privacypolicy.txt", R"({"m_firstStart":false})");
  // The store choice comes from a field of the pretend-play system and shows up as a query on the
  // same address.
  Boot(R"("m_PPTOSActive": true, "IsAmazon": true)");
  EXPECT_EQ(rate->Url(), "http://127.0.0.1:8765/apps/rate.html?store=amazon");
  rate->Show(false);
  Tap("Engine/Rate/RateView/Panel/no");
  game->Step(20);
  EXPECT_TRUE(rate->IsStopShowRate());
  EXPECT_FALSE(game->Rt().Gate().IsOpen()) << "no opens nothing";
  // Saved explicitly, because the restarted game learns of the refusal only from the file.
  Orvane::Core::OrvEngine::Instance()->GetSystem<Orvane::Serialization::GamePersisters>()->SaveAll();

  Restart();
  EXPECT_TRUE(rate->IsStopShowRate());
  // The remembered refusal holds back even an unchecked show, which the counter would not stop.
  rate->Show(false);
  EXPECT_FALSE(ViewShown());
}

TEST_F(RateGameTest, AButtonWithoutItsPressTweenStillClosesThePrompt) {
  game->WriteData("privacypolicy.txt", R"({"m_firstStart":false})");
  std::string rateTemplate = prompts_test::SourceFile("content/systems/Rate.json");
  const std::string id = "\"onpressclose\"";
  // Guards the replace below: if the template no longer held this id, the position would be npos
  // and replace would throw.
  ASSERT_NE(rateTemplate.find(id), std::string::npos);
  rateTemplate.replace(rateTemplate.find(id), id.size(), "\"renamed\"");
  // Added under the same name before Boot, so the engine builds the rate system from the changed
  // text, where a lookup of the old id finds nothing.
  game->AddTemplate("systems/Rate", rateTemplate);
  Boot();
  rate->Show(false);
  Tap("Engine/Rate/RateView/Panel/close");
  // No frames are stepped beyond the two in Tap, so the view has to close without waiting for a
  // tween.
  EXPECT_FALSE(ViewShown());
}

}  // namespace
