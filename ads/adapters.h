// Adapters of the four ad networks behind the manager contracts: each loads ahead of time, shows when asked
// if an ad is ready, reports false (and loads) when none is, and reloads after use. Network reports reach
// them through the ad system on the frame thread only.
#pragma once

#include <string>

#include "ads/ad_data.h"
#include "ads/ad_system.h"

namespace Orvane::Monetization {

// Common part: registration with the ad system for one network's reports.
class AdAdapter : public IAdReportListener {
 public:
  AdAdapter(AdSystem& system, std::string network, int order);
  ~AdAdapter() override;
  AdAdapter(const AdAdapter&) = delete;
  AdAdapter& operator=(const AdAdapter&) = delete;
  int AdOrder() const { return m_order; }

 protected:
  platform::IAdNetwork* Net() const { return m_systemRef ? m_system.Network(m_network) : nullptr; }
  void Log(const std::string& text) const;
  // The ad system may go first when the engine's tree is torn down.
  platform::Ref<platform::Component> m_systemRef;
  AdSystem& m_system;
  std::string m_network;
  int m_order = 0;
};

class AdMobInterstitial : public AdAdapter, public IInterstitial {
 public:
  AdMobInterstitial(AdSystem& system, const InterstitialAdmobData& data);
  int Order() const override { return m_order; }
  bool ShowInterstitial() override;
  void ReloadAd();
  void OnAdReport(const platform::AdReport& report) override;

 private:
  std::string m_unitId;
  bool m_created = false;
};

class AdMobReward : public AdAdapter, public IReward {
 public:
  AdMobReward(AdSystem& system, const RewardAdmobData& data);
  int Order() const override { return m_order; }
  bool ShowReward(IRewardAdListener* listener) override;
  void LoadAd();
  void OnAdReport(const platform::AdReport& report) override;

 private:
  std::string m_unitId;
  IRewardAdListener* m_listener = nullptr;
};

class AppLovinInterstitial : public AdAdapter, public IInterstitial {
 public:
  static constexpr const char* kUnit = "interstitial";
  AppLovinInterstitial(AdSystem& system, const InterstitialAppLovinData& data);
  int Order() const override { return m_order; }
  // Always true: once asked, this network's slot is used up and no later network is tried.
  bool ShowInterstitial() override;
  void OnAdReport(const platform::AdReport& report) override;
};

class KidozInterstitial : public AdAdapter, public IInterstitial {
 public:
  static constexpr const char* kUnit = "interstitial";
  KidozInterstitial(AdSystem& system, int order);
  int Order() const override { return m_order; }
  bool ShowInterstitial() override;
  void OnAdReport(const platform::AdReport& report) override;
};

class KidozReward : public AdAdapter, public IReward {
 public:
  static constexpr const char* kUnit = "rewarded";
  KidozReward(AdSystem& system, int order);
  int Order() const override { return m_order; }
  bool ShowReward(IRewardAdListener* listener) override;
  void OnAdReport(const platform::AdReport& report) override;

 private:
  IRewardAdListener* m_listener = nullptr;
};

class VexaAdInterstitial : public AdAdapter, public IInterstitial {
 public:
  static constexpr const char* kPlacement = "video";
  VexaAdInterstitial(AdSystem& system, const VexaAdData& data);
  int Order() const override { return m_order; }
  bool ShowInterstitial() override;
  void LoadAd();
  void OnAdReport(const platform::AdReport& report) override;
  bool Ready() const { return m_ready; }

 private:
  bool m_ready = false;
};

class VexaAdReward : public AdAdapter, public IReward {
 public:
  static constexpr const char* kPlacement = "rewardedVideo";
  VexaAdReward(AdSystem& system, const VexaAdData& data);
  int Order() const override { return m_order; }
  bool ShowReward(IRewardAdListener* listener) override;
  void LoadAd();
  void OnAdReport(const platform::AdReport& report) override;
  bool Ready() const { return m_ready; }

 private:
  IRewardAdListener* m_listener = nullptr;
  bool m_ready = false;
};

}  // namespace Orvane::Monetization
