// The interstitial and rewarded-ad managers: each keeps its network adapters and, when an ad is wanted,
// tries them by Order until one shows an ad.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ads/ad_system.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "util/records.h"
#include "util/timer.h"

namespace Orvane::Monetization {

class AdInterstitialManager : public platform::Component, public IAdsManager {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void UpdateAdManager(float dt) override { (void)dt; }

  // Counter of counted moments between two ads, from 0 up to maxInterval.
  void Init(int maxInterval);
  bool HasInitialized() const { return m_hasInitialized; }
  void SetHasInitialized(bool v) { m_hasInitialized = v; }
  // Registers an adapter once; the manager keeps it for the run.
  void Add(std::shared_ptr<IInterstitial> interstitial);
  // Tries the adapters by Order (ties: first added) until one shows; onShow runs either way.
  void Show(const std::function<void()>& onShow = {});
  // At a full counter: reset it and Show; otherwise count one more.
  void AddIntervalAndShow(const std::function<void()>& onShow = {});
  // Counts one more, up to the maximum.
  void AddInterval();
  // At or above the maximum: reset and Show.
  void CheckCounter();

  const Orvane::CapacityData& Interval() const { return m_interval; }
  const std::vector<std::shared_ptr<IInterstitial>>& Interstitials() const { return m_interstitials; }

 private:
  std::vector<std::shared_ptr<IInterstitial>> m_interstitials;
  Orvane::CapacityData m_interval;
  bool m_hasInitialized = false;
};

class AdRewardManager : public platform::Component, public IAdsManager, public IRewardAdListener {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  // Hands a pending reward to the waiting caller once its short delay has run out.
  void UpdateAdManager(float dt) override;

  void Add(std::shared_ptr<IReward> reward);
  // Tries the adapters by Order until one shows; the listener is rewarded later, on a frame update.
  void Show(IRewardAdListener* listener);
  // Called by an adapter when its network reports the reward.
  void OnRewarded() override;

  bool HasInitialized() const { return m_hasInitialized; }
  void SetHasInitialized(bool v) { m_hasInitialized = v; }
  const std::vector<std::shared_ptr<IReward>>& Rewards() const { return m_rewards; }
  bool HasListener() const { return m_rewardListener != nullptr; }

 private:
  std::vector<std::shared_ptr<IReward>> m_rewards;
  IRewardAdListener* m_rewardListener = nullptr;
  // Set when the listener is a component, so that a listener whose node is gone is never called.
  platform::Ref<platform::Component> m_listenerOwner;
  bool m_listenerIsComponent = false;
  std::optional<Chrono::Timer> m_rewardedTimer;
  bool m_hasInitialized = false;
};

}  // namespace Orvane::Monetization
