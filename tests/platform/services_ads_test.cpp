// The simulated ad network: report timings in game time and the settings it was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/ad_network.h"

namespace {

using platform::AdEvent;
using platform::AdFormat;
using platform::headless::SimulatedAdNetwork;

// Steps a SimulatedAdNetwork through game time at 60 frames a second and checks which reports come
// out on which frame. The tests call Load, Show or Hide between batches of frames, and Frames
// turns what the following updates deliver into text lines. Because whole lists are compared, an
// extra, late or repeated report fails a test just as a lost one does. Each test builds its own
// network, so no state passes from one to the next.
constexpr float kFrame = 1.0f / 60.0f;

const char* EventName(AdEvent e) {
  switch (e) {
    case AdEvent::Initialized: return "Initialized";
    case AdEvent::InitFailed: return "InitFailed";
    case AdEvent::Loaded: return "Loaded";
    case AdEvent::LoadFailed: return "LoadFailed";
    case AdEvent::Shown: return "Shown";
    case AdEvent::ShowFailed: return "ShowFailed";
    case AdEvent::Clicked: return "Clicked";
    case AdEvent::Closed: return "Closed";
    case AdEvent::Rewarded: return "Rewarded";
  }
  // Reached only by a value outside the enumerators above. With no default case, compilers can
  // warn when a new AdEvent is not handled here.
  return "?";
}

// Runs frames and records each report as "<frame>:<event>:<unit>".
std::vector<std::string> Frames(SimulatedAdNetwork& net, int frames, int firstFrame = 1) {
  std::vector<std::string> out;
  // Numbering from firstFrame lets a test go on counting over two calls: 59 frames from 1, then
  // one frame numbered 60.
  for (int f = firstFrame; f < firstFrame + frames; ++f) {
    net.Update(kFrame);
    // The reports are taken after each single update; taking them once at the end would lose the
    // frame each belongs to.
    for (const auto& r : net.TakeReports()) {
      EXPECT_EQ(r.network, net.Name());
      out.push_back(std::to_string(f) + ":" + EventName(r.event) + ":" + r.unitId);
    }
  }
  return out;
}

using Lines = std::vector<std::string>;

TEST(SimulatedAdNetwork, InitializesNextUpdateAndKeepsChildDirectedSettings) {
  SimulatedAdNetwork net("admob");
  EXPECT_FALSE(net.Settings().has_value());
  platform::AdRequestSettings settings;
  net.Initialize("app-key", settings);
  EXPECT_TRUE(net.TakeReports().empty()) << "reports arrive on an update, not inside the call";
  // An Initialized report carries no unit, so its line ends at the second colon. The second frame
  // shows that it is sent only once.
  EXPECT_EQ(Frames(net, 2), (Lines{"1:Initialized:"}));
  ASSERT_TRUE(net.Settings().has_value());
  // The settings were passed as constructed, so these lines pin the defaults of AdRequestSettings
  // as well as their being kept.
  EXPECT_TRUE(net.Settings()->childDirected);
  EXPECT_TRUE(net.Settings()->underAgeOfConsent);
  EXPECT_EQ(net.Settings()->maxContentRating, "G");
  EXPECT_EQ(net.AppKey(), "app-key");
  EXPECT_EQ(net.InitializeCount(), 1);
}

TEST(SimulatedAdNetwork, LoadsDemoUnitsAfterOneSecondAndFailsOthers) {
  SimulatedAdNetwork net("kidoz");
  net.Load(AdFormat::Interstitial, "demo-inter");
  net.Load(AdFormat::Interstitial, "demo-fail");
  net.Load(AdFormat::Rewarded, "live-unit");
  net.Load(AdFormat::Interstitial, "demo-inter");  // a second load while loading changes nothing
  // 59 frames come to about 0.983 s, just short of the load time. The failures do not wait for it
  // and keep the order of the Load calls.
  EXPECT_EQ(Frames(net, 59), (Lines{"1:LoadFailed:demo-fail", "1:LoadFailed:live-unit"}));
  EXPECT_FALSE(net.IsLoaded(AdFormat::Interstitial, "demo-inter"));
  EXPECT_EQ(Frames(net, 1, 60), (Lines{"60:Loaded:demo-inter"}));
  EXPECT_TRUE(net.IsLoaded(AdFormat::Interstitial, "demo-inter"));
  EXPECT_FALSE(net.IsLoaded(AdFormat::Rewarded, "demo-inter")) << "formats are loaded separately";
  EXPECT_FALSE(net.IsLoaded(AdFormat::Interstitial, "demo-fail"));
}

TEST(SimulatedAdNetwork, RewardedAdRewardsThenClosesAfterTwoSeconds) {
  SimulatedAdNetwork net("vexa");
  net.Load(AdFormat::Rewarded, "demo-reward");
  // Sixty frames finish the load and drain its Loaded report, so the next list starts with Shown.
  Frames(net, 60);
  net.Show(AdFormat::Rewarded, "demo-reward");
  EXPECT_FALSE(net.IsLoaded(AdFormat::Rewarded, "demo-reward")) << "a shown ad is used up";
  EXPECT_TRUE(net.IsAnyFullScreenShowing());
  // The count restarts at 1 with the show, so frame 120 is two seconds on. The ten frames after it
  // prove that nothing follows the close.
  EXPECT_EQ(Frames(net, 130), (Lines{"1:Shown:demo-reward", "120:Rewarded:demo-reward", "120:Closed:demo-reward"}));
  EXPECT_FALSE(net.IsAnyFullScreenShowing());
  net.Show(AdFormat::Rewarded, "demo-reward");
  EXPECT_EQ(Frames(net, 1), (Lines{"1:ShowFailed:demo-reward"})) << "it must be loaded again";
}

TEST(SimulatedAdNetwork, InterstitialClosesAfterTwoSecondsWithoutReward) {
  SimulatedAdNetwork net("applovin");
  net.Show(AdFormat::Interstitial, "demo-inter");
  EXPECT_EQ(Frames(net, 1), (Lines{"1:ShowFailed:demo-inter"}));
  net.Load(AdFormat::Interstitial, "demo-inter");
  Frames(net, 60);
  net.Show(AdFormat::Interstitial, "demo-inter");
  EXPECT_EQ(Frames(net, 121), (Lines{"1:Shown:demo-inter", "120:Closed:demo-inter"}));
  // Reloading after the close works as the first load did.
  net.Load(AdFormat::Interstitial, "demo-inter");
  EXPECT_EQ(Frames(net, 60), (Lines{"60:Loaded:demo-inter"}));
}

TEST(SimulatedAdNetwork, BannerStaysUntilHiddenAndCanShowAgain) {
  SimulatedAdNetwork net("admob");
  net.Load(AdFormat::Banner, "demo-banner");
  Frames(net, 60);
  net.Show(AdFormat::Banner, "demo-banner");
  // 300 frames are five seconds, well past the point where a full-screen ad would have closed
  // itself.
  EXPECT_EQ(Frames(net, 300), (Lines{"1:Shown:demo-banner"}));
  EXPECT_TRUE(net.IsShowing(AdFormat::Banner, "demo-banner"));
  EXPECT_FALSE(net.IsAnyFullScreenShowing());
  net.Hide(AdFormat::Banner, "demo-banner");
  EXPECT_FALSE(net.IsShowing(AdFormat::Banner, "demo-banner"));
  // Unlike a full-screen ad, a banner is not used up by being shown, so it needs no second Load.
  EXPECT_TRUE(net.IsLoaded(AdFormat::Banner, "demo-banner"));
  net.Show(AdFormat::Banner, "demo-banner");
  EXPECT_EQ(Frames(net, 1), (Lines{"1:Shown:demo-banner"}));
}

TEST(SimulatedAdNetwork, ALongFrameDeliversReportsInTimeOrder) {
  SimulatedAdNetwork net("admob");
  net.Load(AdFormat::Rewarded, "demo-r");
  Frames(net, 60);
  net.Show(AdFormat::Rewarded, "demo-r");
  // Brings the clock to 0.5 s after the show and delivers Shown, which the next line discards so
  // that it stays out of the compared list.
  net.Update(0.5f);
  net.TakeReports();
  net.Load(AdFormat::Interstitial, "demo-i");  // due at 1.5 s, before the close at 2 s
  // One step from 0.5 s to 5.5 s passes both due times. The load was requested after the show but
  // is due first, so reports must be sorted by time, not by request.
  net.Update(5.0f);
  std::vector<AdEvent> events;
  for (const auto& r : net.TakeReports()) events.push_back(r.event);
  EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Rewarded, AdEvent::Closed}));
}

}  // namespace
