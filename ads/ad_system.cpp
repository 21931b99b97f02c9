/*
 * Drives the ads once per frame: queued callbacks first, then network reports, then the managers.
 * With that order a reward reported this frame has started its timer before AdRewardManager is
 * updated. The settings and start-up flag of a network are kept by name and created on demand. The
 * mutex guards only the queue filled by Post; managers, networks and listeners are used without a
 * lock and belong to the frame thread.
 */
#include "ads/ad_system.h"

#include "ads/ad_managers.h"

#include <algorithm>

#include "kernel/engine.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace Orvane::Monetization {

namespace {

// Walks depth first, a node's own components before its children. GetManager returns the first
// match in this order, so the tree decides which of two managers of one kind is used.
void CollectManagers(platform::Node& node, std::vector<std::pair<platform::Component*, IAdsManager*>>& out) {
  for (const auto& c : node.Components())
    if (auto* m = dynamic_cast<IAdsManager*>(c.get())) out.emplace_back(c.get(), m);
  for (const auto& child : node.Children()) CollectManagers(*child, out);
}

}  // namespace

AdSystem::~AdSystem() = default;

void AdSystem::VisitFields(platform::FieldVisitor& v) { platform::Component::VisitFields(v); }

void AdSystem::InitSystem() {
  // Cleared before the node check, so a repeated call rebuilds the list instead of doubling it,
  // and a system without a node ends up with none.
  m_adsManagers.clear();
  if (!GetNode()) return;
  std::vector<std::pair<platform::Component*, IAdsManager*>> found;
  CollectManagers(*GetNode(), found);
  for (auto& [component, manager] : found)
    m_adsManagers.push_back({platform::Ref<platform::Component>::FromRaw(component), manager});
}

void AdSystem::UpdateSystem(float dt) {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(m_postMutex);
    // The swap lets the callbacks run without the lock. A callback may then call Post itself,
    // which would otherwise lock the same mutex twice; its work waits for the next update.
    work.swap(m_posted);
  }
  for (auto& w : work) w();
  DeliverReports();
  for (const Entry& e : m_adsManagers)
    if (e.owner) e.manager->UpdateAdManager(dt);
}

std::vector<IAdsManager*> AdSystem::AdsManagers() const {
  std::vector<IAdsManager*> out;
  for (const Entry& e : m_adsManagers)
    if (e.owner) out.push_back(e.manager);
  return out;
}

platform::IAdNetwork* AdSystem::Network(const std::string& name) const {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return nullptr;
  for (const auto& n : rt->AdNetworks())
    if (n && n->Name() == name) return n.get();
  return nullptr;
}

// Returns a reference into m_networks. Adding a new name can move the elements, so do not keep the
// reference across a call that may add one.
AdSystem::NetworkState& AdSystem::StateFor(const std::string& name) {
  for (NetworkState& s : m_networks)
    if (s.name == name) return s;
  m_networks.push_back({name, {}, false});
  return m_networks.back();
}

platform::AdRequestSettings& AdSystem::SettingsFor(const std::string& name) { return StateFor(name).settings; }

// Searches without StateFor, so asking about an unknown name adds no entry.
bool AdSystem::IsNetworkInitialized(const std::string& name) const {
  for (const NetworkState& s : m_networks)
    if (s.name == name) return s.initialized;
  return false;
}

void AdSystem::InitializeNetwork(const std::string& name, const std::string& appKey) {
  NetworkState& state = StateFor(name);
  if (state.initialized) return;
  platform::IAdNetwork* network = Network(name);
  // The flag is still false here, so a network that is not available yet can be initialised by a
  // later call.
  if (!network) return;
  // From here on, later calls for this name return early: the first caller's app key is the one
  // used, even when two adapters share the network.
  state.initialized = true;
  // Children play this game: these are never relaxed, whatever the configuration says.
  state.settings.childDirected = true;
  state.settings.underAgeOfConsent = true;
  state.settings.maxContentRating = "G";
  network->Initialize(appKey, state.settings);
}

void AdSystem::AddReportListener(const std::string& network, IAdReportListener* listener) {
  if (!listener) return;
  // The pair is what must be unique; one listener may register for several networks.
  for (const auto& [n, l] : m_listeners)
    if (n == network && l == listener) return;
  m_listeners.emplace_back(network, listener);
}

void AdSystem::RemoveReportListener(IAdReportListener* listener) {
  // Drops the listener's entries for every network at once.
  std::erase_if(m_listeners, [listener](const auto& e) { return e.second == listener; });
}

void AdSystem::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard<std::mutex> lock(m_postMutex);
  m_posted.push_back(std::move(work));
}

void AdSystem::DeliverReports() {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!rt) return;
  for (const auto& network : rt->AdNetworks()) {
    if (!network) continue;
    const std::string name = network->Name();
    for (const platform::AdReport& report : network->TakeReports()) {
      // A listener may add or remove listeners while it handles a report.
      const auto listeners = m_listeners;
      for (const auto& entry : listeners) {
        const auto& [n, l] = entry;
        if (n != name) continue;
        // The loop runs over a copy, so a listener removed by an earlier one during this report is
        // still in it. Checking the live list keeps a destroyed adapter from being called.
        const bool stillListening = std::any_of(m_listeners.begin(), m_listeners.end(),
                                                [&](const auto& e) { return e.second == entry.second; });
        if (stillListening) l->OnAdReport(report);
      }
    }
  }
}

AdSystem* FindAdSystem() {
  Core::OrvEngine* engine = Core::OrvEngine::Instance();
  return engine ? engine->GetSystem<AdSystem>() : nullptr;
}

void AdSystem::AddIntervalAndShow(const std::function<void()>& onShow) {
  // Without an interstitial manager nothing is counted and onShow is not run.
  if (AdInterstitialManager* manager = GetManager<AdInterstitialManager>()) manager->AddIntervalAndShow(onShow);
}

}  // namespace Orvane::Monetization
