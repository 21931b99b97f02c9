// The ad system: one engine system that holds the ad managers under its node, hands network reports to the
// adapters on the frame thread, and requests every ad with child-directed settings.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/service_requests.h"
#include "kernel/system.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ad_network.h"

namespace Orvane::Monetization {

class IAdsManager {
 public:
  virtual ~IAdsManager() = default;
  virtual void UpdateAdManager(float dt) = 0;
};

class IRewardAdListener {
 public:
  virtual ~IRewardAdListener() = default;
  virtual void OnRewarded() = 0;
};

// A network adapter that can show full-screen interstitials; lower Order is tried first.
class IInterstitial {
 public:
  virtual ~IInterstitial() = default;
  virtual int Order() const = 0;
  // True when an ad is now being shown.
  virtual bool ShowInterstitial() = 0;
};

// A network adapter that can show rewarded ads.
class IReward {
 public:
  virtual ~IReward() = default;
  virtual int Order() const = 0;
  virtual bool ShowReward(IRewardAdListener* listener) = 0;
};

// Receives the reports of one ad network, always on the frame thread.
class IAdReportListener {
 public:
  virtual ~IAdReportListener() = default;
  virtual void OnAdReport(const platform::AdReport& report) = 0;
};

class AdSystem : public platform::Component, public Core::ISystem, public Core::IInterstitialService {
 public:
  ~AdSystem() override;
  void VisitFields(platform::FieldVisitor& v) override;

  // Collects every IAdsManager on this node and below (inactive ones included), in tree order.
  void InitSystem() override;
  void StartSystem(Core::OrvEngine* gameEngine) override { (void)gameEngine; }
  // Runs the queued callbacks, delivers the networks' reports, then updates each manager.
  void UpdateSystem(float dt) override;
  void OnChangeScene(int index) override { (void)index; }

  // The first manager of kind T, or null.
  template <class T>
  T* GetManager() const {
    for (const Entry& e : m_adsManagers)
      if (e.owner)
        if (auto* t = dynamic_cast<T*>(e.manager)) return t;
    return nullptr;
  }
  std::vector<IAdsManager*> AdsManagers() const;
  // The advert counter of scene components: counts one moment on the interstitial manager.
  void AddIntervalAndShow(const std::function<void()>& onShow) override;

  // --- networks ------------------------------------------------------------------------------------------
  // The platform's network of that name ("admob", "kidoz", "applovin", "vexa"), or null.
  platform::IAdNetwork* Network(const std::string& name) const;
  bool IsNetworkInitialized(const std::string& name) const;
  // Initialises the network once, always with the child-directed settings (plus its metadata); the app key
  // is handed to the network and never logged.
  void InitializeNetwork(const std::string& name, const std::string& appKey);
  // Settings every request of that network is made with; metadata may be added before initialisation.
  platform::AdRequestSettings& SettingsFor(const std::string& name);
  void AddReportListener(const std::string& network, IAdReportListener* listener);
  void RemoveReportListener(IAdReportListener* listener);
  // Queues work for the next frame update; safe to call from any thread (network callbacks).
  void Post(std::function<void()> work);

 private:
  struct Entry {
    platform::Ref<platform::Component> owner;  // turns empty if the manager's node is destroyed
    IAdsManager* manager = nullptr;
  };
  struct NetworkState {
    std::string name;
    platform::AdRequestSettings settings;
    bool initialized = false;
  };
  NetworkState& StateFor(const std::string& name);
  void DeliverReports();

  std::vector<Entry> m_adsManagers;
  std::vector<NetworkState> m_networks;
  std::vector<std::pair<std::string, IAdReportListener*>> m_listeners;
  std::mutex m_postMutex;
  std::vector<std::function<void()>> m_posted;
};

// The live engine's ad system, or null.
AdSystem* FindAdSystem();

}  // namespace Orvane::Monetization
