/*
 * Shows a consent panel until the user accepts, and stores the acceptance in its own file.
 * StartSystem decides whether the panel opens; UpdateSystem then runs down a delay and starts the
 * appear tween, whose completion unlocks the buttons. AcceptClick saves the answer and plays the
 * disappear tween, whose completion switches the panel off. m_lockButton blocks the buttons during
 * the delay and both tweens.
 */
#include "prompts/privacy_policy.h"

#include "kernel/engine.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "serialization/game_persisters.h"

namespace PrivacyPolicy {

// --- persister ---------------------------------------------------------------------------------------------

void PrivacyPolicyPersister::Init(Orvane::Serialization::IDataSerializer& serializer) {
  // Kept for the later Save() without arguments, so the serializer must outlive this persister's
  // use.
  m_dataSerializer = &serializer;
  m_data = PrivacyPolicyPersisterData();
  Orvane::Serialization::LoadOrCreate(serializer, GetPath(), m_data, "privacy policy data doesnt exist, create new");
}

void PrivacyPolicyPersister::Save() {
  if (m_dataSerializer) m_dataSerializer->Save(m_data, GetPath());
}

// --- manager -----------------------------------------------------------------------------------------------

void PrivacyPolicyManager::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_privacyPolicyURL", m_privacyPolicyURL);
  platform::Visit(v, "m_termsOfServiceURL", m_termsOfServiceURL);
  platform::Visit(v, "m_appearDelay", m_appearDelay, platform::AtLeast(0));
  platform::Visit(v, "m_content", m_content);
}

void PrivacyPolicyManager::StartSystem(Orvane::Core::OrvEngine* gameEngine) {
  if (gameEngine) {
    m_system = gameEngine->GetSystem<Orvane::Pretend::PtdSystem>();
    if (auto* persisters = gameEngine->GetSystem<Orvane::Serialization::GamePersisters>())
      m_persister = persisters->GetPersister<PrivacyPolicyPersister>();
  }
  platform::Node* panel = GetNode();
  if (!panel) return;
  // Without a persister each start counts as the first, so the panel asks again rather than being
  // skipped.
  const bool firstStart = !m_persister || m_persister->FirstStart();
  if (!firstStart || !m_system || !m_system->m_PPTOSActive) {
    panel->SetActive(false);
    return;
  }
  panel->SetActive(true);
  // The panel is active but transparent and locked while the delay runs.
  if (m_content) m_content->SetAlpha(0.0f);
  m_lockButton = true;
  m_appearTimer.emplace(m_appearDelay);
}

void PrivacyPolicyManager::Play(const std::string& id, std::function<void()> onComplete) {
  // Cleared before playing, because a completion that runs at once sets it again; a stale request
  // would drop the new chain unplayed.
  m_dropTweener = false;
  m_tweener = std::make_unique<Orvane::Tween::CTweenChainer>();
  if (GetNode()) m_tweener->Add(GetNode(), true);
  // A panel whose tween is missing must still open and close, or the first start could never be passed.
  if (!m_tweener->PlayExistingTween({id}, onComplete)) onComplete();
}

void PrivacyPolicyManager::UpdateSystem(float dt) {
  // A false result is taken as time elapsed. The timer is removed first, so the tween starts only
  // once.
  if (m_appearTimer && !m_appearTimer->UpdateTimer(dt)) {
    m_appearTimer.reset();
    Play("tw_appear", platform::WhileAlive(this, [this] {
      m_lockButton = false;
      m_dropTweener = true;
      // Makes the content visible even when there was no tween to fade it in.
      if (m_content) m_content->SetAlpha(1.0f);
    }));
  }
  if (m_tweener && !m_dropTweener) m_tweener->Update(dt);
  // Dropped only here: the completion that asks for it runs inside the chainer's own update.
  if (m_dropTweener) {
    m_dropTweener = false;
    m_tweener.reset();
  }
}

bool PrivacyPolicyManager::IsOpen() const { return GetNode() && GetNode()->ActiveSelf(); }

void PrivacyPolicyManager::OnButtonPressed(platform::Node* clickedImage) {
  // The pressed look is a shrink to 95 percent, undone on release or click.
  if (m_lockButton || !clickedImage) return;
  clickedImage->SetLocalScale({0.95f, 0.95f});
}

void PrivacyPolicyManager::OnButtonUnpressed(platform::Node* clickedImage) {
  if (m_lockButton || !clickedImage) return;
  clickedImage->SetLocalScale({1, 1});
}

// Opening a link neither accepts nor closes the panel.
void PrivacyPolicyManager::PPClick(platform::Node* clickedImage) {
  if (m_lockButton) return;
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->Links().Open(m_privacyPolicyURL);
  if (clickedImage) clickedImage->SetLocalScale({1, 1});
}

void PrivacyPolicyManager::TOSClick(platform::Node* clickedImage) {
  if (m_lockButton) return;
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->Links().Open(m_termsOfServiceURL);
  if (clickedImage) clickedImage->SetLocalScale({1, 1});
}

void PrivacyPolicyManager::AcceptClick(platform::Node* clickedImage) {
  if (m_lockButton) return;
  if (clickedImage) clickedImage->SetLocalScale({1, 1});
  // Locked again so that a second click cannot restart the closing.
  m_lockButton = true;
  if (m_persister) {
    m_persister->SetFirstStart(false);
    // Saved before the tween, so quitting while the panel closes does not lose the acceptance.
    m_persister->Save();
  }
  Play("tw_disappear", platform::WhileAlive(this, [this] {
    m_lockButton = false;
    m_dropTweener = true;
    if (GetNode()) GetNode()->SetActive(false);
  }));
}

}  // namespace PrivacyPolicy
