/*
 * Adds the prompt components to the registry under string names and ties button handlers to method
 * names.
 */
#include "prompts/register.h"

#include "prompts/privacy_policy.h"
#include "prompts/rate_game.h"

void RegisterPromptComponents(platform::ComponentRegistry& registry) {
  using PrivacyPolicy::PrivacyPolicyManager;
  using RateGameSystem::RateGameManager;
  // The compiler checks the member pointer but not the text beside it, so a renamed method still
  // builds while its string keeps the old name.
  registry.Add<RateGameManager>("RateGameManager").Method("OnButtonPress", &RateGameManager::OnButtonPress);
  registry.Add<RateGameSystem::RatePersister>("RatePersister");
  registry.Add<PrivacyPolicyManager>("PrivacyPolicyManager")
      .Method("OnButtonPressed", &PrivacyPolicyManager::OnButtonPressed)
      .Method("OnButtonUnpressed", &PrivacyPolicyManager::OnButtonUnpressed)
      .Method("PPClick", &PrivacyPolicyManager::PPClick)
      .Method("TOSClick", &PrivacyPolicyManager::TOSClick)
      .Method("AcceptClick", &PrivacyPolicyManager::AcceptClick);
  registry.Add<PrivacyPolicy::PrivacyPolicyPersister>("PrivacyPolicyPersister");
}
