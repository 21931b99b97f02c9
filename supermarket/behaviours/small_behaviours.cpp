/*
 * Fills a scene with random money when it starts, and reacts to events by stopping sounds,
 * switching the banner or asking for a rewarded advert. The three event-driven components follow
 * one pattern: the base class gets the event first, an inactive component goes no further, a
 * matching event returns true, and otherwise the base's answer is passed on. The advert reward
 * takes two steps, with the event remembered at the request and broadcast later from OnRewarded.
 */
#include "supermarket/behaviours/small_behaviours.h"

#include <algorithm>
#include <string>

#include "ads/ad_managers.h"
#include "audio/sfx_manager.h"
#include "kernel/engine.h"
#include "audio/sound.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/system/qgr_system.h"
#include "supermarket/system/util.h"

namespace Orvane::Supermarket {

using Quillberry::Supermarket::Util;

void QGRMoneyRandom::VisitFields(platform::FieldVisitor& v) {
  Component::VisitFields(v);
  platform::Visit(v, "m_moneyTemplate", m_moneyTemplate, platform::Required);
  platform::Visit(v, "m_moneyPlace", m_moneyPlace, platform::Required);
  platform::Visit(v, "m_coinPlace", m_coinPlace, platform::Required);
  platform::Visit(v, "m_counter", m_counter);
}

void QGRMoneyRandom::InitSceneController(Core::ISceneStarter* sceneStarter) {
  (void)sceneStarter;
  if (platform::Runtime* rt = platform::Runtime::Current()) m_rand = rt->Random().NewGenerator();
  if (m_moneyTemplate.size() < 8)
    Util::Log(platform::LogLevel::Warning, "money : " + std::to_string(m_moneyTemplate.size()) +
                                               " money templates, 8 expected (4 coins, then 4 notes)");
  const int notes = m_rand.Range(5, 9);
  for (int i = 0; i < notes; ++i) CloneMoney(i, 4, 8, m_moneyPlace.get());
  const int coins = m_rand.Range(5, 9);
  // Coins carry on the numbering of the notes, so the two groups don't share names: 6 notes use 0
  // to 5, 7 coins then use 6 to 12, and the counter's maximum becomes 13.
  for (int i = 0; i < coins; ++i) CloneMoney(notes + i, 0, 4, m_coinPlace.get());
  if (Pretend::PtdCounter* counter = m_counter.get()) counter->m_maxCounter = notes + coins;
}

void QGRMoneyRandom::CloneMoney(int index, int moneyIndexStart, int moneyIndexEnd, platform::Node* place) {
  platform::Runtime* rt = platform::Runtime::Current();
  // Entries missing from a short list are skipped rather than read past its end.
  const int end = std::min(moneyIndexEnd, static_cast<int>(m_moneyTemplate.size()));
  // A list that ends before the wanted group leaves nothing to choose from: with 3 templates, a
  // note asks for 4 to 8, end becomes 3 and the call returns without a copy.
  if (!rt || !place || moneyIndexStart >= end) return;
  const platform::TemplateRef& tmpl = m_moneyTemplate[static_cast<size_t>(m_rand.Range(moneyIndexStart, end))];
  if (!tmpl) return;
  platform::Node* copy = rt->Instantiate(tmpl, place);
  if (!copy) return;
  copy->SetName(std::to_string(index));
  copy->SetLocalScale({1.0f, 1.0f});
  // The size is read from the copy and not assumed, because the templates may differ and the
  // position range depends on it.
  const platform::Vec2 size = copy->Size();
  const platform::Vec2 placeSize = place->Size();
  copy->SetAnchoredPosition({static_cast<float>(GetRandPos(size.x, placeSize.x)),
                             static_cast<float>(GetRandPos(size.y, placeSize.y))});
}

// Draws the piece's centre from the place's near edge, then shifts it to be relative to the
// place's centre. A piece of 100 in a place of 400 draws 50 to 349 and returns -150 to 149, so its
// edge reaches -200 at the furthest. The piece has to be smaller than the place for the range to
// hold any value.
int QGRMoneyRandom::GetRandPos(float moneyRectSize, float placeSize) {
  const int lo = static_cast<int>(moneyRectSize * 0.5f);
  const int hi = static_cast<int>(placeSize - moneyRectSize * 0.5f);
  return m_rand.Range(lo, hi) - static_cast<int>(placeSize * 0.5f);
}

}  // namespace Orvane::Supermarket

namespace Quillberry::Supermarket {

void QGRStopAllSfx::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_onStopAllSfx", m_onStopAllSfx);
  platform::Visit(v, "m_isFiltered", m_isFiltered);
  platform::Visit(v, "m_filteredSounds", m_filteredSounds);
}

bool QGRStopAllSfx::OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive() || !m_onStopAllSfx.Matches(ev, scope, false)) return activated;
  StopAllSound();
  return true;
}

void QGRStopAllSfx::StopAllSound() {
  QGRSystem* system = QGRSystem::Find();
  Orvane::Audio::SfxManager* sfx = system ? system->SfxManager() : nullptr;
  if (!sfx) return;
  // The system can't be null here, because sfx is only set through it. An empty ambience name
  // exempts nothing, so a source whose own name is empty isn't mistaken for the ambience.
  const std::string ambience = system->GetCurrentBGM();
  for (Orvane::Audio::CSound* source : sfx->Sources()) {
    const std::string name = source->GetAudioName();
    if (!ambience.empty() && name == ambience) continue;
    // The list counts only while m_isFiltered is set, and names must match exactly, including
    // letter case.
    if (m_isFiltered && std::find(m_filteredSounds.begin(), m_filteredSounds.end(), name) != m_filteredSounds.end())
      continue;
    source->StopSoundImmediate();
  }
}

}  // namespace Quillberry::Supermarket

namespace Quillberry::Supermarket {

void BannerToggleEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_flag", m_flag);
}

void QGRBannerToggle::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_toggleEvs", m_toggleEvs);
  platform::Visit(v, "m_shouldToggleOnCreate", m_shouldToggleOnCreate);
  platform::Visit(v, "m_flag", m_flag);
}

void QGRBannerToggle::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                    Orvane::Pretend::IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // Without this flag the banner is left as it was until an event matches.
  if (!m_shouldToggleOnCreate) return;
  if (QGRSystem* system = QGRSystem::Find()) system->ShowBanner(m_flag);
}

bool QGRBannerToggle::OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  // The first matching entry decides and ends the search, so if two entries match the same event,
  // the order of the list settles whether the banner is shown or hidden.
  for (const BannerToggleEv& entry : m_toggleEvs) {
    if (!entry.Matches(ev, scope, false)) continue;
    if (QGRSystem* system = QGRSystem::Find()) system->ShowBanner(entry.m_flag);
    return true;
  }
  return activated;
}

void AdsRewardedEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_onRewardedEv", m_onRewardedEv);
}

void QGRAdsRewarded::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_shouldWatchEvs", m_shouldWatchEvs);
}

bool QGRAdsRewarded::OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  for (const AdsRewardedEv& entry : m_shouldWatchEvs) {
    if (!entry.Matches(ev, scope, false)) continue;
    Orvane::Core::OrvEngine* engine = Orvane::Core::OrvEngine::Instance();
    auto* ads = engine ? engine->GetSystem<Orvane::Monetization::AdSystem>() : nullptr;
    auto* rewards = ads ? ads->GetManager<Orvane::Monetization::AdRewardManager>() : nullptr;
    // The event still counts as handled, but nothing is marked as pending, so this request can't
    // lead to a reward.
    if (!rewards) {
      Util::Log(platform::LogLevel::Info, "rewarded gift : no advert system, no gift");
      return true;
    }
    // The later request's reward is the one that counts.
    m_onRewardedEv = entry.m_onRewardedEv;
    // Set before Show, because OnRewarded ignores calls while nothing is pending; a reward
    // reported from inside Show would otherwise be lost.
    m_hasPending = true;
    rewards->Show(this);
    return true;
  }
  return activated;
}

void QGRAdsRewarded::OnRewarded() {
  if (!m_hasPending) return;
  // Cleared before the broadcast, so a second report for the same request sends nothing, and a new
  // request started by a receiver of the event keeps its own pending mark.
  m_hasPending = false;
  BroadcastEvent(m_onRewardedEv);
}

}  // namespace Quillberry::Supermarket
