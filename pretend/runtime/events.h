// Sender and receiver records of pretend-play events: a sent event is a sender id and an event id; a
// receiver pattern says which ids it accepts, by which comparison rule, and from where (own object,
// sibling, anywhere else).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "util/string_ext.h"

namespace Orvane::Pretend {

// Where an event comes from, seen by the receiving component.
enum class EventScope { Internal = 0, Global = 1, Sibling = 2 };
constexpr std::array<const char*, 3> FieldEnumNames(EventScope) {
  return {"Internal", "Global", "Sibling"};
}

// --- senders -----------------------------------------------------------------------------------------------

struct BaseSenderEv {
  std::string m_senderId;
  std::string m_eventId;

  BaseSenderEv() = default;
  explicit BaseSenderEv(std::string eventId) : m_eventId(std::move(eventId)) {}
  BaseSenderEv(std::string senderId, std::string eventId)
      : m_senderId(std::move(senderId)), m_eventId(std::move(eventId)) {}
  BaseSenderEv(const BaseSenderEv&) = default;
  BaseSenderEv(BaseSenderEv&&) = default;
  BaseSenderEv& operator=(const BaseSenderEv&) = default;
  BaseSenderEv& operator=(BaseSenderEv&&) = default;
  // Polymorphic, so receivers can recognise richer events (collisions) by their kind.
  virtual ~BaseSenderEv() = default;

  // An event with both ids empty is never delivered.
  bool IsSendable() const { return !m_senderId.empty() || !m_eventId.empty(); }
  // "Event ID = <event id>, Sender ID = <sender id>".
  std::string ToString() const;
  void VisitFields(platform::FieldVisitor& v);
};

enum class DragType { Began = 0, Dragging = 1, Ended = 2 };
constexpr std::array<const char*, 3> FieldEnumNames(DragType) {
  return {"Began", "Dragging", "Ended"};
}

struct DragSenderEv : BaseSenderEv {
  using BaseSenderEv::BaseSenderEv;
  DragType m_type = DragType::Began;
  void VisitFields(platform::FieldVisitor& v);
};

enum class PressType { Hold = 0, Release = 1 };
constexpr std::array<const char*, 2> FieldEnumNames(PressType) { return {"Hold", "Release"}; }

struct PressSenderEv : BaseSenderEv {
  using BaseSenderEv::BaseSenderEv;
  PressType m_type = PressType::Hold;
  void VisitFields(platform::FieldVisitor& v);
};

struct PoolableSenderEv : BaseSenderEv {
  using BaseSenderEv::BaseSenderEv;
};

struct PuzzleableEv : BaseSenderEv {
  using BaseSenderEv::BaseSenderEv;
};

struct StickableSenderEv : BaseSenderEv {
  using BaseSenderEv::BaseSenderEv;
};

// Sent when a tween played by an event has finished.
struct TweenSenderEv : BaseSenderEv {
  using BaseSenderEv::BaseSenderEv;
};

// --- receivers ---------------------------------------------------------------------------------------------

struct BaseReceiverEv {
  EventScope m_type = EventScope::Internal;
  std::string m_eventId;
  ComparisonType m_compareEvType = ComparisonType::Match;
  std::string m_senderId;
  ComparisonType m_compareSenderType = ComparisonType::Match;

  // With ignoreScope only the event id is compared; otherwise the scope must be this receiver's, and for
  // events from outside the own object the sender id must satisfy its rule too.
  bool Matches(const BaseSenderEv& sender, EventScope scope, bool ignoreScope) const;
  void VisitFields(platform::FieldVisitor& v);
};

// Switches the receiving component on or off.
struct ActivatorEv : BaseReceiverEv {
  bool m_flag = false;
  void VisitFields(platform::FieldVisitor& v);
};

struct ArrayableEv : BaseReceiverEv {};

struct ArrayableAnimEv : BaseReceiverEv {
  float m_duration = 0.0f;  // seconds
  void VisitFields(platform::FieldVisitor& v);
};

struct SelectableEv : BaseReceiverEv {
  int m_delta = 0;  // step of the selection index
  void VisitFields(platform::FieldVisitor& v);
};

struct PoolableEv : BaseReceiverEv {};

struct CounterDeltaEv : BaseReceiverEv {
  bool m_resetFirst = false;
  int m_delta = 0;
  void VisitFields(platform::FieldVisitor& v);
};

struct CounterMaxEv : BaseReceiverEv {
  int m_max = 0;
  void VisitFields(platform::FieldVisitor& v);
};

struct TextEv : BaseReceiverEv {
  std::string m_text;
  void VisitFields(platform::FieldVisitor& v);
};

struct ScreenCaptureEv : BaseReceiverEv {};

struct SequentialEv : BaseReceiverEv {};

struct CloneableEv : BaseReceiverEv {
  float m_nativeSizeRatio = 0.0f;
  float m_maxSize = 0.0f;  // canvas units
  void VisitFields(platform::FieldVisitor& v);
};

struct RendererEv : BaseReceiverEv {};

struct RecordEv : BaseReceiverEv {
  std::vector<std::string> m_recordIds;
  bool m_isTemporary = false;
  BaseSenderEv m_onRecordedEv;
  void VisitFields(platform::FieldVisitor& v);
};

// A group of selection steps over a list of ids; the current index moves by the step of the first
// matching receiver and stays within the list.
struct SelectArrayEv {
  std::vector<SelectableEv> m_selectEvs;
  std::vector<std::string> m_ids;
  int m_idx = 0;  // run time only

  bool Matches(const BaseSenderEv& ev, EventScope scope, bool ignoreScope);
  // The last id equal to `key` (ignoring case) becomes the selection; an unknown key changes nothing.
  void SetSelected(const std::string& key);
  // The selected id, or "" when there are no ids.
  std::string GetSelected() const;
  void VisitFields(platform::FieldVisitor& v);
};

// --- tracker records -------------------------------------------------------------------------------------

struct TrackerEv {
  std::string m_recordId;
  bool m_isTemporary = false;
  BaseSenderEv m_onNotFoundEv;
  void VisitFields(platform::FieldVisitor& v);
};

struct TrackNumberEv : TrackerEv {
  int m_threshold = 0;
  bool m_isRepeatable = false;
  BaseSenderEv m_onDoneEv;
  void VisitFields(platform::FieldVisitor& v);
};

}  // namespace Orvane::Pretend
