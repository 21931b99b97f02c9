/*
 * Picks the network adapter that shows an interstitial or a rewarded ad. Both Show methods work on
 * a temporary list of raw pointers and drop the adapter with the lowest Order when it declines, so
 * the owning lists stay untouched. Interstitials can also be paced by a counter. A reward comes
 * back in two steps: the adapter calls AdRewardManager::OnRewarded, which only starts a timer, and
 * a later UpdateAdManager calls the game's listener.
 */
#include "ads/ad_managers.h"

#include <algorithm>

namespace Orvane::Monetization {

namespace {

constexpr float kRewardDelay = 0.1f;  // seconds between the network's reward report and the game's reward

// Lowest Order first; on a tie the one registered first.
template <class T>
size_t Lowest(const std::vector<T*>& candidates) {
  // The list must not be empty: the result would be 0, an index that does not exist. The strict
  // comparison keeps the earlier entry on a tie, so Orders 2, 1, 1 give index 1.
  size_t best = 0;
  for (size_t i = 1; i < candidates.size(); ++i)
    if (candidates[i]->Order() < candidates[best]->Order()) best = i;
  return best;
}

}  // namespace

// --- interstitials -----------------------------------------------------------------------------------------

void AdInterstitialManager::VisitFields(platform::FieldVisitor& v) { platform::Component::VisitFields(v); }

void AdInterstitialManager::Init(int maxInterval) {
  m_hasInitialized = true;
  m_interval = Orvane::CapacityData(maxInterval, 0);
}

void AdInterstitialManager::Add(std::shared_ptr<IInterstitial> interstitial) {
  if (!interstitial) return;
  if (std::find(m_interstitials.begin(), m_interstitials.end(), interstitial) != m_interstitials.end()) return;
  m_interstitials.push_back(std::move(interstitial));
}

void AdInterstitialManager::Show(const std::function<void()>& onShow) {
  // This exit comes before onShow, so a call made before Init or without adapters does not run the
  // callback.
  if (!m_hasInitialized || m_interstitials.empty()) return;
  std::vector<IInterstitial*> candidates;
  for (const auto& i : m_interstitials) candidates.push_back(i.get());
  while (!candidates.empty()) {
    const size_t best = Lowest(candidates);
    if (candidates[best]->ShowInterstitial()) break;
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
  }
  if (onShow) onShow();
}

void AdInterstitialManager::AddIntervalAndShow(const std::function<void()>& onShow) {
  // With a maximum of 3, three calls from 0 count up to 3 and the fourth resets and shows. onShow
  // is passed on only by the call that shows; a counting call drops it.
  if (m_interval.Cur() == m_interval.Max()) {
    m_interval.Reset();
    Show(onShow);
  } else {
    m_interval.SetCur(m_interval.Cur() + 1);
  }
}

void AdInterstitialManager::AddInterval() {
  if (m_interval.Cur() != m_interval.Max()) m_interval.SetCur(m_interval.Cur() + 1);
}

void AdInterstitialManager::CheckCounter() {
  // Only tests the counter, so it is paired with AddInterval: with a maximum of 3, the check after
  // the third AddInterval already shows an ad.
  if (m_interval.Cur() >= m_interval.Max()) {
    m_interval.SetCur(0);
    Show();
  }
}

// --- rewarded ads ------------------------------------------------------------------------------------------

void AdRewardManager::VisitFields(platform::FieldVisitor& v) { platform::Component::VisitFields(v); }

void AdRewardManager::Add(std::shared_ptr<IReward> reward) {
  if (!reward) return;
  if (std::find(m_rewards.begin(), m_rewards.end(), reward) != m_rewards.end()) return;
  m_rewards.push_back(std::move(reward));
}

void AdRewardManager::Show(IRewardAdListener* listener) {
  if (m_rewards.empty()) return;
  m_rewardListener = listener;
  // The listener interface has no link to Component, so the object's real type is checked at run
  // time; a plain listener gives null and is later called without a lifetime check.
  auto* component = dynamic_cast<platform::Component*>(listener);
  m_listenerIsComponent = component != nullptr;
  m_listenerOwner = platform::Ref<platform::Component>::FromRaw(component);
  std::vector<IReward*> candidates;
  for (const auto& r : m_rewards) candidates.push_back(r.get());
  while (!candidates.empty()) {
    const size_t best = Lowest(candidates);
    // The adapter gets this manager as its listener, not the game's, so that the reward passes
    // through the delay and the lifetime check.
    if (candidates[best]->ShowReward(this)) break;
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
  }
}

// A second report while the timer runs replaces it, so the delay starts again and the listener is
// called once.
void AdRewardManager::OnRewarded() { m_rewardedTimer.emplace(kRewardDelay); }

void AdRewardManager::UpdateAdManager(float dt) {
  // A true result from UpdateTimer means the delay is still running.
  if (!m_rewardedTimer || m_rewardedTimer->UpdateTimer(dt)) return;
  m_rewardedTimer.reset();
  IRewardAdListener* listener = m_rewardListener;
  const bool alive = !m_listenerIsComponent || m_listenerOwner;
  // The state is cleared before the callback, so a listener that calls Show from OnRewarded does
  // not have its new registration wiped.
  m_rewardListener = nullptr;
  m_listenerOwner.reset();
  m_listenerIsComponent = false;
  if (listener && alive) listener->OnRewarded();
}

}  // namespace Orvane::Monetization
