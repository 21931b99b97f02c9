// The interstitial and rewarded-ad managers over scripted adapters: order, ties, fall-through, the shared
// interval counter and the delayed, single reward.
#include "ads/ad_managers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Orvane::Monetization::AdInterstitialManager;
using Orvane::Monetization::AdRewardManager;
using Orvane::Monetization::IInterstitial;
using Orvane::Monetization::IReward;
using Orvane::Monetization::IRewardAdListener;

// Log of adapter names in the order they were asked. The adapters of a test share it by reference,
// so it is declared before them and their manager and outlives both.
struct Calls {
  std::vector<std::string> asked;
};

class ScriptedInterstitial : public IInterstitial {
 public:
  ScriptedInterstitial(Calls& calls, std::string name, int order, bool fills)
      : m_calls(calls), m_name(std::move(name)), m_order(order), m_fills(fills) {}
  int Order() const override { return m_order; }
  bool ShowInterstitial() override {
    // Logged before the answer, so a refusing adapter appears in the list too.
    m_calls.asked.push_back(m_name);
    return m_fills;
  }

 private:
  Calls& m_calls;
  std::string m_name;
  int m_order;
  bool m_fills;
};

class ScriptedReward : public IReward {
 public:
  ScriptedReward(Calls& calls, std::string name, int order, bool fills)
      : m_calls(calls), m_name(std::move(name)), m_order(order), m_fills(fills) {}
  int Order() const override { return m_order; }
  bool ShowReward(IRewardAdListener* listener) override {
    m_calls.asked.push_back(m_name);
    last = listener;
    return m_fills;
  }
  IRewardAdListener* last = nullptr;

 private:
  Calls& m_calls;
  std::string m_name;
  int m_order;
  bool m_fills;
};

struct CountingListener : IRewardAdListener {
  int rewards = 0;
  void OnRewarded() override { ++rewards; }
};

struct OrderCase {
  const char* name;
  std::vector<std::tuple<std::string, int, bool>> adapters;  // name, order, fills
  std::vector<std::string> asked;
};

// Adapters are added in the listed order, which differs from their Order() in the first and third
// case, so sorting is really exercised. In the first, kidoz (0) is asked and refuses, admob (1)
// shows, and vexa (2) is not reached.
TEST(AdInterstitialManager, TriesAdaptersByOrderUntilOneShows) {
  const std::vector<OrderCase> cases = {
      {"lowest order first, failure falls through",
       {{"admob", 1, true}, {"kidoz", 0, false}, {"vexa", 2, true}}, {"kidoz", "admob"}},
      {"equal orders keep registration order", {{"a", 0, false}, {"b", 0, true}, {"c", 0, true}}, {"a", "b"}},
      {"nobody fills: every adapter asked once", {{"a", 2, false}, {"b", 1, false}}, {"b", "a"}},
  };
  for (const OrderCase& c : cases) {
    Calls calls;
    AdInterstitialManager manager;
    // The maximum of 3 has no bearing here: a direct Show asks the adapters while the counter
    // still stands at 0.
    manager.Init(3);
    for (const auto& [name, order, fills] : c.adapters)
      manager.Add(std::make_shared<ScriptedInterstitial>(calls, name, order, fills));
    int onShow = 0;
    manager.Show([&] { ++onShow; });
    EXPECT_EQ(calls.asked, c.asked) << c.name;
    EXPECT_EQ(onShow, 1) << c.name << ": the callback runs whether or not an ad was shown";
  }
}

// The first manager has an adapter but no Init, the second Init but no adapter. Neither may call
// back, unlike a manager whose adapters all refuse, so one onShow counter serves both.
TEST(AdInterstitialManager, ShowDoesNothingBeforeInitOrWithoutAdapters) {
  Calls calls;
  AdInterstitialManager manager;
  auto adapter = std::make_shared<ScriptedInterstitial>(calls, "a", 0, true);
  manager.Add(adapter);
  manager.Add(adapter);
  EXPECT_EQ(manager.Interstitials().size(), 1u) << "an adapter is registered once";
  int onShow = 0;
  manager.Show([&] { ++onShow; });
  EXPECT_TRUE(calls.asked.empty());
  EXPECT_EQ(onShow, 0);

  AdInterstitialManager empty;
  empty.Init(0);
  empty.Show([&] { ++onShow; });
  EXPECT_EQ(onShow, 0);
}

TEST(AdInterstitialManager, IntervalCounting) {
  Calls calls;
  AdInterstitialManager manager;
  manager.Init(3);
  manager.Add(std::make_shared<ScriptedInterstitial>(calls, "a", 0, true));

  // Counted actions: three only count, the fourth shows and resets.
  for (int i = 0; i < 3; ++i) manager.AddIntervalAndShow();
  EXPECT_TRUE(calls.asked.empty());
  manager.AddIntervalAndShow();
  EXPECT_EQ(calls.asked.size(), 1u);
  EXPECT_EQ(manager.Interval().Cur(), 0);

  // Scene changes: the counter stops at the maximum; a check below it does nothing.
  manager.AddInterval();
  manager.CheckCounter();
  EXPECT_EQ(calls.asked.size(), 1u);
  // One action was already counted, so five more would make 6; the cap holds the counter at 3, and
  // the next check shows an ad and resets it.
  for (int i = 0; i < 5; ++i) manager.AddInterval();
  EXPECT_EQ(manager.Interval().Cur(), 3);
  manager.CheckCounter();
  EXPECT_EQ(calls.asked.size(), 2u);
  EXPECT_EQ(manager.Interval().Cur(), 0);

  // This manager logs into the same Calls: the 2 requests from above plus 3 new ones make the 5
  // expected below.
  AdInterstitialManager every;
  every.Init(0);
  every.Add(std::make_shared<ScriptedInterstitial>(calls, "b", 0, true));
  for (int i = 0; i < 3; ++i) every.AddIntervalAndShow();
  EXPECT_EQ(calls.asked.size(), 5u) << "a maximum of 0 shows on every call";
}

TEST(AdRewardManager, RewardReachesTheCallerOnceAfterAShortDelay) {
  Calls calls;
  AdRewardManager manager;
  auto failing = std::make_shared<ScriptedReward>(calls, "kidoz", 0, false);
  auto filling = std::make_shared<ScriptedReward>(calls, "admob", 1, true);
  // Added in reverse of their order, so kidoz being asked first comes from Order() and not from
  // registration.
  manager.Add(filling);
  manager.Add(failing);
  CountingListener listener;
  manager.Show(&listener);
  EXPECT_EQ(calls.asked, (std::vector<std::string>{"kidoz", "admob"}));
  EXPECT_EQ(filling->last, &manager) << "adapters report to the manager, not to the caller";

  manager.OnRewarded();
  EXPECT_EQ(listener.rewards, 0) << "never inside the network's own report";
  // Five frames are about 0.083 s and must still be too early; the two after them reach about
  // 0.117 s, by when the reward is due. The delay has to fall between the two.
  for (int i = 0; i < 5; ++i) manager.UpdateAdManager(1.0f / 60.0f);
  EXPECT_EQ(listener.rewards, 0);
  for (int i = 0; i < 2; ++i) manager.UpdateAdManager(1.0f / 60.0f);
  EXPECT_EQ(listener.rewards, 1);
  for (int i = 0; i < 60; ++i) manager.UpdateAdManager(1.0f / 60.0f);
  // A second report with no new Show finds no listener, so waiting out the delay again changes
  // nothing.
  manager.OnRewarded();
  for (int i = 0; i < 60; ++i) manager.UpdateAdManager(1.0f / 60.0f);
  EXPECT_EQ(listener.rewards, 1) << "the caller is forgotten after its reward";
}

TEST(AdRewardManager, WithoutAdaptersTheListenerIsNotKept) {
  AdRewardManager manager;
  CountingListener listener;
  // With no adapter to report back, a kept pointer could only go stale or be paid by an unrelated
  // report.
  manager.Show(&listener);
  EXPECT_FALSE(manager.HasListener());
}

}  // namespace
