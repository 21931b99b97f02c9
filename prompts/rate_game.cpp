/*
 * Counts moments and shows a three-button rating view, either on request or once enough moments
 * have been counted. A button press plays a sound and a tween, and FinishPress then hides the
 * view, notes a final answer and opens the link for "ok". The counter and the stop flag live in
 * RatePersister; the manager changes them in memory, and they reach the file when the persister's
 * Save is called. Without a persister the prompt is never shown.
 */
#include "prompts/rate_game.h"

#include "audio/audio_system.h"
#include "kernel/engine.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "serialization/game_persisters.h"

namespace RateGameSystem {

// --- persister ---------------------------------------------------------------------------------------------

void RatePersister::Init(Orvane::Serialization::IDataSerializer& serializer) {
  m_data = RatePersisterData();
  Orvane::Serialization::LoadOrCreate(serializer, GetPath(), m_data, "ptd data doesnt exist, create new");
  // A negative stored count would delay the prompt: from -5 it would take eight moments to reach
  // 3.
  if (m_data.m_counter < 0) m_data.m_counter = 0;
}

void RatePersister::Save(Orvane::Serialization::IDataSerializer& serializer) { serializer.Save(m_data, GetPath()); }

// --- manager -----------------------------------------------------------------------------------------------

void RateGameManager::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_viewObj", m_viewObj, platform::Required);
  platform::Visit(v, "m_buttonClose", m_buttonClose);
  platform::Visit(v, "m_buttonYes", m_buttonYes);
  platform::Visit(v, "m_buttonNo", m_buttonNo);
  platform::Visit(v, "m_showCounter", m_showCounter, platform::Range{0, 1000});
  platform::Visit(v, "m_checkCounterOnChangeScene", m_checkCounterOnChangeScene);
  platform::Visit(v, "m_rateGameUrlIOS", m_rateGameUrlIOS);
  platform::Visit(v, "m_rateGameUrlAndroid", m_rateGameUrlAndroid);
  platform::Visit(v, "m_rateGameUrlAmazon", m_rateGameUrlAmazon);
}

void RateGameManager::StartSystem(Orvane::Core::OrvEngine* gameEngine) {
  if (gameEngine) {
    m_system = gameEngine->GetSystem<Orvane::Pretend::PtdSystem>();
    if (auto* audio = gameEngine->GetSystem<Orvane::Audio::AudioSystem>())
      m_sfxManager = audio->GetManager<Orvane::Audio::SfxManager>();
    if (auto* persisters = gameEngine->GetSystem<Orvane::Serialization::GamePersisters>())
      m_persister = persisters->GetPersister<RatePersister>();
  }
  if (!m_persister)
    if (platform::Runtime* rt = platform::Runtime::Current())
      rt->GetLog().Warning("RateGameManager: no RatePersister, the rate prompt counts nothing");

  m_buttonPressTweener = std::make_unique<Orvane::Tween::CTweenChainer>();
  for (const platform::NodeRef& button : {m_buttonClose, m_buttonYes, m_buttonNo})
    if (platform::Node* n = button.get()) m_buttonPressTweener->Add(n, true);
  // Separate from the press chain because FinishPress can run as that chain's completion, and the
  // hide tween it starts should not go into a chain in the middle of its update.
  m_visibilityTweener = std::make_unique<Orvane::Tween::CTweenChainer>();
  if (platform::Node* view = m_viewObj.get()) m_visibilityTweener->Add(view, true);

  // Chosen once at start. Without a PtdSystem the flag counts as unset.
  m_url = m_system && m_system->IsAmazon ? m_rateGameUrlAmazon : m_rateGameUrlAndroid;
}

void RateGameManager::UpdateSystem(float dt) {
  if (m_buttonPressTweener) m_buttonPressTweener->Update(dt);
  if (m_visibilityTweener) m_visibilityTweener->Update(dt);
}

void RateGameManager::AddCount() {
  if (m_persister) m_persister->SetRateGameCount(m_persister->RateGameCount() + 1);
}

// Reaching the limit is enough: with the default of 3, the third moment already gives true.
bool RateGameManager::IsExceedCounter() const { return m_persister && m_persister->RateGameCount() >= m_showCounter; }

bool RateGameManager::IsStopShowRate() const { return m_persister && m_persister->StopRateGame(); }

bool RateGameManager::IsShowing() const {
  const platform::Node* view = m_viewObj.get();
  return view && view->ActiveSelf();
}

void RateGameManager::Show(bool checkCounter) {
  // The stop flag holds even for a show that skips the counter check.
  if (!m_persister || m_persister->StopRateGame()) return;
  if (checkCounter && m_persister->RateGameCount() < m_showCounter) return;
  // Counting starts over with each show, so a prompt closed without an answer needs the full
  // number of moments before the next counter-checked show.
  m_persister->SetRateGameCount(0);
  if (platform::Node* view = m_viewObj.get()) view->SetActive(true);
  if (m_visibilityTweener) m_visibilityTweener->PlayExistingTween({"tw_show"}, {});
}

void RateGameManager::Hide() {
  if (platform::Node* view = m_viewObj.get()) view->SetActive(false);
  if (m_visibilityTweener) m_visibilityTweener->PlayExistingTween({"tw_hide"}, {});
}

// The press tween is found by name, so the button "ok" plays "onpressok".
void RateGameManager::OnButtonPress(const std::string& buttonName) {
  if (m_sfxManager) m_sfxManager->PlaySound("pop", 1);
  // The name is captured by copy, since the tween may complete after this call has returned.
  auto finish = platform::WhileAlive(this, [this, buttonName] { FinishPress(buttonName); });
  // Without its press tween the button still works, so the prompt can always be closed.
  if (!m_buttonPressTweener || !m_buttonPressTweener->PlayExistingTween({"onpress" + buttonName}, finish)) finish();
}

void RateGameManager::FinishPress(const std::string& buttonName) {
  Hide();
  // Both "ok" and "no" end the prompt for good; any other name only closes it, and it can come
  // back.
  if ((buttonName == "ok" || buttonName == "no") && m_persister) m_persister->SetStopRateGame(true);
  if (buttonName == "ok")
    if (platform::Runtime* rt = platform::Runtime::Current()) rt->Links().Open(m_url);
}

}  // namespace RateGameSystem
