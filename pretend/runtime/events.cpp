/*
 * Decides whether a receiver pattern accepts a sent event, moves a selection index by the events
 * it accepts, and lists the stored fields of each event record. Matching starts in the receiver
 * base; the selection group runs it over its steps and changes its own index on a hit, so asking
 * it for a match is not a pure query.
 */
#include "pretend/runtime/events.h"

#include <algorithm>
#include <cstdint>

namespace Orvane::Pretend {

std::string BaseSenderEv::ToString() const {
  return "Event ID = " + m_eventId + ", Sender ID = " + m_senderId;
}

void BaseSenderEv::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_senderId", m_senderId);
  platform::Visit(v, "m_eventId", m_eventId);
}

void DragSenderEv::VisitFields(platform::FieldVisitor& v) {
  // VisitFields is not virtual in these records, so the base fields are visited only through this
  // explicit call, and a caller must hold the record by its real type to reach the added ones.
  BaseSenderEv::VisitFields(v);
  platform::Visit(v, "m_type", m_type);
}

void PressSenderEv::VisitFields(platform::FieldVisitor& v) {
  BaseSenderEv::VisitFields(v);
  platform::Visit(v, "m_type", m_type);
}

bool BaseReceiverEv::Matches(const BaseSenderEv& sender, EventScope scope, bool ignoreScope) const {
  if (!ignoreScope) {
    if (scope != m_type) return false;
    // For an event from the own object the sender id is not looked at: an Internal receiver with
    // sender id "a" still accepts sender "b" when the event id fits.
    if (scope != EventScope::Internal && !StringExt::Matches(sender.m_senderId, m_senderId, m_compareSenderType))
      return false;
  }
  return StringExt::Matches(sender.m_eventId, m_eventId, m_compareEvType);
}

void BaseReceiverEv::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_type", m_type);
  platform::Visit(v, "m_eventId", m_eventId);
  platform::Visit(v, "m_compareEvType", m_compareEvType);
  platform::Visit(v, "m_senderId", m_senderId);
  platform::Visit(v, "m_compareSenderType", m_compareSenderType);
}

void ActivatorEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_flag", m_flag);
}

void ArrayableAnimEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_duration", m_duration);
}

void SelectableEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_delta", m_delta);
}

void CounterDeltaEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_resetFirst", m_resetFirst);
  platform::Visit(v, "m_delta", m_delta);
}

void CounterMaxEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_max", m_max);
}

void TextEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_text", m_text);
}

void CloneableEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_nativeSizeRatio", m_nativeSizeRatio);
  platform::Visit(v, "m_maxSize", m_maxSize);
}

void RecordEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_recordIds", m_recordIds);
  platform::Visit(v, "m_isTemporary", m_isTemporary);
  platform::Visit(v, "m_onRecordedEv", m_onRecordedEv);
}

bool SelectArrayEv::Matches(const BaseSenderEv& ev, EventScope scope, bool ignoreScope) {
  const SelectableEv* hit = nullptr;
  for (const SelectableEv& s : m_selectEvs)
    if (s.Matches(ev, scope, ignoreScope)) {
      hit = &s;
      break;
    }
  // Without a matching step the index stays as it was.
  if (!hit) return false;
  // With no ids the upper bound below would be -1, under the lower bound 0, which std::clamp does
  // not allow. The event still counts as matched.
  if (m_ids.empty()) {
    m_idx = 0;
    return true;
  }
  // Summed in 64 bits so that a huge step cannot overflow before the clamp.
  const int64_t next = static_cast<int64_t>(m_idx) + hit->m_delta;
  // With three ids and index 1, a step of 5 gives 6 and is held at 2, while a step of -4 gives -3
  // and is held at 0; the selection does not wrap round.
  m_idx = static_cast<int>(std::clamp<int64_t>(next, 0, static_cast<int64_t>(m_ids.size()) - 1));
  return true;
}

void SelectArrayEv::SetSelected(const std::string& key) {
  // Walks backwards so the last equal id wins. The test comes before the decrement: three ids give
  // 2, 1, 0, and an empty list never enters the loop.
  for (size_t i = m_ids.size(); i-- > 0;)
    if (StringExt::IsEqual(m_ids[i], key)) {
      m_idx = static_cast<int>(i);
      return;
    }
}

std::string SelectArrayEv::GetSelected() const {
  // The index is public and the id list can be replaced independently, so the range is checked on
  // each read.
  if (m_idx < 0 || static_cast<size_t>(m_idx) >= m_ids.size()) return "";
  return m_ids[static_cast<size_t>(m_idx)];
}

void SelectArrayEv::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_selectEvs", m_selectEvs);
  platform::Visit(v, "m_ids", m_ids);
}

void TrackerEv::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_recordId", m_recordId);
  platform::Visit(v, "m_isTemporary", m_isTemporary);
  platform::Visit(v, "m_onNotFoundEv", m_onNotFoundEv);
}

void TrackNumberEv::VisitFields(platform::FieldVisitor& v) {
  TrackerEv::VisitFields(v);
  platform::Visit(v, "m_threshold", m_threshold);
  platform::Visit(v, "m_isRepeatable", m_isRepeatable);
  platform::Visit(v, "m_onDoneEv", m_onDoneEv);
}

}  // namespace Orvane::Pretend
