// The supermarket system hands its ad configuration to the ad system: which adapters exist, child-directed
// settings on every network, interstitials on counted scene changes, rewards and the banner list.
#include <gtest/gtest.h>

#include <string>

#include "ads/ad_managers.h"
#include "ads/ad_system.h"
#include "ads/register.h"
#include "platform/headless/ad_network.h"
#include "tests/supermarket/system/market_fixture.h"

namespace {

using Orvane::Monetization::AdInterstitialManager;
using Orvane::Monetization::AdRewardManager;
using Orvane::Monetization::AdSystem;
using platform::AdFormat;
using platform::headless::SimulatedAdNetwork;

// Rewards sits on an inactive node, so the lookup of managers has to reach inactive children as
// well.
constexpr const char* kAdSystem = R"({"root": {"name": "AdSystem", "components": [{"type": "AdSystem"}],
  "children": [{"name": "Interstitials", "components": [{"type": "AdInterstitialManager"}]},
               {"name": "Rewards", "active": false, "components": [{"type": "AdRewardManager"}]}]}})";

class AdWiringTest : public market_test::MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    // Component types and the template have to be known before Boot, since the scenes added later
    // name systems/AdSystem and its JSON names the types.
    game->Register(RegisterAdComponents);
    game->AddTemplate("systems/AdSystem", kAdSystem);
  }
  // Boots scenes A (index 0) and B (index 1) with an engine that carries the ad system before the
  // supermarket system.
  void BootWithAds(const std::string& fields) {
    // The fields are spliced in after a comma, inside the component's JSON object: pass at least
    // one "key": value pair and no trailing comma.
    game->AddTemplate("systems/QGRSystem",
                      R"({"root": {"name": "QGRSystem", "components": [{"type": "QGRSystem", )" + fields + "}]}}");
    for (const char* scene : {"A", "B"})
      game->AddScene(scene, R"({"roots": [{"name": "Engine", "components": [{"type": "OrvEngine",
        "m_systemTemplates": ["systems/GamePersisters", "systems/AdSystem", "systems/QGRSystem", "systems/Audio"]}]},
        {"name": "Canvas"}]})");
    ASSERT_TRUE(game->Boot()) << game->LogText();
    system = market_test::QGRSystem::Find();
    ASSERT_NE(system, nullptr) << game->LogText();
    ads = Orvane::Monetization::FindAdSystem();
    ASSERT_NE(ads, nullptr);
  }
  SimulatedAdNetwork* Net(const std::string& name) {
    // Null when the ad system returns none of that name or the network is not the simulated one.
    return dynamic_cast<SimulatedAdNetwork*>(ads->Network(name));
  }
  AdInterstitialManager* Interstitials() { return ads->GetManager<AdInterstitialManager>(); }
  AdRewardManager* Rewards() { return ads->GetManager<AdRewardManager>(); }

  AdSystem* ads = nullptr;
};

TEST_F(AdWiringTest, AdaptersFollowTheConfigurationAndEveryNetworkIsChildDirected) {
  // Of the interstitials only AdMob high counts at boot: the medium entry has m_shouldLoad false,
  // which also keeps out AppLovin and Vexa although theirs is true. The three reward entries do
  // not depend on it and are all present at once.
  BootWithAds(R"("m_interstitialAdsFrequency": 2,
    "m_interstitialAdmobHigh": {"m_unitIdAndroid": "demo-high", "m_showOrder": 1, "m_shouldLoad": true},
    "m_interstitialAdmobMedium": {"m_unitIdAndroid": "demo-medium", "m_showOrder": 2, "m_shouldLoad": false},
    "m_interstitialAppLovin": {"m_unitId": "key", "m_showOrder": 0, "m_shouldLoad": true},
    "m_interstitialVexa": {"m_gameIdAndroid": "123", "m_showOrder": 3, "m_shouldLoad": true},
    "m_rewardVexa": {"m_gameIdAndroid": "123", "m_showOrder": 0, "m_shouldLoad": true},
    "m_rewardAdmob": {"m_unitIdAndroid": "demo-reward", "m_showOrder": 1, "m_shouldLoad": true},
    "m_kidozData": {"m_publisherId": "p", "m_securityToken": "secret-token", "m_shouldLoad": true},
    "m_rewardKidoz": {"m_showOrder": 2}, "m_interstitialKidoz": {"m_showOrder": 5},
    "m_vexaAdsAudience": {"m_audienceTarget": 2}, "m_hideBanner": true)");
  ASSERT_NE(Interstitials(), nullptr);
  ASSERT_NE(Rewards(), nullptr) << "managers on inactive nodes are found too";
  EXPECT_TRUE(Interstitials()->HasInitialized());
  EXPECT_EQ(Interstitials()->Interval().Max(), 2);
  EXPECT_EQ(Interstitials()->Interstitials().size(), 1u)
      << "without the medium AdMob interstitial neither AppLovin nor Vexa is added";
  EXPECT_EQ(Rewards()->Rewards().size(), 3u);

  // Two frames let the Kidoz network report its start; only then does its interstitial join,
  // taking the count from 1 to 2.
  game->Step(2);
  EXPECT_TRUE(game->Log().Contains("kidoz init success, init interstitial"));
  EXPECT_EQ(Interstitials()->Interstitials().size(), 2u) << "the Kidoz interstitial follows its network's start";
  for (const char* name : {"admob", "kidoz", "vexa"}) {
    SimulatedAdNetwork* net = Net(name);
    ASSERT_NE(net, nullptr);
    // Asserted before the checks below, which dereference the optional.
    ASSERT_TRUE(net->Settings().has_value()) << name << " was used without being initialised";
    EXPECT_TRUE(net->Settings()->childDirected) << name;
    EXPECT_TRUE(net->Settings()->underAgeOfConsent) << name;
    EXPECT_EQ(net->Settings()->maxContentRating, "G") << name;
  }
  // A non-family audience still gets the app-wide privacy mode: the players are children.
  ASSERT_EQ(Net("vexa")->Settings()->metadata.size(), 1u);
  EXPECT_EQ(Net("vexa")->Settings()->metadata[0], (std::pair<std::string, std::string>{"privacy.mode", "app"}));
  EXPECT_FALSE(game->Log().Contains("secret-token")) << "the token is never logged";
}

// The maximum is 3 and only scene index 1, B, may show an ad. The first change enters B but counts
// just 1; the third fills the counter in A, where showing is barred; the fourth enters B with a
// full counter, shows the ad and resets the count to 0.
TEST_F(AdWiringTest, CountedSceneChangesShowAnInterstitialOnlyWhereAllowed) {
  BootWithAds(R"("m_interstitialAdsFrequency": 3, "m_sceneToShowInterstitial": [1], "m_hideBanner": true,
    "m_interstitialAdmobHigh": {"m_unitIdAndroid": "demo-high", "m_showOrder": 1, "m_shouldLoad": true})");
  game->Step(70);  // the ad has loaded
  SimulatedAdNetwork* admob = Net("admob");
  ASSERT_TRUE(admob->IsLoaded(AdFormat::Interstitial, "demo-high"));
  ChangeScene("B");  // 1
  ChangeScene("A");  // 2
  ChangeScene("A");  // 3, full, but scene 0 may not show one
  EXPECT_FALSE(admob->IsAnyFullScreenShowing());
  EXPECT_EQ(Interstitials()->Interval().Cur(), 3);
  ChangeScene("B");
  EXPECT_TRUE(admob->IsShowing(AdFormat::Interstitial, "demo-high"));
  EXPECT_EQ(Interstitials()->Interval().Cur(), 0);
  EXPECT_TRUE(game->Log().Contains("show admob ads"));
}

TEST_F(AdWiringTest, AVexaRewardReachesTheCallerOnceOnAFrame) {
  BootWithAds(R"("m_hideBanner": true, "m_rewardVexa": {"m_gameIdAndroid": "1", "m_shouldLoad": true})");
  // Vexa's own placements carry no "demo-" prefix; a test build fills every unit.
  Net("vexa")->SetFill(SimulatedAdNetwork::Fill::All);
  game->Step(2);
  EXPECT_TRUE(game->Log().Contains("vexa ads : init rewarded ads complete"));
  game->Step(70);
  struct Listener : Orvane::Monetization::IRewardAdListener {
    int rewards = 0;
    void OnRewarded() override { ++rewards; }
  } listener;
  // The reward passes through two waits: the network reports after 2 s of showing, then the
  // manager holds it back briefly.
  Rewards()->Show(&listener);
  EXPECT_TRUE(Net("vexa")->IsShowing(AdFormat::Rewarded, "rewardedVideo"));
  // At 60 frames a second, 120 frames make the 2 s and one more delivers the report. The
  // completion is logged by then, yet the listener is still at 0.
  game->Step(121);  // the network rewards after 2 s
  EXPECT_TRUE(game->Log().Contains("vexa ads Rewarded Ad Completed"));
  EXPECT_EQ(listener.rewards, 0);
  // Eight frames, about 0.13 s, cover the manager's delay.
  game->Step(8);
  EXPECT_EQ(listener.rewards, 1);
  // Longer than both waits together, so a repeated reward would show up here.
  game->Step(200);
  EXPECT_EQ(listener.rewards, 1);

  // A skipped advert rewards nothing.
  game->Step(70);
  // The listener has to be handed over again, because the manager drops it once rewarded.
  Rewards()->Show(&listener);
  ASSERT_TRUE(Net("vexa")->IsShowing(AdFormat::Rewarded, "rewardedVideo"));
  // Closed before a single frame has passed, well short of the 2 s that earn the reward; the 200
  // frames after it leave room for a late one to appear.
  Net("vexa")->Close(AdFormat::Rewarded, "rewardedVideo");
  game->Step(200);
  EXPECT_EQ(listener.rewards, 1);
}

// The list holds an empty id, a unit that gets no fill and an id padded with blanks. Loading skips
// the first, fails on the second and succeeds with the third; the frame counts below run slightly
// past the wait they cover, such as 7 frames for 0.1 s, which is 6.
TEST_F(AdWiringTest, BannerListIsTriedInOrderAndHiddenOnTheMenu) {
  BootWithAds(R"("m_hideBannerOnMenu": true, "m_bannerAdmob": [{"m_unitIdAndroid": ""},
    {"m_unitIdAndroid": "demo-fail-banner"}, {"m_unitIdAndroid": " demo-banner "}])");
  system->ShowBanner(true);
  EXPECT_FALSE(game->Log().Contains("show banner")) << "nothing before a banner has loaded";
  game->Step(7);  // 0.1 s
  EXPECT_TRUE(game->Log().Contains("****** try to load admob banner, but id is empty, try next id.."));
  game->Step(32);  // 0.5 s later, then the next frame builds the request
  EXPECT_TRUE(game->Log().Contains("****** try to load admob banner : demo-fail-banner"));
  game->Step(2);
  EXPECT_TRUE(game->Log().Contains("*****load admob banner  failed : no fill demo-fail-banner"));
  game->Step(62);  // 1 s after the failure
  EXPECT_TRUE(game->Log().Contains("****** try to load admob banner : demo-banner")) << "the id is trimmed";
  game->Step(62);
  EXPECT_TRUE(system->BannerLoaded());
  EXPECT_TRUE(game->Log().Contains("****** load admob banner  success : demo-banner"));
  // Loading alone does not display it: m_hideBannerOnMenu holds it back while scene 0 is active.
  EXPECT_FALSE(Net("admob")->IsShowing(AdFormat::Banner, "demo-banner")) << "scene 0 is the menu";
  ChangeScene("B");
  system->ShowBanner(true);
  EXPECT_TRUE(Net("admob")->IsShowing(AdFormat::Banner, "demo-banner"));
  system->ShowBanner(false);
  EXPECT_FALSE(Net("admob")->IsShowing(AdFormat::Banner, "demo-banner"));
}

}  // namespace
