/*
 * Lets a pretend-play object start and stop tweens of its own tween chain when events reach it.
 * Both components pass an event to their base class first, then act on a copy of the first element
 * that matches. A started tween gets a completion callback that broadcasts the element's done
 * event, while a stop broadcasts that event at once. Sounds need InitComponent to have run, as it
 * looks up the sound manager.
 */
#include "pretend/behaviours/visual.h"

#include "pretend/behaviours/audio_lookup.h"
#include "pretend/runtime/object.h"
#include "serialization/save_data.h"
#include "tween/chainer.h"

namespace Orvane::Pretend {

namespace {

Tween::CTweenChainer* TweenerOf(const PtdComponentBase& c) {
  PtdObject* owner = c.Owner();
  return owner ? owner->Tweener() : nullptr;
}

// A completion that sends `ev` from `component`, unless the component is gone by then.
Tween::OnCompleteCallback SendWhenDone(PtdComponentActive* component, const TweenSenderEv& ev) {
  // The lambda holds its own copy of the event, because the element it comes from is a local of
  // OnReceiveEvent and is gone once that returns.
  return platform::WhileAlive(component, [component, ev] { component->BroadcastEvent(ev); });
}

}  // namespace

void TweenableData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_tweenId", m_tweenId);
  platform::Visit(v, "m_shouldStop", m_shouldStop);
}

void VisualEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_data", m_data);
  platform::Visit(v, "m_onDoneTweenEv", m_onDoneTweenEv);
}

void AudioVisualEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_tween", m_tween);
  platform::Visit(v, "m_sfxs", m_sfxs);
  platform::Visit(v, "m_onDoneTweenEv", m_onDoneTweenEv);
}

// --- audio visual ------------------------------------------------------------------------------------------

void PtdAudioVisual::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_audioVisualEvs", m_audioVisualEvs);
  platform::Visit(v, "m_onStartTweenIds", m_onStartTweenIds);
}

void PtdAudioVisual::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = FindSfxManager(sceneStarter);
  if (!m_onStartTweenIds.empty())
    if (Tween::CTweenChainer* tweener = TweenerOf(*this)) tweener->PlayExistingTween(m_onStartTweenIds, {});
}

bool PtdAudioVisual::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  // The base class goes first, and its result is what the caller gets when the component is
  // inactive or no element matches.
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  const AudioVisualEv* hit = nullptr;
  for (const AudioVisualEv& e : m_audioVisualEvs)
    if (e.Matches(ev, scope, false)) {
      hit = &e;
      break;
    }
  if (!hit) return activated;
  // A copy: sending the done event may reach this component again.
  const AudioVisualEv element = *hit;
  const std::string& id = element.m_tween.m_tweenId;
  Tween::CTweenChainer* tweener = TweenerOf(*this);
  // An element with an empty id skips the tween part but still goes on to its sounds and counts as
  // handled.
  if (!id.empty() && tweener) {
    if (element.m_tween.m_shouldStop) {
      tweener->StopTween(id);
      BroadcastEvent(element.m_onDoneTweenEv);
    } else {
      // Stored when the tween starts rather than when it ends, so OnLoaded can find the id even if
      // the tween was cut short.
      if (PtdObject* owner = Owner())
        owner->ObjectData().InsertPair(KVData(ComponentKey(std::string(SaveKeys::LastPlayedTween)), id));
      tweener->PlayExistingTween({id}, SendWhenDone(this, element.m_onDoneTweenEv));
    }
  }
  if (Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(element.m_sfxs);
  return true;
}

void PtdAudioVisual::OnLoaded() {
  PtdComponentActive::OnLoaded();
  PtdObject* owner = Owner();
  Tween::CTweenChainer* tweener = TweenerOf(*this);
  std::string last;
  if (!owner || !tweener ||
      !owner->ObjectData().TryGetString(ComponentKey(std::string(SaveKeys::LastPlayedTween)), last) || last.empty())
    return;
  tweener->PlayExistingTween({last}, {});
  tweener->FastForward();
}

// --- visual ------------------------------------------------------------------------------------------------

void PtdVisual::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_visualEvs", m_visualEvs);
}

bool PtdVisual::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  const VisualEv* hit = nullptr;
  for (const VisualEv& e : m_visualEvs)
    if (e.Matches(ev, scope, false)) {
      hit = &e;
      break;
    }
  if (!hit) return activated;
  // A stop entry broadcasts from inside the loop below, which may reach this component again, so
  // the loop walks a copy.
  const VisualEv element = *hit;
  Tween::CTweenChainer* tweener = TweenerOf(*this);
  if (!tweener) return true;
  std::vector<std::string> toPlay;
  for (const TweenableData& d : element.m_data) {
    if (d.m_tweenId.empty()) continue;
    // With stop A, stop B and play C, the done event is broadcast twice in this loop and handed
    // over once more as the completion for C.
    if (d.m_shouldStop) {
      tweener->StopTween(d.m_tweenId);
      BroadcastEvent(element.m_onDoneTweenEv);
    } else if (!tweener->IsTweenPlaying(d.m_tweenId)) {
      // Entries A, B, A give the group A, B. A tween that is already playing is left to run, and
      // if the group stays empty no completion is passed on.
      bool listed = false;
      for (const std::string& id : toPlay) listed = listed || StringExt::IsEqual(id, d.m_tweenId);
      if (!listed) toPlay.push_back(d.m_tweenId);
    }
  }
  if (!toPlay.empty()) tweener->PlayExistingTween(toPlay, SendWhenDone(this, element.m_onDoneTweenEv));
  return true;
}

}  // namespace Orvane::Pretend
