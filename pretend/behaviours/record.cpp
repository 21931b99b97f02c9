/*
 * Turns events into stored records and stored records back into events. Each component looks up
 * its stores in InitComponent, which has to come before any event or tracking, because Store gives
 * null until then. Recorders hand each id of a matching element to Record; trackers reach Track
 * both at game start and from events. Recording changes a store without asking for a save, and
 * PtdSaveRecord makes that request on its own event.
 */
#include "pretend/behaviours/record.h"

#include <limits>

#include "kernel/engine.h"
#include "kernel/scene_controller.h"
#include "serialization/game_persisters.h"
#include "serialization/ptd_persister.h"

namespace Orvane::Pretend {

// Prefers the scene starter's engine and falls back to the global instance. Each lookup depends on
// the one before, so without an engine both pointers end up null; calling it again replaces both.
void RecordStores::Find(Core::ISceneStarter* sceneStarter) {
  Core::OrvEngine* engine = sceneStarter ? sceneStarter->Engine() : nullptr;
  if (!engine) engine = Core::OrvEngine::Instance();
  persisters = engine ? engine->GetSystem<Serialization::GamePersisters>() : nullptr;
  persister = persisters ? persisters->GetPersister<PtdPersister>() : nullptr;
}

SaveObjectData* RecordStores::Store(bool temporary) const {
  if (!persister) return nullptr;
  return temporary ? &persister->GetTemp() : &persister->GetRecord();
}

// --- recorders ---------------------------------------------------------------------------------------------

void PtdRecorderBase::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_recordEvs", m_recordEvs);
}

void PtdRecorderBase::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_stores.Find(sceneStarter);
}

bool PtdRecorderBase::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  // The base class sees the event first, so IsActive below reflects any change it made in
  // response.
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  for (const RecordEv& r : m_recordEvs) {
    if (!r.Matches(ev, scope, false)) continue;
    if (SaveObjectData* store = m_stores.Store(r.m_isTemporary))
      for (const std::string& id : r.m_recordIds) Record(id, *store, ev);
    // Sent once per matching element, after all its ids are written, so three ids give one event
    // and a listener reading the store finds the new values. It is sent even when there is no
    // store.
    if (!r.m_recordIds.empty()) BroadcastEvent(r.m_onRecordedEv);
  }
  return activated;
}

void PtdRecordNumber::Record(const std::string& recordId, SaveObjectData& store, const BaseSenderEv& ev) {
  (void)ev;
  int value = 0;
  const bool found = store.TryGetInt(recordId, value);
  // A missing record starts at 1, and a count at the int maximum stays there, since adding 1 would
  // be undefined signed overflow.
  const int next = !found ? 1 : (value == std::numeric_limits<int>::max() ? value : value + 1);
  store.InsertPair(KVData(recordId, next));
}

void PtdRecordString::Record(const std::string& recordId, SaveObjectData& store, const BaseSenderEv& ev) {
  store.InsertPair(KVData(recordId, ev.m_eventId));
}

// --- trackers ----------------------------------------------------------------------------------------------

void PtdTrackerBase::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_shouldTrackEvs", m_shouldTrackEvs);
}

void PtdTrackerBase::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_stores.Find(sceneStarter);
}

// Tracks without the IsActive test that OnReceiveEvent makes.
void PtdTrackerBase::OnStartGame() { Track(); }

bool PtdTrackerBase::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  for (const BaseReceiverEv& r : m_shouldTrackEvs)
    if (r.Matches(ev, scope, false)) {
      // One match is enough: however many elements fit the event, this loop tracks once and
      // reports it as handled.
      Track();
      return true;
    }
  return activated;
}

void PtdTrackNumber::VisitFields(platform::FieldVisitor& v) {
  PtdTrackerBase::VisitFields(v);
  platform::Visit(v, "m_trackEvs", m_trackEvs);
}

void PtdTrackNumber::Track() {
  for (const TrackNumberEv& t : m_trackEvs) {
    SaveObjectData* store = m_stores.Store(t.m_isTemporary);
    int value = 0;
    // With threshold 3, a value of 2 is skipped and 3 passes. A record that was not found is
    // skipped even when the threshold is 0.
    if (!store || !store->TryGetInt(t.m_recordId, value) || value < t.m_threshold) continue;
    if (t.m_isRepeatable) {
      BroadcastEvent(t.m_onDoneEv);
      continue;
    }
    // The persister can't be null here, because Store returned a store from it above.
    SaveObjectData& processed = m_stores.persister->GetProcessedRecord();
    // The mark is keyed by record id alone, so non-repeatable elements with the same id share it,
    // whatever their thresholds or stores.
    if (processed.FindPair(t.m_recordId)) continue;
    // Marked before the broadcast, so if the event leads back to Track, the element is already
    // done and does not send again.
    processed.AddPair(KVData(t.m_recordId, value));
    BroadcastEvent(t.m_onDoneEv);
  }
}

void PtdTrackString::VisitFields(platform::FieldVisitor& v) {
  PtdTrackerBase::VisitFields(v);
  platform::Visit(v, "m_trackEvs", m_trackEvs);
  platform::Visit(v, "m_trackTriggerEv", m_trackTriggerEv);
}

bool PtdTrackString::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  // The base call runs this class's Track for m_shouldTrackEvs. The trigger list is tested
  // afterwards whatever that call returned, so an event matching both lists tracks twice.
  bool handled = PtdTrackerBase::OnReceiveEvent(ev, scope);
  if (!IsActive()) return handled;
  for (const BaseReceiverEv& r : m_trackTriggerEv)
    if (r.Matches(ev, scope, false)) {
      Track();
      return true;
    }
  return handled;
}

void PtdTrackString::Track() {
  for (const TrackerEv& t : m_trackEvs) {
    SaveObjectData* store = m_stores.Store(t.m_isTemporary);
    std::string text;
    // A missing store and a missing record end the same way, with the not-found event.
    if (store && store->TryGetString(t.m_recordId, text))
      BroadcastEvent(BaseSenderEv(text));
    else
      BroadcastEvent(t.m_onNotFoundEv);
  }
}

// --- saving and clearing -----------------------------------------------------------------------------------

void PtdSaveRecord::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_shouldSaveEvs", m_shouldSaveEvs);
}

void PtdSaveRecord::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_stores.Find(sceneStarter);
}

bool PtdSaveRecord::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  // While both ids are empty the event is never put to Matches, so an unconfigured component can't
  // start a save.
  const bool isSet = !m_shouldSaveEvs.m_eventId.empty() || !m_shouldSaveEvs.m_senderId.empty();
  if (!isSet || !m_shouldSaveEvs.Matches(ev, scope, false)) return activated;
  if (m_stores.persisters) m_stores.persisters->SaveAll();
  return true;
}

void PtdClearTemporaryRecord::ClearData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_clearEvs", m_clearEvs);
  platform::Visit(v, "m_recordName", m_recordName);
  platform::Visit(v, "m_clearAllRecord", m_clearAllRecord);
}

void PtdClearTemporaryRecord::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_clearTemporaryData", m_clearTemporaryData);
}

void PtdClearTemporaryRecord::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_stores.Find(sceneStarter);
}

bool PtdClearTemporaryRecord::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  for (const ClearData& c : m_clearTemporaryData) {
    if (!c.m_clearEvs.Matches(ev, scope, false)) continue;
    // Asks for the temporary store, so the saved records are left alone. When m_clearAllRecord is
    // set, m_recordName is ignored.
    if (SaveObjectData* temp = m_stores.Store(true)) {
      if (c.m_clearAllRecord)
        temp->Clear();
      else
        temp->RemovePair(c.m_recordName);
    }
    // The first matching element ends the search, so later elements for the same event do not run
    // and list order matters. The event counts as handled even without a store.
    return true;
  }
  return activated;
}

}  // namespace Orvane::Pretend
