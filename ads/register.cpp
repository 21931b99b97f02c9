/*
 * Adds the ad system and its two managers to the given registry, each under its class name as
 * string.
 */
#include "ads/register.h"

#include "ads/ad_managers.h"
#include "ads/ad_system.h"

void RegisterAdComponents(platform::ComponentRegistry& registry) {
  registry.Add<Orvane::Monetization::AdSystem>("AdSystem");
  registry.Add<Orvane::Monetization::AdInterstitialManager>("AdInterstitialManager");
  registry.Add<Orvane::Monetization::AdRewardManager>("AdRewardManager");
}
